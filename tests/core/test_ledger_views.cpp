/*
 * Tests the ledger views on a LedgerFixture: month and day loading with category names, sorting
 * and filtering that survive reloads, locating by date, deleting and recategorising the current
 * row, the category grid, and behaviour with no open file. SetUp adds two expense categories and
 * five transactions, four in May 2024 and one on 1 June, then selects May with a mid-month date.
 * Tests drive the views and read the rows of tmTransactions, quCategories and quTransCat, or the
 * fixture's messenger, dirty flag and transaction store.
 */
#include "ledger_fixture.h"

namespace {

class LedgerViewsTest : public LedgerFixture
{
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        food = addCategory(QStringLiteral("Food"), ctExpenseCategory);
        bills = addCategory(QStringLiteral("Bills"), ctExpenseCategory);
        t1 = addTransaction(D(2024, 5, 2), food, 0, 1250, QStringLiteral("bread"));
        t2 = addTransaction(D(2024, 5, 2), bills, 0, 9000, QStringLiteral("power"));
        t3 = addTransaction(D(2024, 5, 9), food, 0, 300, QStringLiteral("milk"));
        t4 = addTransaction(D(2024, 5, 20), 0, 0, 120, QStringLiteral("cash"));
        addTransaction(D(2024, 6, 1), food, 0, 1, QStringLiteral("next month"));
        // A date of 14 May selects the whole month from 1 May, so the 1 June row stays outside the
        // view.
        views->UpdateMonth(D(2024, 5, 14));
    }

    std::vector<int> shownTids()
    {
        std::vector<int> tids;
        for (int i = 0; i < views->tmTransactions.rowCount(); ++i)
            tids.push_back(views->tmTransactions.row(i).tid);
        return tids;
    }

    // Returns -1 when no row is current, so comparisons still work on an empty view.
    int currentTid() { return views->tmTransactions.current() ? views->tmTransactions.current()->tid : -1; }

    int food = 0, bills = 0, t1 = 0, t2 = 0, t3 = 0, t4 = 0;
};

TEST_F(LedgerViewsTest, MonthLoadInDateOrderWithNames)
{
    views->RefreshTransactions(0);
    // t1 and t2 share 2 May and appear in the order they were added. The uncategorised t4 has an
    // empty name.
    EXPECT_EQ(shownTids(), (std::vector<int>{t1, t2, t3, t4}));
    EXPECT_EQ(views->tmTransactions.row(0).name, QStringLiteral("Food"));
    EXPECT_EQ(views->tmTransactions.row(3).name, QString());
    // One date narrows the view to that day. Two dates give an inclusive range, so 2 to 9 May
    // yields t1, t2 and t3.
    views->UpdateDays(D(2024, 5, 9));
    views->RefreshTransactions(0);
    EXPECT_EQ(shownTids(), (std::vector<int>{t3}));
    views->UpdateDays(D(2024, 5, 2), D(2024, 5, 9));
    views->RefreshTransactions(0);
    EXPECT_EQ(shownTids().size(), 3u);
}

TEST_F(LedgerViewsTest, SortFilterAndCurrentRowSurviveAReload)
{
    views->RefreshTransactions(t3);
    // Sorting descending on name, then tid, puts Food first (t3, then t1), then Bills (t2), then
    // the empty name (t4).
    views->SortMemoryDataset(QStringLiteral("name;tid"), 1);
    // Every listed field runs in the one direction: equal names in descending tid order.
    EXPECT_EQ(shownTids(), (std::vector<int>{t3, t1, t2, t4}));
    EXPECT_EQ(currentTid(), t3);
    // The stored filter is trimmed and lower-cased, and only the Food rows stay, still in sort
    // order.
    views->SetViewFilter(veTransactions, QStringLiteral("  FOOD_@_ "));
    EXPECT_EQ(views->Filters[veTransactions], QStringLiteral("food_@_"));
    EXPECT_EQ(shownTids(), (std::vector<int>{t3, t1}));

    // After a reload the sort, the filter and the current row all persist. The new Food row t5 has
    // the highest tid, so it leads.
    const int t5 = addTransaction(D(2024, 5, 30), food, 0, 10, QStringLiteral("apples"));
    views->RefreshTransactions(0);
    EXPECT_EQ(shownTids(), (std::vector<int>{t5, t3, t1}));
    EXPECT_EQ(currentTid(), t3);

    views->SetViewFilter(veTransactions, QString());
    EXPECT_EQ(shownTids().size(), 5u);
    // A transaction that left the period: the first row becomes current.
    views->UpdateMonth(D(2024, 6, 1));
    views->RefreshTransactions(0);
    EXPECT_EQ(views->tmTransactions.currentRow(), 0);
}

