#include "ledger/category_palette.h"
#include "recurring/schedule_kinds.h"
#include "app/chart_data.h"
#include "support/budget_file.h"
#include "support/test_home.h"

#include <gtest/gtest.h>

namespace {

// A small budget: income, eleven expense categories (one with its own colour, two in a group)
// and a recurring expense.
class ChartData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        file = home.path() + QStringLiteral("/budget.tlwf");
        CreateTestBudgetFile(file);
        dm = OpenTestDataModule(file);
        salary = category(QStringLiteral("Salary"), ctIncomeCategory);
        for (int i = 1; i <= 11; ++i)
            expenses.push_back(category(QStringLiteral("E%1").arg(i, 2, 10, QChar(u'0')), ctExpenseCategory,
                                        i <= 2 ? QStringLiteral("Home") : QString(), i == 1 ? colors::clYellow : colors::clWindow));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    int category(const QString &name, int type, const QString &group = {}, TColor back = colors::clWindow)
    {
        TCategory c;
        c.Name = name;
        c.CategoryType = type;
        c.GroupName = group;
        c.BackColor = back;
        return dm->AddCategory(c, true);
    }
    void add(const QDate &date, int catid, int64_t inCents, int64_t outCents)
    {
        TTransaction t;
        t.Date = date;
        t.Category = catid;
        t.AmountIn = Money::fromCents(inCents);
        t.AmountOut = Money::fromCents(outCents);
        t.TransactionType = inCents > 0 ? (catid == salary ? ttIncome : ttRefund) : ttExpense;
        dm->AddTransactionToDB(t);
    }
    // Eleven expenses in March 2024: E01 100.00, E02 200.00 ... E11 1100.00 (6600.00 in all).
    void spendInMarch()
    {
        for (int i = 0; i < 11; ++i)
            add(QDate(2024, 3, 2 + i), expenses[i], 0, (i + 1) * 10000);
    }

    TestHome home;
    QString file;
    std::unique_ptr<Tdm> dm;
    int salary = 0;
    std::vector<int> expenses;
};

TEST_F(ChartData, TotalsOverviewAddsExpectedAmountsAndRunsFromTheEarlierBalance)
{
    add(QDate(2022, 12, 31), salary, 100000, 0); // before the window: the opening balance
    add(QDate(2023, 4, 1), salary, 300000, 0);   // the first month of the window
    add(QDate(2024, 3, 5), expenses[0], 0, 5000);
    add(QDate(2024, 3, 6), expenses[0], 1000, 0); // a refund
    TSchedule rent;
    rent.Date = QDate(2024, 3, 20);
    rent.ScheduleType = skMonthly;
    rent.Category = expenses[1];
    rent.TransactionType = ttExpense;
    rent.AmountOut = Money::fromWhole(700);
    dm->AddScheduleToDB(rent);

    const std::vector<TotalsOverviewMonth> months = TotalsOverview(*dm, QDate(2024, 3, 15));
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front().month, QDate(2023, 4, 1));
    EXPECT_EQ(months.back().month, QDate(2024, 3, 1));
    EXPECT_EQ(months.front().in, Money::fromWhole(3000));
    EXPECT_EQ(months.front().running, Money::fromWhole(4000));
    // An empty month is 0, not missing, and keeps the running total.
    EXPECT_EQ(months[5].in, Money());
    EXPECT_EQ(months[5].running, Money::fromWhole(4000));
    EXPECT_EQ(months.back().in, Money::fromWhole(10));
    EXPECT_EQ(months.back().out, Money::fromWhole(750));
    EXPECT_EQ(months.back().net, Money::fromWhole(-740));
    EXPECT_EQ(months.back().running, Money::fromWhole(3260));
}

TEST_F(ChartData, PieShowsTheTopCategoriesOtherAndTheNetIncomeOrTheOverspentRing)
{
    spendInMarch();
    add(QDate(2024, 3, 1), salary, 1000000, 0); // 10000.00 > 6600.00

    ExpensesPie pie = BuildExpensesPie(*dm, QDate(2024, 3, 15), PiePeriod::Month, false, false);
    EXPECT_EQ(pie.title, QStringLiteral("Expenses for March, 2024, by categories"));
    ASSERT_EQ(pie.slices.size(), 11u); // nine, "Other", "Net Income"
    EXPECT_EQ(pie.slices[0].name, QStringLiteral("E11"));
    EXPECT_EQ(pie.slices[8].name, QStringLiteral("E03"));
    EXPECT_EQ(pie.slices[9].name, QStringLiteral("Other"));
    EXPECT_EQ(pie.slices[9].value, Money::fromWhole(300));
    EXPECT_EQ(pie.slices[10].name, QStringLiteral("Net Income"));
    EXPECT_EQ(pie.slices[10].value, Money::fromWhole(3400));
    EXPECT_EQ(pie.slices[10].color, colors::clWindow);
    EXPECT_TRUE(pie.innerRing.empty());
    // A category without its own colour keeps its palette colour across draws; its own colour wins.
    const TColor e11 = pie.slices[0].color;
    pie = BuildExpensesPie(*dm, QDate(2024, 3, 15), PiePeriod::Month, false, true);
    ASSERT_EQ(pie.slices.size(), 12u); // all eleven and "Net Income", no "Other"
    EXPECT_EQ(pie.slices[0].color, e11);
    EXPECT_EQ(pie.slices[10].name, QStringLiteral("E01"));
    EXPECT_EQ(pie.slices[10].color, colors::clYellow);

    // Spending above income: ten categories, "Other" and the inner ring.
    add(QDate(2024, 3, 20), expenses[10], 0, 500000);
    pie = BuildExpensesPie(*dm, QDate(2024, 3, 15), PiePeriod::Month, false, false);
    ASSERT_EQ(pie.slices.size(), 11u);
    EXPECT_EQ(pie.slices[10].name, QStringLiteral("Other"));
    EXPECT_EQ(pie.slices[10].value, Money::fromWhole(100));
    ASSERT_EQ(pie.innerRing.size(), 2u);
    EXPECT_EQ(pie.innerRing[0].value, Money::fromWhole(10000));
    EXPECT_EQ(pie.innerRing[1].name, QStringLiteral("Overspent"));
    EXPECT_EQ(pie.innerRing[1].value, Money::fromWhole(1600));
}

