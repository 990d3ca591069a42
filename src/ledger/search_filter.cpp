/*
 * Implements the lists' search rule. A row passes by text, when the filter occurs in its
 * lower-cased name and notes, or by number, when the filter's short written form begins a
 * short-written amount. Both sides go through FormatShortAmount, so a typed "12.50" becomes the
 * prefix "12.5" and matches an inflow of 12.57.
 */
#include "ledger/search_filter.h"

#include <QLocale>

namespace {

// A filter matches text that spans the end of the name and the start of the notes only when it
// contains this separator itself.
const QString kSeparator = QStringLiteral("_@_");

// The filter as the number it may stand for, written in the "0.##" form; empty when it is not a
// number.
QString numberPrefix(const QString &sfilter, const QLocale &locale)
{
    const std::optional<Money> number = Money::parse(sfilter, locale);
    return number ? FormatShortAmount(*number, locale) : QString();
}

bool numberMatches(const QString &prefix, Money inflow, Money outflow, const QLocale &locale)
{
    // An empty prefix comes from a filter that is not a number, and it never matches.
    return !prefix.isEmpty()
        && (FormatShortAmount(inflow, locale).startsWith(prefix)
            || FormatShortAmount(outflow, locale).startsWith(prefix));
}

} // namespace

QString FormatShortAmount(Money amount, const QLocale &locale)
{
    // The rounded units over 100 are the amount in hundredths, and the sign is taken from them, so
    // an amount that rounds to zero is written "0". Example: -305 gives "3", then the fraction 5
    // padded to "05", then "-3.05"; 1250 gives the fraction 50, written "5", so "12.5".
    const int64_t cents = amount.rounded(2).units() / 100;
    const int64_t magnitude = cents < 0 ? -cents : cents;
    QString text = QString::number(magnitude / 100);
    const int64_t fraction = magnitude % 100;
    if (fraction != 0) {
        text += locale.decimalPoint();
        text += fraction % 10 == 0 ? QString::number(fraction / 10)
                                   : QString::number(fraction).rightJustified(2, u'0');
    }
    if (cents < 0)
        text.prepend(locale.negativeSign());
    return text;
}

bool TestFilter(const QString &sfilter, const QString &name, const QString &notes, Money inflow,
                Money outflow, const QLocale &locale)
{
    if (sfilter.isEmpty())
        return true;
    const QString text = (name + kSeparator + notes + kSeparator).toLower();
    if (text.contains(sfilter))
        return true;
    return numberMatches(numberPrefix(sfilter, locale), inflow, outflow, locale);
}

bool TestFilter(const QString &sfilter, const QString &name, const QString &notes, Money inflow,
                Money outflow)
{
    return TestFilter(sfilter, name, notes, inflow, outflow, QLocale());
}

bool TestCategoryFilter(const QString &sfilter, const QString &name, Money inflow, Money outflow,
                        const QLocale &locale)
{
    if (sfilter.isEmpty() || name.toLower().contains(sfilter))
        return true;
    return numberMatches(numberPrefix(sfilter, locale), inflow, outflow, locale);
}
