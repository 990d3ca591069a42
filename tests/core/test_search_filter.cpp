/*
 * Checks the text filter that hides transaction and category rows, and the palette that colours
 * category chart slices. A table of FilterCase rows feeds one parameterised test, which calls
 * TestFilter in the C locale. Separate tests cover a decimal-comma locale through
 * FormatShortAmount, and TestCategoryFilter, which sees only a name and two month amounts. The
 * last test covers GetColor over the fixed palette and past its ends. Amounts are written as text
 * and turned into Money by m, so each case reads like a statement row.
 */
#include "ledger/category_palette.h"
#include "ledger/search_filter.h"
#include "support/case_names.h"
#include "support/qt_printers.h"

#include <QLocale>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Dereferences the parse result directly, so every literal passed here must be text Money::parse
// accepts.
Money m(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// One table row: the filter text, the row's category name, its notes, its in and out amounts as
// literals for m, and whether the row is expected to stay visible.
struct FilterCase {
    const char *name;
    const char *filter;
    const char *category;
    const char *notes;
    const char *in;
    const char *out;
    bool passes;
};

// Lets googletest print a row by its name when a case fails, instead of dumping the struct's
// bytes.
void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class TransactionFilter : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(TransactionFilter, Rule)
{
    const FilterCase &c = GetParam();
    // Every string is read as UTF-8 and both amounts go through m. The C locale fixes the dot as
    // the decimal mark, so the number cases do not depend on the machine's settings.
    EXPECT_EQ(TestFilter(QString::fromUtf8(c.filter), QString::fromUtf8(c.category), QString::fromUtf8(c.notes),
                         m(c.in), m(c.out), QLocale::c()),
              c.passes);
}

// The cases pin the rules. A lower-case filter finds the lower-cased name or notes. "_@_" at the
// filter's end anchors the name's end, at its start anchors the notes' start, and alone matches
// every row. A number matches when it is a prefix of either amount, so 12 finds 12, 12.50, 120 and
// 1234.56 but not 212. 12.50 is read as 12.5 and does not find 125.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransactionFilter,
    ::testing::Values(
        FilterCase{"empty passes all", "", "Food", "", "0", "3", true},
        FilterCase{"in name, any case", "groc", "Groceries", "", "0", "3", true},
        FilterCase{"in notes", "milk", "Food", "Milk and bread", "0", "3", true},
        FilterCase{"capitals never match the lower-cased text", "Food", "Food", "", "0", "7", false},
        FilterCase{"separator alone passes every row", "_@_", "", "", "0", "7", true},
        FilterCase{"separator at the end anchors the name's end", "groceries_@_", "Groceries", "x", "0", "1", true},
        FilterCase{"name end anchor misses a longer name", "groceries_@_", "Groceries extra", "x", "0", "1", false},
        FilterCase{"separator at the start anchors the notes' start", "_@_rent", "Home", "Rent May", "0", "1", true},
        FilterCase{"notes start anchor misses mid-notes", "_@_rent", "Home", "Paid rent", "0", "1", false},
        FilterCase{"name and notes start at once", "home_@_rent", "Home", "Rent", "0", "1", true},
        FilterCase{"number prefix of 12", "12", "x", "y", "12", "0", true},
        FilterCase{"number prefix of 12.5", "12", "x", "y", "12.50", "0", true},
        FilterCase{"number prefix of 120", "12", "x", "y", "0", "120", true},
        FilterCase{"number prefix of 1234.56", "12", "x", "y", "1234.56", "0", true},
        FilterCase{"number not a prefix", "12", "x", "y", "212", "3", false},
        FilterCase{"12.50 reads as 12.5", "12.50", "x", "y", "12.5", "0", true},
        FilterCase{"12.5 does not match 125", "12.5", "x", "y", "125", "0", false},
        FilterCase{"zero matches a zero amount", "0", "x", "y", "0", "5", true},
        FilterCase{"zero in the text", "0", "x", "y 2020", "5", "5", true},
        FilterCase{"zero does not match 10.5", "0", "x", "y", "10.5", "5", false},
        FilterCase{"neither text nor number hides", "zzz", "x", "y", "1", "2", false}),
    CaseName());

