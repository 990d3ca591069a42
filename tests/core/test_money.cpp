/*
 * Checks Money's exact fixed-point arithmetic, locale-aware parsing from a table of cases, and
 * formatting with half-away-from-zero rounding. The expected values show that one unit is a
 * ten-thousandth, so a cent is 100 units and 12.5 is 125000 units.
 */
#include "model/money.h"
#include "support/case_names.h"
#include "support/qt_printers.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(Money, ArithmeticIsExact)
{
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += Money::fromCents(10); // 0.10 a thousand times: exactly 100
    EXPECT_EQ(sum, Money::fromWhole(100));
    EXPECT_EQ(Money::fromCents(-150).abs(), Money::fromCents(150));
    EXPECT_EQ(Money::fromUnits(5) - Money::fromUnits(7), -Money::fromUnits(2));
}

// One parse case: ok says whether parse must yield a value, and units, in ten-thousandths, is
// checked only when ok is true.
struct ParseCase {
    const char *name;
    const char *locale;
    const char16_t *text;
    bool ok;
    int64_t units;
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

class MoneyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParse, Reads)
{
    const ParseCase &c = GetParam();
    const auto m = Money::parse(QStringView(c.text), QLocale(QString::fromLatin1(c.locale)));
    // ASSERT ends the case on a mismatch, so m is dereferenced only when it holds a value.
    ASSERT_EQ(m.has_value(), c.ok) << c.name;
    if (c.ok) {
        EXPECT_EQ(m->units(), c.units) << c.name;
    }
}

// The input "0.00005" is half a unit and reads as 1, and "3.00-" takes a trailing minus. In de_DE,
// "1.234,56" reads the dot as grouping, yet "12.5" still reads the dot as the decimal mark.
INSTANTIATE_TEST_SUITE_P(
    Table, MoneyParse,
    ::testing::Values(ParseCase{"plain", "en_US", u"12.5", true, 125000},
                      ParseCase{"grouped", "en_US", u"1,234.56", true, 12345600},
                      ParseCase{"negative", "en_US", u"-0.01", true, -100},
                      ParseCase{"trailing minus", "en_US", u"3.00-", true, -30000},
                      ParseCase{"four decimals", "en_US", u"0.1234", true, 1234},
                      ParseCase{"fifth decimal rounds", "en_US", u"0.00005", true, 1},
                      ParseCase{"german", "de_DE", u"1.234,56", true, 12345600},
                      ParseCase{"german dot decimal fallback", "de_DE", u"12.5", true, 125000},
                      ParseCase{"bad grouping", "en_US", u"1,23.5", false, 0},
                      ParseCase{"blanks", "en_US", u"  7 ", true, 70000},
                      ParseCase{"letters", "en_US", u"12a", false, 0},
                      ParseCase{"empty", "en_US", u"", false, 0},
                      ParseCase{"two marks", "en_US", u"1.2.3", false, 0},
                      ParseCase{"overflow", "en_US", u"99999999999999999999", false, 0}),
    CaseName());

TEST(Money, FormatsWithLocaleAndRoundsHalfAwayFromZero)
{
    const QLocale en(QStringLiteral("en_US"));
    const QLocale de(QStringLiteral("de_DE"));
    // 12345650 units is 1234.5650, whose half rounds up to .57 at two decimals; the negative
    // rounds away from zero to -1,234.57.
    EXPECT_EQ(Money::fromUnits(12345650).format(en), QStringLiteral("1,234.57"));
    EXPECT_EQ(Money::fromUnits(-12345650).format(en), QStringLiteral("-1,234.57"));
    EXPECT_EQ(Money::fromUnits(12345650).format(de), QStringLiteral("1.234,57"));
    EXPECT_EQ(Money::fromUnits(1234).format(en, 4), QStringLiteral("0.1234"));
    // -0.0049 rounds to zero and must print without a sign; mid(1) drops the minus from the
    // literal.
    EXPECT_EQ(Money::fromUnits(-49).format(en), QStringLiteral("-0.00").mid(1)); // rounds to zero
    // Plain strings have no grouping and show only the decimals needed: four for 1234 units, two
    // for -123456 cents.
    EXPECT_EQ(Money::fromUnits(1234).toPlainString(), QStringLiteral("0.1234"));
    EXPECT_EQ(Money::fromCents(-123456).toPlainString(), QStringLiteral("-1234.56"));
}
