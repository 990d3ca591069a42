/*
 * Turns statement amount text into Money in two steps. stripDecorations removes blanks, currency,
 * brackets, DR/CR and end signs, keeping only digits, '.', ',' and apostrophes. normaliseMarks
 * then checks the grouping against a chosen decimal mark and group mark and rewrites the decimal
 * mark as '.'. ReadStatementAmount takes the marks from the column or guesses them from the text,
 * ReadOfxAmount allows grouping only when both marks appear, and finish parses the result and
 * applies the sign. Ampersand entities are also decoded and escaped here.
 */
#include "import/parser_helper.h"

#include <QVarLengthArray>

namespace {

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The number without blanks, currency and sign, with '.' as its only decimal mark.
struct CleanAmount {
    // Only digits, '.', ',' and apostrophes, kept in their original order.
    QVarLengthArray<char16_t, 48> digits;
    // Set by a trailing DR or by an odd number of end minus signs; brackets are reported apart
    // through the caller's flag.
    bool negative = false;
};

// Removes blanks, brackets, signs and currency around the number. False when letters or
// other characters remain in the middle.
bool stripDecorations(QStringView text, CleanAmount &out, bool &bracketed)
{
    QVarLengthArray<char16_t, 48> chars;
    bool open = false;
    bool close = false;
    for (QChar c : text) {
        if (isBlank(c))
            continue;
        // Brackets are dropped wherever they stand; the text counts as bracketed only when it
        // holds both an opening and a closing one.
        if (c == u'(') { open = true; continue; }
        if (c == u')') { close = true; continue; }
        if (c.category() == QChar::Symbol_Currency)
            continue;
        // Swiss exports group thousands with an apostrophe ("11'373.94").
        chars.append(c == QChar(0x2019) ? u'\'' : c.unicode());
    }
    bracketed = open && close;
    qsizetype begin = 0;
    qsizetype end = chars.size();
    // Accounting exports mark the side with a trailing "DR" or "CR" ("12.50 DR").
    const auto endsWithWord = [&](const char16_t *word) {
        return end >= 2 && QChar(chars[end - 2]).toUpper() == QChar(word[0])
            && QChar(chars[end - 1]).toUpper() == QChar(word[1]);
    };
    // Checked before the loop below strips letters, which would otherwise remove DR and CR without
    // touching the sign. "12.50 DR" becomes a negative 12.50, and "12.50 CR" stays positive.
    if (endsWithWord(u"DR")) {
        out.negative = true;
        end -= 2;
    } else if (endsWithWord(u"CR")) {
        end -= 2;
    }
    // Leading and trailing signs and currency codes, in any order ("USD -12.50", "-EUR12").
    for (bool changed = true; changed && begin < end;) {
        changed = false;
        while (begin < end && isAsciiLetter(QChar(chars[begin]))) { ++begin; changed = true; }
        while (begin < end && isAsciiLetter(QChar(chars[end - 1]))) { --end; changed = true; }
        if (begin < end && (chars[begin] == u'-' || chars[begin] == u'+')) {
            out.negative = out.negative != (chars[begin] == u'-');
            ++begin;
            changed = true;
        }
        if (begin < end && (chars[end - 1] == u'-' || chars[end - 1] == u'+')) {
            out.negative = out.negative != (chars[end - 1] == u'-');
            --end;
            changed = true;
        }
    }
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = chars[i];
        // Anything else left in the middle, as in "12a5", rejects the text.
        if (!(c >= u'0' && c <= u'9') && c != u'.' && c != u',' && c != u'\'')
            return false;
        out.digits.append(c);
    }
    // Empty text, or text made only of decoration, has no digits and is rejected.
    return !out.digits.isEmpty();
}

// Checks the thousands groups ("1,234,567") and drops them; the decimal mark becomes '.'.
bool normaliseMarks(QVarLengthArray<char16_t, 48> &digits, char16_t decimal, char16_t group)
{
    QVarLengthArray<char16_t, 48> out;
    bool seenDecimal = false;
    int sinceGroup = -1; // digits since the last group mark; -1 before the first
    int leadingDigits = 0;
    for (char16_t c : digits) {
        if (c == decimal) {
            // A second decimal mark fails, and so does a decimal mark that follows a group of
            // other than three digits: "1,23.5" fails.
            if (seenDecimal || (sinceGroup >= 0 && sinceGroup != 3))
                return false;
            seenDecimal = true;
            out.append(u'.');
            continue;
        }
        // An apostrophe groups whatever group mark is passed. A group mark needs digits before it
        // and exactly three digits since the previous group mark, and none may come after the
        // decimal.
        if (c == group || c == u'\'') {
            if (seenDecimal || (sinceGroup < 0 ? leadingDigits == 0 : sinceGroup != 3))
                return false;
            sinceGroup = 0;
            continue;
        }
        // Whichever of '.' or ',' is neither mark here fails, so with group 0 any separator
        // besides the decimal fails.
        if (c == u'.' || c == u',')
            return false;
        // Only digits before the decimal count toward groups. leadingDigits has no upper limit, so
        // "1234,567" passes as 1234567.
        if (!seenDecimal) {
            if (sinceGroup >= 0)
                ++sinceGroup;
            else
                ++leadingDigits;
        }
        out.append(c);
    }
    // The last group needs three digits even without a decimal: "1,234,567" gives 1234567, while
    // "1,23" fails.
    if (!seenDecimal && sinceGroup >= 0 && sinceGroup != 3)
        return false;
    digits = out;
    return true;
}

