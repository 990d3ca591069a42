#include "ledger/category_store.h"
#include "ledger/ledger_views.h"
#include "model/clock.h"
#include "store/database.h"
#include "support/budget_file.h"
#include "support/test_home.h"

#include <gtest/gtest.h>

namespace {

int addTransaction(Tdm &dm, const QDate &date, int catid, int64_t outCents)
{
    TTransaction t;
    t.Date = date;
    t.Category = catid;
    t.TransactionType = ttExpense;
    t.AmountOut = Money::fromCents(outCents);
    return dm.AddTransactionToDB(t);
}

TEST(LedgerDataModule, CurrentTransactionIsRememberedAcrossRuns)
{
    TestHome home;
    const QString file = home.path() + QStringLiteral("/budget.tlwf");
    CreateTestBudgetFile(file);
    SetTodayOverride(QDate(2024, 5, 20));
    int second = 0;
    {
        auto dm = OpenTestDataModule(file);
        addTransaction(*dm, QDate(2024, 5, 2), 0, 100);
        second = addTransaction(*dm, QDate(2024, 5, 9), 0, 200);
        addTransaction(*dm, QDate(2024, 5, 20), 0, 300);
        EXPECT_TRUE(dm->Dirty);
        dm->UpdateMonth(QDate(2024, 5, 1));
        dm->RefreshTransactions(second);
        dm->SaveCurrentTransactionId();
    }
    auto dm = OpenTestDataModule(file);
    dm->UpdateMonth(QDate(2024, 5, 1));
    dm->RefreshTransactions(0);
    dm->RestoreLastTransactionId({});
    EXPECT_EQ(dm->tmTransactions().current()->tid, second);

    // Gone: the first transaction of today; then the last row.
    dm->DeleteTransaction(second);
    dm->RefreshTransactions(0);
    dm->RestoreLastTransactionId({});
    EXPECT_EQ(dm->tmTransactions().current()->tdate, QDate(2024, 5, 20));

    // An empty period: the window is asked to show the month of the latest transaction.
    dm->UpdateMonth(QDate(2023, 1, 1));
    dm->RefreshTransactions(0);
    QDate shown;
    dm->RestoreLastTransactionId([&](const QDate &d) {
        shown = d;
        dm->UpdateMonth(d);
        dm->RefreshTransactions(0);
    });
    EXPECT_EQ(shown, QDate(2024, 5, 20));
    EXPECT_EQ(dm->tmTransactions().current()->tdate, QDate(2024, 5, 20));
    SetTodayOverride({});
}

TEST(LedgerDataModule, TransactionViewAndMonthTotalsOfAFreshFile)
{
    TestHome home;
    const QString file = home.path() + QStringLiteral("/budget.tlwf");
    CreateTestBudgetFile(file);
    auto dm = OpenTestDataModule(file);
    TCategory food;
    food.Name = QStringLiteral("Food");
    const int foodId = dm->AddCategory(food, true);
    addTransaction(*dm, QDate(2024, 4, 30), foodId, 100);
    const int last = addTransaction(*dm, QDate(2024, 5, 31), foodId, 200);
    addTransaction(*dm, QDate(2024, 5, 31), 0, 400);
    // Month totals are kept from the first open on: the balance includes the whole of May.
    dm->UpdateMonth(QDate(2024, 5, 1));
    dm->RefreshActualTotals();
    EXPECT_EQ(dm->RunningTotal(), Money::fromCents(-700));
    EXPECT_EQ(dm->GetInitialRunningTotal(QDate(2024, 5, 31)), Money::fromCents(-100));

    auto view = dm->GetTransactionView(QDate(2024, 5, 1), QDate(2024, 5, 31), foodId, last);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->rowCount(), 1);
    EXPECT_EQ(view->current()->tid, last);
    EXPECT_EQ(view->current()->name, QStringLiteral("Food"));
    EXPECT_EQ(dm->GetTransactionView(QDate(2024, 1, 1), QDate(2024, 12, 31), 0, 0)->rowCount(), 1);
    EXPECT_EQ(dm->GetTransactionView(QDate(2024, 1, 1), QDate(2024, 12, 31), -1, 0)->rowCount(), 3);
    // "Unknown" and "Add new..." close the typed lists.
    EXPECT_EQ(dm->GetCategoryList(1)->size(), 3u);
}

} // namespace
