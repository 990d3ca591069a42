/*
 * Reads and writes Money amounts as text. parseDigits is the one reader: both parse overloads call
 * it, and the locale overload may call it twice. format rounds with rounded and then builds the
 * text, and toPlainString is format under the C locale.
 */
#include "model/money.h"

#include <QLocale>

#include <limits>

namespace {

constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};

// Parses digits with one optional decimal mark; `group` characters are skipped between digits.
std::optional<Money> parseDigits(QStringView text, QChar decimal, QChar group)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == u'-' || text.front() == u'+') {
        negative = text.front() == u'-';
        text = text.mid(1).trimmed();
    } else if (text.back() == u'-') { // "12.50-" as some banks write it
        negative = true;
        text.chop(1);
        text = text.trimmed();
    }
    if (text.isEmpty())
        return std::nullopt;

    int64_t whole = 0;
    int64_t fraction = 0;
    int fractionDigits = 0;
    int roundDigit = -1;
    bool seenDecimal = false;
    bool seenDigit = false;
    bool seenGroup = false;
    int digitsSinceGroup = 0;
    // Group separators must stand between groups of three digits ("1.234", not "12.5").
    const auto groupsWellFormed = [&] { return !seenGroup || digitsSinceGroup == 3; };
    for (QChar c : text) {
        if (c.isDigit()) {
            const int d = c.digitValue();
            seenDigit = true;
            if (!seenDecimal)
                ++digitsSinceGroup;
            if (!seenDecimal) {
                // Refuses before whole * 10 + d could pass INT64_MAX / Scale, so the scaling by
                // Scale, the four decimals and the rounding step below stay within int64_t.
                if (whole > (std::numeric_limits<int64_t>::max() / Money::Scale - 9) / 10)
                    return std::nullopt;
                whole = whole * 10 + d;
            } else if (fractionDigits < 4) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            }
            continue;
        }
        if (c == decimal && !seenDecimal) {
            if (!groupsWellFormed())
                return std::nullopt;
            seenDecimal = true;
            continue;
        }
        // A group mark counts only before the decimal mark and after a digit; the first group may
        // have any length. With '.' as the group mark, "12.5" ends with one digit after the mark
        // and is refused.
        if (!seenDecimal && !group.isNull() && c == group && seenDigit && groupsWellFormed()) {
            seenGroup = true;
            digitsSinceGroup = 0;
            continue;
        }
        return std::nullopt;
    }
    if (!seenDigit || (!seenDecimal && !groupsWellFormed()))
        return std::nullopt;
    // A short fraction is scaled up: "2.5" gives 2 * 10000 + 5 * 1000 = 25000 units.
    int64_t units = whole * Money::Scale + fraction * kPow10[4 - fractionDigits];
    if (roundDigit >= 5)
        ++units;
    return Money::fromUnits(negative ? -units : units);
}

} // namespace

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const int64_t step = kPow10[4 - decimals];
    const int64_t magnitude = m_units < 0 ? -m_units : m_units;
    // -1.2350 at two decimals: magnitude 12350, step 100, (12350 + 50) / 100 * 100 = 12400, which
    // gives -1.24.
    const int64_t roundedMagnitude = (magnitude + step / 2) / step * step;
    return Money(m_units < 0 ? -roundedMagnitude : roundedMagnitude);
}

std::optional<Money> Money::parse(QStringView text, const QLocale &locale)
{
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QChar dec = decimal.size() == 1 ? decimal.front() : QChar(u'.');
    QChar grp = group.size() == 1 ? group.front() : QChar();
    // Locales that group with a no-break space: an ordinary blank typed by a person means the same.
    QString normalised = text.toString();
    if (grp == QChar(0x00A0) || grp == QChar(0x202F))
        normalised.replace(u' ', grp);
    if (auto m = parseDigits(normalised, dec, grp))
        return m;
    // Retries in the plain form. Under a German locale "12.5" fails the first reading and is read
    // here as 12.5.
    if (dec != u'.')
        return parseDigits(normalised, u'.', QChar());
    return std::nullopt;
}

std::optional<Money> Money::parse(QStringView text)
{
    return parseDigits(text, u'.', QChar());
}

QString Money::format(const QLocale &locale, int decimals) const
{
    const Money r = rounded(decimals);
    const int64_t magnitude = r.m_units < 0 ? -r.m_units : r.m_units;
    const int64_t whole = magnitude / Scale;
    QString text = locale.toString(static_cast<qlonglong>(whole));
    if (decimals > 0) {
        // At two decimals a remainder of 5700 becomes 57, and 500 becomes 5, padded to "05".
        const int64_t fraction = (magnitude % Scale) / kPow10[4 - decimals];
        text += locale.decimalPoint();
        text += QString::number(fraction).rightJustified(decimals, u'0');
    }
    // The sign follows the rounded amount, so -0.00004 at two decimals prints with no minus.
    if (r.m_units < 0)
        text.prepend(locale.negativeSign());
    return text;
}

QString Money::toPlainString(bool exact) const
{
    // 12345 units give "1.2345" and 12300 units give "1.23"; with exact false every amount gets
    // two decimals.
    const int decimals = exact && hasSubCents() ? 4 : 2;
    return format(QLocale::c(), decimals).remove(u',');
}
