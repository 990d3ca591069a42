/*
 * Turns a statement file's bytes into a QString and then cuts that text into lines.
 * DecodeStatementBytes picks one encoding in a fixed order: a byte-order mark first, then for OFX
 * the header's declared encoding, then a strict UTF-8 trial, and Windows-1252 last.
 * ReadStatementFile feeds it a whole file. StatementLineWalker walks the decoded text without
 * copying, handing out views that stay valid only while that text lives, and SplitStatementLines
 * gathers those views into a vector.
 */
#include "import/statement_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <QFile>
#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; its five unassigned bytes map to the
// C1 controls of the same value, as the platform converters do.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromCp1252(QByteArrayView bytes)
{
    // Each input byte becomes exactly one UTF-16 code unit, so the string is sized once and filled
    // in place.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Bytes 0x80-0x9F index the table from 0; every other byte keeps its value, as in Latin-1,
        // so 0x41 stays 'A'.
        d[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    }
    return out;
}

enum class Encoding { Unknown, Utf8, Utf16LE, Utf16BE, Cp1252, Latin1 };

QString decode(QByteArrayView bytes, Encoding e)
{
    switch (e) {
    case Encoding::Utf8:
        return QString::fromUtf8(bytes);
    case Encoding::Utf16LE: {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes);
    }
    case Encoding::Utf16BE: {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes);
    }
    case Encoding::Latin1:
        return QString::fromLatin1(bytes);
    case Encoding::Cp1252:
    case Encoding::Unknown:
        return fromCp1252(bytes);
    }
    // Reached only for a value outside the enumerators; it falls back like Unknown.
    return fromCp1252(bytes);
}

Encoding encodingByName(QByteArray name)
{
    // Names are compared after trimming, upper-casing and turning '_' into '-', so " utf_8"
    // becomes "UTF-8".
    name = name.trimmed().toUpper();
    name.replace('_', '-');
    if (name == "UTF-8" || name == "UTF8" || name == "UNICODE")
        return Encoding::Utf8;
    if (name == "1252" || name == "WINDOWS-1252" || name == "CP1252")
        return Encoding::Cp1252;
    if (name == "ISO-8859-1" || name == "8859-1" || name == "ISO8859-1" || name == "LATIN-1"
        || name == "LATIN1")
        return Encoding::Latin1;
    return Encoding::Unknown;
}

// The value after "KEY:" on a header line, or after key=" in an XML declaration.
QByteArray headerValue(QByteArrayView header, QByteArrayView key)
{
    // The search runs on an upper-cased copy, so `key` must be passed in upper case and the value
    // comes back upper-cased, which is the form encodingByName compares.
    const QByteArray upper = header.toByteArray().toUpper();
    qsizetype at = 0;
    while ((at = upper.indexOf(key, at)) >= 0) {
        qsizetype p = at + key.size();
        // The next search resumes past this key, so a key not followed by ':' or '=' is skipped
        // and the loop looks further on.
        at = p;
        while (p < upper.size() && (upper[p] == ' ' || upper[p] == '\t'))
            ++p;
        if (p >= upper.size() || (upper[p] != ':' && upper[p] != '='))
            continue;
        ++p;
        while (p < upper.size() && (upper[p] == ' ' || upper[p] == '\t' || upper[p] == '"' || upper[p] == '\''))
            ++p;
        qsizetype e = p;
        // The value stops at a line break, a quote, '?', a space or '<'; for encoding="utf-8"?>
        // the result is UTF-8.
        while (e < upper.size() && upper[e] != '\r' && upper[e] != '\n' && upper[e] != '"'
               && upper[e] != '\'' && upper[e] != '?' && upper[e] != ' ' && upper[e] != '<')
            ++e;
        return upper.mid(p, e - p);
    }
    return {};
}

