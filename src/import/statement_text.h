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

// The same lines one at a time, for a reader that looks at each line once and need not hold a
// list of all of them. `text` must outlive the walk.
class StatementLineWalker
{
public:
    explicit StatementLineWalker(QStringView text = {}) : m_text(text) {}
    // The next line in `line`; false after the last one.
    bool next(QStringView &line);

private:
    QStringView m_text;
    qsizetype m_start = 0;
};