TEST_F(ChartData, PiePeriodsAndGroups)
{
    spendInMarch();
    add(QDate(2023, 4, 1), expenses[2], 0, 1000); // first day of the twelve months
    add(QDate(2023, 3, 31), expenses[2], 0, 7000); // just before
    add(QDate(2024, 3, 9), 0, 0, 5000);            // no category
    add(QDate(2024, 3, 9), expenses[2], 20000, 0); // a refund larger than the month's E03

    ExpensesPie pie = BuildExpensesPie(*dm, QDate(2024, 3, 15), PiePeriod::Last12Months, true, true);
    EXPECT_EQ(pie.from, QDate(2023, 4, 1));
    EXPECT_EQ(pie.to, QDate(2024, 4, 1));
    EXPECT_EQ(pie.title, QStringLiteral("Expenses for March, 2024, Last 12 Months, by groups"));
    std::map<QString, Money> byName;
    for (const PieSlice &s : pie.slices)
        byName[s.name] = s.value;
    EXPECT_EQ(byName[QStringLiteral("Home")], Money::fromWhole(300));
    EXPECT_EQ(byName[QStringLiteral("Unknown")], Money::fromWhole(50));
    // E03's 300.00 + 10.00 less the 200.00 refund; the others as spent.
    EXPECT_EQ(byName[QStringLiteral("Unassigned")], Money::fromWhole(6300 + 10 - 200));
    EXPECT_EQ(pie.expense, Money::fromWhole(6600 + 10 + 50 - 200));

    // Year to date starts on 1 January; a category whose sum is a surplus gets no slice.
    add(QDate(2024, 1, 5), expenses[4], 100000, 0);
    pie = BuildExpensesPie(*dm, QDate(2024, 3, 15), PiePeriod::YearToDate, false, true);
    EXPECT_EQ(pie.from, QDate(2024, 1, 1));
    for (const PieSlice &s : pie.slices)
        EXPECT_NE(s.name, QStringLiteral("E05"));
}

TEST_F(ChartData, PieFollowsEachTransactionsOwnTypeWithASliceForUncategorisedSpending)
{
    add(QDate(2024, 2, 1), salary, 100000, 0);
    add(QDate(2024, 2, 3), expenses[0], 0, 10000);
    add(QDate(2024, 2, 4), 0, 0, 21355);           // no category
    add(QDate(2024, 2, 5), 999, 0, 5000);          // a category deleted long ago
    const auto slices = [this] {
        QStringList shown;
        const ExpensesPie pie = BuildExpensesPie(*dm, QDate(2024, 2, 15), PiePeriod::Month, false, true);
        for (const PieSlice &s : pie.slices)
            shown << s.name + u'=' + s.value.toPlainString();
        return shown << QStringLiteral("income=") + pie.income.toPlainString();
    };
    const QStringList february{QStringLiteral("Unknown=213.55"), QStringLiteral("E01=100.00"),
                               QStringLiteral("Category #999=50.00"), QStringLiteral("Net Income=636.45"),
                               QStringLiteral("income=1000.00")};
    EXPECT_EQ(slices(), february);

    // The user makes E01 an income category and Salary an expense one: February's transactions
    // keep their types, so February's pie stays as it was.
    for (const int id : {expenses[0], salary}) {
        TCategory changed = *dm->GetCategoryById(0, id);
        changed.CategoryType = id == salary ? ctExpenseCategory : ctIncomeCategory;
        dm->UpdateCategory(changed);
    }
    EXPECT_EQ(slices(), february);
}

TEST_F(ChartData, CategoryTrendPlotsSixMonthsUpwardForExpensesAndIncome)
{
    add(QDate(2023, 10, 3), expenses[1], 0, 1000);
    add(QDate(2024, 3, 3), expenses[1], 0, 2500);
    add(QDate(2024, 3, 4), salary, 40000, 0);
    const CategoryTrend expense = BuildCategoryTrend(*dm, expenses[1], QDate(2024, 3, 1));
    ASSERT_EQ(expense.points.size(), 6u);
    EXPECT_EQ(expense.points.front().first, QDate(2023, 10, 1));
    EXPECT_EQ(expense.points.front().second, Money::fromWhole(10));
    EXPECT_EQ(expense.points[3].second, Money());
    EXPECT_EQ(expense.points.back().second, Money::fromWhole(25));
    EXPECT_EQ(expense.color, colors::clBlue);
    EXPECT_EQ(BuildCategoryTrend(*dm, salary, QDate(2024, 3, 1)).points.back().second, Money::fromWhole(400));
    EXPECT_EQ(BuildCategoryTrend(*dm, expenses[0], QDate(2024, 3, 1)).color, colors::clYellow);
    EXPECT_TRUE(BuildCategoryTrend(*dm, -1, QDate(2024, 3, 1)).points.empty());
}

} // namespace
