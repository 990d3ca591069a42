/*
 * Checks small sidebar pieces: TotalsColor's colour for given in and out amounts, TCalcEdit's
 * expression evaluation, rounding, clamping and its operator-key calculator, and TSearchBox's grey
 * hint text. The colour and expression cases are gtest value-parameterised suites whose name field
 * labels each case through PrintTo and CaseName. The widget tests drive real widgets with QTest
 * key clicks and focus changes, and count filterChanged emissions with a QSignalSpy.
 */
#include "support/case_names.h"
#include "support/qt_printers.h"
#include "ui/main/calc_edit.h"
#include "ui/main/italic_text.h"
#include "ui/main/qt_colors.h"
#include "ui/main/search_box.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// in and out are whole units. The expected values differ from case to case in the low byte for red
// and in the middle byte for green, with 0x68 always in the high byte.
struct TotalsColorCase {
    const char *name;
    int64_t in;
    int64_t out;
    TColor expected;
};

// Printing only the name makes failures show the case name rather than raw struct bytes.
void PrintTo(const TotalsColorCase &c, std::ostream *os) { *os << c.name; }

class TotalsColorTest : public ::testing::TestWithParam<TotalsColorCase>
{
};

TEST_P(TotalsColorTest, ShowsTheBalance)
{
    const auto &c = GetParam();
    EXPECT_EQ(TotalsColor(Money::fromWhole(c.in), Money::fromWhole(c.out)), c.expected);
}

// Fractions are taken against the larger side: 100 in and 80 out is a fifth of surplus, giving
// 164, while 100 and 90 is a tenth, giving 255 − 45 = 210. A negative running total counts as a
// deficit, and a negative out counts as income.
INSTANTIATE_TEST_SUITE_P(
    Balances, TotalsColorTest,
    ::testing::Values(TotalsColorCase{"surplus_above_a_third_is_full_green", 100, 0, 0x68FF66},
                      TotalsColorCase{"surplus_of_a_fifth_takes_red_down", 100, 80, 0x68FF00 | 164},
                      TotalsColorCase{"small_surplus_stays_near_yellow", 100, 90, 0x68FF00 | (255 - 45)},
                      TotalsColorCase{"deficit_of_a_fifth_takes_green_down", 80, 100, 0x6800FF | (164 << 8)},
                      TotalsColorCase{"deficit_above_a_third_is_full_red", 10, 100, 0x6866FF},
                      TotalsColorCase{"nothing_is_pale_yellow", 0, 0, 0x68FFFF},
                      TotalsColorCase{"equal_is_pale_yellow", 50, 50, 0x68FFFF},
                      TotalsColorCase{"negative_running_total_is_red", -5, 0, 0x6866FF},
                      TotalsColorCase{"negative_out_counts_as_in", 0, -10, 0x68FF66}),
    CaseName());

struct CalcCase {
    const char *name;
    const char *expression;
    // Expected result in cents, or nullopt when Evaluate must give no value.
    std::optional<int64_t> cents;
};

void PrintTo(const CalcCase &c, std::ostream *os) { *os << c.name; }

class CalculatorTest : public ::testing::TestWithParam<CalcCase>
{
};

TEST_P(CalculatorTest, Evaluates)
{
    const auto &c = GetParam();
    const auto result = TCalcEdit::Evaluate(QString::fromLatin1(c.expression));
    // A value must be present exactly when one is expected, and it is compared after rounding to
    // two places.
    ASSERT_EQ(result.has_value(), c.cents.has_value());
    if (c.cents) {
        EXPECT_EQ(result->rounded(2), Money::fromCents(*c.cents));
    }
}

// "12+3*2" gives 18, not 30, so * binds tighter. "10/4" keeps its cents as 2.50. Division by zero,
// a trailing operator and plain text all give no value.
INSTANTIATE_TEST_SUITE_P(
    Expressions, CalculatorTest,
    ::testing::Values(CalcCase{"pending_addition", "12+3", 1500}, CalcCase{"precedence", "12+3*2", 1800},
                      CalcCase{"division_keeps_cents", "10/4", 250}, CalcCase{"parentheses", "(1.5+1.5)*2", 600},
                      CalcCase{"negative", "-5", -500}, CalcCase{"division_by_zero", "1/0", std::nullopt},
                      CalcCase{"dangling_operator", "12+", std::nullopt}, CalcCase{"text", "abc", std::nullopt}),
    CaseName());