std::optional<Money> finish(const CleanAmount &a, bool negate)
{
    auto value = Money::parse(QStringView(a.digits.constData(), a.digits.size()));
    // A failure of Money::parse also gives nullopt.
    if (!value)
        return std::nullopt;
    return negate ? -*value : *value;
}

} // namespace

std::optional<Money> ReadStatementAmount(QStringView text, QChar decimalMark)
{
    CleanAmount a;
    bool bracketed = false;
    if (!stripDecorations(text, a, bracketed))
        return std::nullopt;
    // A mark given for the whole column overrides guessing. With ',' as the decimal mark, "1.234"
    // treats '.' as a group mark and gives 1234.
    if (decimalMark == u'.' || decimalMark == u',') {
        const char16_t decimal = decimalMark.unicode();
        if (!normaliseMarks(a.digits, decimal, decimal == u'.' ? u',' : u'.'))
            return std::nullopt;
        return finish(a, a.negative || bracketed);
    }
    const QStringView d(a.digits.constData(), a.digits.size());
    const qsizetype lastDot = d.lastIndexOf(u'.');
    const qsizetype lastComma = d.lastIndexOf(u',');
    // The defaults, decimal '.' and group ',', are what a single dot or no mark at all gets.
    char16_t decimal = u'.';
    char16_t group = u',';
    if (lastDot >= 0 && lastComma >= 0) {
        // With both marks present the later one is the decimal, so "1.234,56" swaps to a decimal
        // ','.
        if (lastComma > lastDot)
            std::swap(decimal, group);
    } else if (lastComma >= 0) {
        // The digits after the only comma decide: in "-12,50" there are two, so the comma is the
        // decimal; in "1,234" there are three, so it groups thousands.
        const qsizetype tail = d.size() - lastComma - 1;
        if (d.count(u',') == 1 && (tail == 1 || tail == 2))
            std::swap(decimal, group);
    } else if (d.count(u'.') > 1) {
        std::swap(decimal, group); // "1.234.567"
    }
    if (!normaliseMarks(a.digits, decimal, group))
        return std::nullopt;
    // Brackets mean negative, also when a sign says so already.
    const bool negative = a.negative || bracketed;
    return finish(a, negative);
}

Money TextToAmount(QStringView text)
{
    // Unreadable text and empty text both give zero here, so callers cannot tell them apart.
    return ReadStatementAmount(text).value_or(Money());
}

std::optional<Money> ReadOfxAmount(QStringView text)
{
    CleanAmount a;
    bool bracketed = false;
    if (!stripDecorations(text, a, bracketed))
        return std::nullopt;
    const QStringView d(a.digits.constData(), a.digits.size());
    const qsizetype lastDot = d.lastIndexOf(u'.');
    const qsizetype lastComma = d.lastIndexOf(u',');
    char16_t decimal = u'.';
    // No group mark unless both marks appear, so a lone comma is the decimal: "12,50" is 12.50,
    // while "1,234,567" fails on its second comma. An apostrophe still groups.
    char16_t group = 0;
    if (lastComma >= 0 && lastDot >= 0) {
        // "1,234.50": the later dot is the decimal and the comma groups, giving 1234.50.
        decimal = lastComma > lastDot ? u',' : u'.';
        group = lastComma > lastDot ? u'.' : u',';
    } else if (lastComma >= 0) {
        decimal = u',';
    }
    if (!normaliseMarks(a.digits, decimal, group))
        return std::nullopt;
    return finish(a, a.negative || bracketed);
}

QString DecodeAmpersand(const QString &s)
{
    // Text without '&' is returned as it is, with no copy made.
    if (!s.contains(u'&'))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'&' && QStringView(s).mid(i, 5).compare(u"&amp;", Qt::CaseInsensitive) == 0) {
            out += u'&';
            // Together with the loop's own increment this skips all five characters of the entity;
            // an '&' that starts anything else is copied.
            i += 4;
            continue;
        }
        out += s.at(i);
    }
    return out;
}

QString EscapeXML(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&#39;"; break;
        default: out += c;
        }
    }
    return out;
}