TEST(TransactionFilterLocale, NumbersFollowTheDecimalComma)
{
    // In German formatting the comma is the decimal mark, so the filter "12,5" finds an amount of
    // 12.50.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_TRUE(TestFilter(QStringLiteral("12,5"), {}, {}, m("12.50"), Money(), german));
    // The short form uses no group separator: 1234.5 prints as 1234,5, not with a thousands mark.
    EXPECT_EQ(FormatShortAmount(m("1234.5"), german), QStringLiteral("1234,5"));
    EXPECT_EQ(FormatShortAmount(m("-3"), QLocale::c()), QStringLiteral("-3"));
    // A half cent rounds up in the short form: 0.005 shows as 0.01.
    EXPECT_EQ(FormatShortAmount(m("0.005"), QLocale::c()), QStringLiteral("0.01"));
}

TEST(CategoryFilter, NameAndMonthAmountsOnly)
{
    // Both month amounts are searched: "12" finds 12.50 in the first and 125 in the second. "12.5"
    // still misses 125, as it does for transactions.
    const QLocale c = QLocale::c();
    EXPECT_TRUE(TestCategoryFilter(QStringLiteral("gro"), QStringLiteral("Groceries"), m("0"), m("0"), c));
    EXPECT_TRUE(TestCategoryFilter(QStringLiteral("12"), QStringLiteral("A"), m("12.50"), m("0"), c));
    EXPECT_TRUE(TestCategoryFilter(QStringLiteral("12"), QStringLiteral("B"), m("0"), m("125"), c));
    EXPECT_TRUE(TestCategoryFilter(QStringLiteral("12.50"), QStringLiteral("A"), m("12.50"), m("0"), c));
    EXPECT_FALSE(TestCategoryFilter(QStringLiteral("12.5"), QStringLiteral("B"), m("0"), m("125"), c));
    // The separator rule of the transaction lists does not apply here.
    EXPECT_FALSE(TestCategoryFilter(QStringLiteral("_@_"), QStringLiteral("A"), m("1"), m("1"), c));
}

// Chart slices of categories without a colour take the palette in order, so neighbouring
// slices must differ; past its end colours are drawn at random and must not all be one.
TEST(CategoryPalette, FixedColoursAreDistinctThenRandomOnesVary)
{
    // Three fixed entries are pinned by index. Then every index below PaletteSize must give a
    // distinct colour, which holds only if the set ends with PaletteSize members.
    EXPECT_EQ(GetColor(0), 0x00FF00);
    EXPECT_EQ(GetColor(5), 0xFF0000);
    EXPECT_EQ(GetColor(117), 0x4F4F2F);
    QSet<TColor> fixed;
    for (int i = 0; i < PaletteSize; ++i)
        fixed.insert(GetColor(i));
    EXPECT_EQ(fixed.size(), PaletteSize);

    QSet<int> drawn;
    // Even rounds ask for indexes past the palette's end and odd rounds ask for negative indexes,
    // so both out-of-range sides are drawn. None of them may be a system colour.
    for (int i = 0; i < 32; ++i) {
        const TColor c = GetColor(i % 2 == 0 ? PaletteSize + i : -1 - i);
        ASSERT_FALSE(colors::isSystemColor(c)) << std::hex << c;
        // The colour is repacked from its red, green and blue parts, so two draws count as one
        // only when all three parts agree. More than 16 distinct colours out of 32 shows that the
        // draws vary.
        drawn.insert(colors::red(c) << 16 | colors::green(c) << 8 | colors::blue(c));
    }
    EXPECT_GT(drawn.size(), 16);
}

} // namespace
