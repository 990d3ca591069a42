/*
 * Checks actual monthly totals and expected totals from recurring schedules on LedgerFixture's
 * database and views. addSchedule inserts a schedule row straight into the table with category 0
 * and type 1, and expected() wraps GetExpectedTotals for the month that contains a date.
 */
#include "ledger_fixture.h"

#include "recurring/schedule_kinds.h"

namespace {

class Totals : public LedgerFixture
{
protected:
    void addSchedule(int kind, const QDate &next, const QDate &end, int64_t inCents, int64_t outCents, bool hold = false)
    {
        Statement q(*db, QStringLiteral("INSERT INTO schedule (tnext, tend, stype, inflow, outflow, catid, typeid, hold)"
                                        " VALUES (?, ?, ?, ?, ?, 0, 1, ?)"));
        q.bindAll(next, end, kind, Cents(inCents), Cents(outCents), hold ? 1 : 0);
        q.execute();
    }

    std::pair<Money, Money> expected(const QDate &month)
    {
        Money in, out;
        GetExpectedTotals(*db, month, in, out);
        return {in, out};
    }
};

// For April, in is 250000 + 700 refund + 200 = 250900 cents and out is 4000 + 1000 + 300 + 900 =
// 6200. That makes a net of 244700, and the running total subtracts March's 10000 to give 234700.
// Days 3, 5, 6 and 7 have rows, hence four daily entries.
TEST_F(Totals, ActualTotalsAndDailySplit)
{
    const int salary = addCategory(QStringLiteral("Salary"), ctIncomeCategory);
    const int food = addCategory(QStringLiteral("Food"), ctExpenseCategory);
    addTransaction(D(2024, 3, 30), food, 0, 10000);      // before the month: running total only
    addTransaction(D(2024, 4, 3), salary, 250000, 0);
    addTransaction(D(2024, 4, 3), food, 0, 4000);
    addTransaction(D(2024, 4, 3), food, 0, 1000);
    addTransaction(D(2024, 4, 5), food, 700, 0, {}, ttRefund);
    addTransaction(D(2024, 4, 6), salary, 0, 300);       // outflow to income: totals only
    addTransaction(D(2024, 4, 7), 99, 200, 900);         // missing category: like an expense one
    addTransaction(D(2024, 5, 1), salary, 99900, 0);     // next month

    views->UpdateDays(D(2024, 4, 3)); // a single day still totals its month
    views->RefreshActualTotals();
    const ActualTotals &t = views->Totals;
    EXPECT_EQ(t.TotalIn, Cents(250900));
    EXPECT_EQ(t.TotalOut, Cents(6200));
    EXPECT_EQ(t.NetIncome, Cents(244700));
    EXPECT_EQ(t.RunningTotal, Cents(234700));
    EXPECT_EQ(t.DailyTotals.Count(), 4);
    EXPECT_EQ(t.DailyTotals.GetTotalIncome(3), Cents(250000));
    EXPECT_EQ(t.DailyTotals.GetTotalExpense(3), Cents(5000));
    EXPECT_EQ(t.DailyTotals.GetTotalRefund(5), Cents(700));
    EXPECT_EQ(t.DailyTotals.GetTotalIncome(5), Money());
    // Day 6 holds only an outflow to an income category, which reaches the month totals but
    // neither daily column.
    EXPECT_EQ(t.DailyTotals.GetTotalExpense(6), Money());
    EXPECT_EQ(t.DailyTotals.GetTotalIncome(6), Money());
    EXPECT_EQ(t.DailyTotals.GetTotalExpense(7), Cents(900));
    EXPECT_EQ(t.DailyTotals.GetTotalRefund(7), Cents(200));
    EXPECT_EQ(t.DailyTotals.GetTotalExpense(20), Money());

    // June has no rows, so the running total is April's 234700 plus May's 99900.
    views->UpdateMonth(D(2024, 6, 10)); // no transactions: only the balance
    views->RefreshActualTotals();
    EXPECT_EQ(views->Totals.TotalIn, Money());
    EXPECT_EQ(views->Totals.DailyTotals.Count(), 0);
    EXPECT_EQ(views->Totals.RunningTotal, Cents(234700 + 99900));
}

TEST_F(Totals, ExpectedOccurrencesInTheMonth)
{
    // June 2024 has 30 days.
    struct Case {
        const char *label;
        int kind;
        QDate next, end;
        int64_t want; // occurrences
    };
    // Each case counts occurrences in June 2024, asked from 18 June, at 100 cents each. Weekly
    // from the 3rd gives the 3rd, 10th, 17th and 24th, and an end on the 17th drops the 24th. A
    // monthly item two months behind counts once, a random kind counts nothing, daily from last
    // year gives all 30 days, and an unknown kind counts once.
    const Case cases[] = {
        {"weekly from the 3rd", skWeekly, D(2024, 6, 3), {}, 4},
        {"weekly ending the 17th", skWeekly, D(2024, 6, 3), D(2024, 6, 17), 3},
        {"weekly ended before", skWeekly, D(2024, 6, 3), D(2024, 6, 2), 0},
        {"monthly two months behind", skMonthly, D(2024, 4, 20), {}, 1},
        {"monthly after the month", skMonthly, D(2024, 7, 1), {}, 0},
        {"random", skRandom, D(2024, 6, 5), {}, 0},
        {"daily from last year", skDaily, D(2023, 6, 1), {}, 30},
        {"half-month", skSemiMonthly, D(2024, 6, 1), {}, 2},
        {"unknown kind", 15, D(2024, 6, 5), {}, 1},
    };
    for (const Case &c : cases) {
        // Cleared each time so one case's schedule never adds to the next.
        exec(QStringLiteral("DELETE FROM schedule"));
        addSchedule(c.kind, c.next, c.end, 0, 100);
        const auto [in, out] = expected(D(2024, 6, 18));
        EXPECT_EQ(out, Cents(100 * c.want)) << c.label;
        EXPECT_EQ(in, Money()) << c.label;
    }
    exec(QStringLiteral("DELETE FROM schedule"));
    addSchedule(skMonthly, D(2024, 6, 1), {}, 5000, 0, true); // held items count too
    addSchedule(skWeekly, D(2024, 6, 3), {}, 0, 100);
    // The views path must agree with GetExpectedTotals: the held 5000 in, plus four weekly
    // outflows of 100 cents.
    views->UpdateMonth(D(2024, 6, 1));
    views->RefreshExpectedTotals();
    EXPECT_EQ(views->ExpectedIn, Cents(5000));
    EXPECT_EQ(views->ExpectedOut, Cents(400));
}

} // namespace