// What an OFX header says about the text: ENCODING:UTF-8 wins, then CHARSET, then the XML
// declaration's encoding.
Encoding ofxDeclaredEncoding(QByteArrayView bytes)
{
    // The header is the part before the body; a body without "<OFX" has no header to speak of.
    constexpr qsizetype kHeaderLimit = 64 * 1024;
    // At most the first 64 KiB are scanned, however large the file.
    const QByteArrayView head = bytes.first(std::min(bytes.size(), kHeaderLimit));
    qsizetype body = -1;
    // Finds the first "<OFX" in any letter case, followed by '>', a space or the end of the
    // scanned part; `| 0x20` lowers ASCII letters.
    for (qsizetype i = 0; i + 4 <= head.size(); ++i) {
        if (head[i] == '<' && (head[i + 1] | 0x20) == 'o' && (head[i + 2] | 0x20) == 'f'
            && (head[i + 3] | 0x20) == 'x' && (i + 4 == head.size() || head[i + 4] == '>'
                                             || head[i + 4] == ' ')) {
            body = i;
            break;
        }
    }
    // Without an <OFX tag, the whole scanned part counts as header.
    const QByteArrayView header = body >= 0 ? head.first(body) : head;
    const Encoding enc = encodingByName(headerValue(header, "ENCODING"));
    // Only a UTF-8 ENCODING decides at once. Any other ENCODING yields to a recognised CHARSET, so
    // ENCODING:USASCII with CHARSET:1252 gives Windows-1252, and two unrecognised values give
    // Unknown.
    if (enc == Encoding::Utf8)
        return enc;
    const Encoding charset = encodingByName(headerValue(header, "CHARSET"));
    if (charset != Encoding::Unknown)
        return charset;
    return enc;
}

} // namespace

QString DecodeStatementBytes(const QByteArray &bytes, StatementKind kind)
{
    QByteArrayView view(bytes);
    // A byte-order mark outranks any declaration and is left out of the text.
    if (view.startsWith("\xEF\xBB\xBF"))
        return decode(view.sliced(3), Encoding::Utf8);
    if (view.startsWith("\xFF\xFE"))
        return decode(view.sliced(2), Encoding::Utf16LE);
    if (view.startsWith("\xFE\xFF"))
        return decode(view.sliced(2), Encoding::Utf16BE);
    if (kind == StatementKind::Ofx) {
        const Encoding declared = ofxDeclaredEncoding(view);
        if (declared != Encoding::Unknown)
            return decode(view, declared);
    }
    // A stateless decoder runs over the whole view. Any invalid sequence sets hasError, and then
    // the whole file is re-read as Windows-1252 instead of mixing two encodings. Plain ASCII
    // passes as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(view);
    if (!utf8.hasError())
        return text;
    return fromCp1252(view);
}

bool ReadStatementFile(const QString &fileName, StatementKind kind, QString &text)
{
    QFile file(fileName);
    // A file that cannot be opened leaves `text` unchanged.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = DecodeStatementBytes(file.readAll(), kind);
    return true;
}

namespace {

// The first '\n' or '\r' at or after `from`, else `n`. Four characters are tested at a time
// for one below 0x0E (the line breaks are 0x0A and 0x0D), as most of a statement is not.
qsizetype nextLineBreak(const char16_t *d, qsizetype from, qsizetype n)
{
    constexpr uint64_t kOnes = 0x0001000100010001ULL;
    constexpr uint64_t kHighs = 0x8000800080008000ULL;
    qsizetype i = from;
    for (;;) {
        while (i + 4 <= n) {
            uint64_t w;
            std::memcpy(&w, d + i, sizeof w);
            // In each 16-bit lane, subtracting 0x0E borrows into the lane's top bit when the lane
            // is below 0x0E, and `~w` drops lanes whose top bit was already set. A hit only ends
            // the fast scan; the loop below checks those characters exactly, so a hit on a tab or
            // a stray borrow costs only that check.
            if (((w - kOnes * 0x0E) & ~w & kHighs) != 0)
                break;
            i += 4;
        }
        // Checks at most four characters from i, fewer at the text's end; if none is a line break,
        // the fast scan resumes after them.
        const qsizetype end = std::min(n, i + 4);
        for (; i < end; ++i) {
            if (d[i] == u'\n' || d[i] == u'\r')
                return i;
        }
        if (i >= n)
            return n;
    }
}

} // namespace

// CR LF counts as one break, and a lone CR or LF also ends a line. A break at the very end yields
// no empty last line, because m_start then reaches n; "a\n\nb" gives "a", "" and "b".
bool StatementLineWalker::next(QStringView &line)
{
    const qsizetype n = m_text.size();
    if (m_start >= n)
        return false;
    const char16_t *d = m_text.utf16();
    qsizetype i = nextLineBreak(d, m_start, n);
    line = m_text.sliced(m_start, i - m_start);
    if (i < n && d[i] == u'\r' && i + 1 < n && d[i + 1] == u'\n')
        ++i;
    m_start = i + 1;
    return true;
}

std::vector<QStringView> SplitStatementLines(const QString &text)
{
    std::vector<QStringView> lines;
    StatementLineWalker walker(text);
    for (QStringView line; walker.next(line);)
        lines.push_back(line);
    return lines;
}