TEST_F(LedgerViewsTest, LocateDateAndNeighbour)
{
    views->RefreshTransactions(t4);
    // LocateDate moves to the first row of that date. When no row has the date it returns false
    // and leaves the current row unchanged.
    EXPECT_TRUE(views->LocateDate(D(2024, 5, 9)));
    EXPECT_EQ(currentTid(), t3);
    EXPECT_FALSE(views->LocateDate(D(2024, 5, 10)));
    EXPECT_EQ(currentTid(), t3);
    EXPECT_TRUE(views->LocateDate(D(2024, 5, 2)));
    EXPECT_EQ(currentTid(), t1);
    // Row 3 is t4, and the neighbouring row it reports is t3.
    views->tmTransactions.setCurrentRow(3);
    EXPECT_EQ(views->tmTransactions.neighborValue(QStringLiteral("tid")).toInt(), t3);
}

TEST_F(LedgerViewsTest, DeletingARowAsksAndRemovesTheTransaction)
{
    views->RefreshTransactions(t2);
    // Answering No deletes nothing and leaves dirty unset, but the prompt is still recorded.
    messenger.answer = MessageAnswer::No;
    dirty = false;
    EXPECT_FALSE(views->DeleteCurrentTransactionRow());
    EXPECT_EQ(messenger.texts, QStringList{QStringLiteral("Delete this record?")});
    EXPECT_EQ(shownTids().size(), 4u);
    EXPECT_FALSE(dirty);
    messenger.answer = MessageAnswer::Yes;
    // Answering Yes removes t2, sets dirty, and makes the following row, t3, current.
    EXPECT_TRUE(views->DeleteCurrentTransactionRow());
    EXPECT_TRUE(dirty);
    EXPECT_EQ(currentTid(), t3);
    views->RefreshTransactions(0);
    EXPECT_EQ(shownTids(), (std::vector<int>{t1, t3, t4}));
}

TEST_F(LedgerViewsTest, RecategorisingTheCurrentRow)
{
    views->RefreshTransactions(t4);
    // Recategorising changes the shown name and the stored transaction alike.
    views->UpdateTransactionCategory(bills);
    EXPECT_EQ(views->tmTransactions.current()->name, QStringLiteral("Bills"));
    TTransaction t;
    ASSERT_TRUE(transactions->GetTransactionData(t4, t));
    EXPECT_EQ(t.Category, bills);
}

TEST_F(LedgerViewsTest, CategoryGridFollowsTheSelection)
{
    // quTransCat lists the selected category's transactions in the period: only t2 for Bills, and
    // t1 and t3 for Food, because the June row lies outside the period.
    views->RefreshCategories(bills);
    ASSERT_NE(views->quCategories.current(), nullptr);
    EXPECT_EQ(views->quCategories.current()->catid, bills);
    ASSERT_EQ(views->quTransCat.rowCount(), 1);
    EXPECT_EQ(views->quTransCat.row(0).tid, t2);
    views->quCategories.locate([this](const CategorySummaryRow &r) { return r.catid == food; });
    EXPECT_EQ(views->quTransCat.rowCount(), 2);
    // -1 keeps the selected category across a refresh; the grid filter hides non-matching rows.
    views->RefreshCategories(-1);
    EXPECT_EQ(views->quCategories.current()->catid, food);
    // Only Bills' row matches this filter, and it keeps matching after the refresh that follows.
    views->SetViewFilter(veCategories, QStringLiteral("90"));
    ASSERT_EQ(views->quCategories.rowCount(), 1);
    EXPECT_EQ(views->quCategories.row(0).catid, bills);
    views->RefreshCategories(-1);
    EXPECT_EQ(views->quCategories.rowCount(), 1);
}

TEST_F(LedgerViewsTest, NothingHappensWithoutAnOpenFile)
{
    // With no open file, UpdateMonth leaves FromDate at 1 May, the refreshes load nothing, and
    // locating a date fails.
    connected = false;
    views->UpdateMonth(D(2020, 1, 1));
    EXPECT_EQ(views->FromDate, D(2024, 5, 1));
    views->RefreshTransactions(0);
    views->RefreshActualTotals();
    EXPECT_EQ(views->tmTransactions.rowCount(), 0);
    EXPECT_FALSE(views->LocateDate(D(2024, 5, 2)));
}

} // namespace