// 12.505 rounds half up to 1251 cents. A value above MaximumWhole is clamped down to it, while
// text "-5" shows negatives are accepted.
TEST(CalcEdit, ShowsTwoDecimalsAndClampsToItsRange)
{
    TCalcEdit edit;
    EXPECT_EQ(edit.value(), Money());
    EXPECT_EQ(edit.text(), QStringLiteral("0.00"));
    edit.setValue(Money::fromUnits(125050)); // 12.505
    EXPECT_EQ(edit.value(), Money::fromCents(1251));
    edit.setValue(Money::fromWhole(TCalcEdit::MaximumWhole) + Money::fromWhole(5));
    EXPECT_EQ(edit.value(), Money::fromWhole(TCalcEdit::MaximumWhole));
    edit.setText(QStringLiteral("-5"));
    EXPECT_EQ(edit.value(), Money::fromWhole(-5));
}

// The host is shown so focus and key events reach the edit. '+' opens the calculator line as
// "12+", and after "3" and '=' the result 15 is written back to the edit.
TEST(CalcEdit, OperatorKeyOpensTheCalculatorWithThePendingOperation)
{
    QWidget host;
    auto *edit = new TCalcEdit(&host);
    host.show();
    edit->setText(QStringLiteral("12"));
    edit->setFocus();
    QTest::keyClick(edit, '+');
    auto *line = host.findChild<QLineEdit *>(QStringLiteral("calculatorLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("12+"));
    QTest::keyClicks(line, QStringLiteral("3"));
    QTest::keyClick(line, '=');
    EXPECT_EQ(edit->value(), Money::fromWhole(15));
}

// A hint in a script the italic face lacks stays upright rather than turning into boxes; a
// private-use character stands for such a script on any machine's fonts.
TEST(SearchBox, HintIsItalicOnlyWhereTheItalicFaceDrawsIt)
{
    const QFont font = QApplication::font();
    EXPECT_TRUE(ItalicWhereItDraws(font, QStringLiteral("Search...")).italic());
    EXPECT_FALSE(ItalicWhereItDraws(font, QStringLiteral("Search \U0010FFFD")).italic());

    // An empty box showing a hint it can't draw in italics keeps the upright font.
    TSearchBox box;
    box.setHint(QStringLiteral("\U0010FFFD..."));
    box.showHintIfEmpty();
    EXPECT_TRUE(box.showsHint());
    EXPECT_FALSE(box.font().italic());
}

TEST(SearchBox, HintIsGreyTextThatNeverFilters)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *box = new TSearchBox(&host);
    auto *other = new QLineEdit(&host);
    layout->addWidget(box);
    layout->addWidget(other);
    // Counts every filterChanged emission, so the later steps can prove the hint never emits one.
    QSignalSpy filters(box, &TSearchBox::filterChanged);
    box->setHint(QStringLiteral("Search..."));
    box->showHintIfEmpty();
    host.show();
    // Waiting for activation makes the focus changes below deliver focus events to the box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    other->setFocus();
    EXPECT_TRUE(box->showsHint());
    EXPECT_TRUE(box->font().italic());
    // While the hint is shown the search text stays empty, so the hint never filters.
    EXPECT_EQ(box->SearchText(), QString());

    box->setFocus();
    EXPECT_EQ(box->text(), QString());
    EXPECT_FALSE(box->font().italic());
    QTest::keyClicks(box, QStringLiteral("ab"));
    // One emission per typed key, "a" and then "ab".
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters.last().at(0).toString(), QStringLiteral("ab"));

    // Clearing from elsewhere removes the filter and brings the hint back.
    other->setFocus();
    box->ClearSearch();
    EXPECT_EQ(filters.last().at(0).toString(), QString());
    EXPECT_TRUE(box->showsHint());
    EXPECT_EQ(box->text(), QStringLiteral("Search..."));
    // Kept so the steps below can show that neither a new hint nor an empty focus round trip
    // emits.
    const auto calls = filters.size();

    // A new language's hint replaces the old one; no filter is set by it.
    box->setHint(QStringLiteral("Suchen..."));
    EXPECT_EQ(box->text(), QStringLiteral("Suchen..."));
    EXPECT_EQ(filters.size(), calls);

    // Leaving the box empty shows the hint again.
    box->setFocus();
    other->setFocus();
    EXPECT_TRUE(box->showsHint());
    EXPECT_EQ(filters.size(), calls);
}
