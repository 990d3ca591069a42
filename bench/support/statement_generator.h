#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Bank statements of `count` transactions for the reader and import benchmarks. Payees come
// from a fixed list (so learned patterns find them), amounts and dates vary, every transaction
// has its own reference. Deterministic for a seed.
enum class StatementStyle { OfxSgml, OfxXml, QifWithSplits, Csv };
QByteArray GenerateStatement(StatementStyle style, int count, unsigned seed = 7);

// The payee texts the statements use, for building learned patterns that match them.
QStringList StatementPayees();
