#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

// Turning the bytes of a statement file into text.
//
// A byte-order mark decides (UTF-8, UTF-16 LE or BE); next, for OFX files, the header's
// CHARSET/ENCODING or the XML declaration; otherwise text that is valid UTF-8 is UTF-8 and
// anything else is Windows-1252, which is what banks write when they do not say.
enum class StatementKind { Plain, Ofx };
QString DecodeStatementBytes(const QByteArray &bytes, StatementKind kind = StatementKind::Plain);

// Reads and decodes a whole file; false when it cannot be read.
bool ReadStatementFile(const QString &fileName, StatementKind kind, QString &text);

// The lines of `text` (split at CR LF, LF or CR) as views into it.
std::vector<QStringView> SplitStatementLines(const QString &text);
