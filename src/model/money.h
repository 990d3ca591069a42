#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

class QLocale;

// An amount of money as a whole number of ten-thousandths: four decimals, exact sums.
// Budget files store this number as an INTEGER column; nothing converts it through double.
class Money
{
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(int64_t cents) { return Money(cents * 100); }
    static constexpr Money fromWhole(int64_t whole) { return Money(whole * Scale); }

    constexpr int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }
    constexpr Money abs() const { return Money(m_units < 0 ? -m_units : m_units); }
    // True when the amount has digits beyond the cent.
    constexpr bool hasSubCents() const { return m_units % 100 != 0; }

    // Rounds half away from zero to the given number of decimals (0..4).
    Money rounded(int decimals) const;

    // Reads a decimal amount under the locale's decimal and group separators; the C locale's
    // "." is always accepted as the decimal mark too. More than four decimals are rounded.
    // Leading and trailing blanks are ignored; anything else unreadable gives nullopt.
    static std::optional<Money> parse(QStringView text, const QLocale &locale);
    // Plain "-1234.5" form: '.' decimal mark, no groups.
    static std::optional<Money> parse(QStringView text);

    // Formats with the locale's separators, grouped, with `decimals` digits (2 or 4).
    QString format(const QLocale &locale, int decimals = 2) const;
    // "1234.50": '.' decimal mark, no groups; the four-decimal form when it is not a whole cent
    // and `exact` is set. Used for JSON, CSV and the command line.
    QString toPlainString(bool exact = true) const;

    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money &operator+=(Money o) { m_units += o.m_units; return *this; }
    constexpr Money &operator-=(Money o) { m_units -= o.m_units; return *this; }
    friend constexpr Money operator+(Money a, Money b) { return Money(a.m_units + b.m_units); }
    friend constexpr Money operator-(Money a, Money b) { return Money(a.m_units - b.m_units); }
    friend constexpr Money operator*(Money a, int64_t n) { return Money(a.m_units * n); }
    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    constexpr explicit Money(int64_t units) : m_units(units) {}
    int64_t m_units = 0;
};
