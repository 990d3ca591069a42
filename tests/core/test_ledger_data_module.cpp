/*
 * Tests the ledger data module against a real budget file in a temporary home. It checks three
 * things: that the current transaction is remembered between openings, that transaction views and
 * month totals are right, and that month sums are built when a file is first opened. Each test
 * creates a fresh file, opens it with OpenTestDataModule and adds expenses through a local helper
 * or through raw SQL. The sums test drops the month-sum tables, triggers and indexes, then checks
 * that reopening rebuilds identical sums while reporting progress exactly once. Today is pinned
 * with SetTodayOverride and cleared at the end of the test that pins it.
 */
#include "ledger/category_store.h"
#include "ledger/ledger_views.h"
#include "ledger/month_totals.h"
#include "model/clock.h"
#include "store/database.h"
#include "support/budget_file.h"
#include "support/test_home.h"

#include <gtest/gtest.h>

namespace {

// Adds one expense with an outflow of outCents cents and returns the id that AddTransactionToDB
// hands back, which the tests use to make rows current or to find them again.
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
    // Pinning today to 20 May 2024 makes the restore fallback deterministic, because a transaction
    // on that very day exists.
    SetTodayOverride(QDate(2024, 5, 20));
    int second = 0;
    {
        // The first module lives in an inner scope, so it is gone before the same file is opened a
        // second time.
        auto dm = OpenTestDataModule(file);
        addTransaction(*dm, QDate(2024, 5, 2), 0, 100);
        second = addTransaction(*dm, QDate(2024, 5, 9), 0, 200);
        addTransaction(*dm, QDate(2024, 5, 20), 0, 300);
        EXPECT_TRUE(dm->Dirty);
        dm->UpdateMonth(QDate(2024, 5, 1));
        // Refreshing with the second id makes it current, and SaveCurrentTransactionId stores that
        // choice in the file for the next opening to restore.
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
    // Today is 20 May, so the fallback lands on the 300-cent row dated that day rather than the 2
    // May row.
    dm->RefreshTransactions(0);
    dm->RestoreLastTransactionId({});
    EXPECT_EQ(dm->tmTransactions().current()->tdate, QDate(2024, 5, 20));

    // An empty period: the window is asked to show the month of the latest transaction.
    dm->UpdateMonth(QDate(2023, 1, 1));
    dm->RefreshTransactions(0);
    QDate shown;
    // The callback gets the date to show, here 20 May. It switches the month and reloads itself,
    // and the check after it shows that the restored row is then current in the reloaded May.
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
    // Totals: 100 in April plus 200 and 400 on 31 May give a balance of -700. Before 31 May only
    // April's 100 counts, so the initial running total for that day is -100.
    dm->RefreshActualTotals();
    EXPECT_EQ(dm->RunningTotal(), Money::fromCents(-700));
    EXPECT_EQ(dm->GetInitialRunningTotal(QDate(2024, 5, 31)), Money::fromCents(-100));

    // The period is May, the category is Food and the current id is last, so April's Food row
    // falls outside and only the 200-cent row of 31 May remains.
    auto view = dm->GetTransactionView(QDate(2024, 5, 1), QDate(2024, 5, 31), foodId, last);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->rowCount(), 1);
    EXPECT_EQ(view->current()->tid, last);
    EXPECT_EQ(view->current()->name, QStringLiteral("Food"));
    // Category 0 picks only the uncategorised 400-cent row, while -1 takes every category, giving
    // all three rows of 2024.
    EXPECT_EQ(dm->GetTransactionView(QDate(2024, 1, 1), QDate(2024, 12, 31), 0, 0)->rowCount(), 1);
    EXPECT_EQ(dm->GetTransactionView(QDate(2024, 1, 1), QDate(2024, 12, 31), -1, 0)->rowCount(), 3);
    // "Unknown" and "Add new..." close the typed lists.
    EXPECT_EQ(dm->GetCategoryList(1)->size(), 3u);
}

} // namespace

namespace {

// Records every progress call so the test can check that the report starts once, advances in
// strictly rising steps up to its total, and finishes.
class RecordingProgress : public IProgressReport
{
public:
    void Start(const QString &t, int n) override
    {
        ++started;
        text = t;
        total = n;
    }
    void Advance(int done) override { steps.push_back(done); }
    void Finish() override { ++finished; }

    int started = 0;
    int finished = 0;
    QString text;
    int total = 0;
    std::vector<int> steps;
};

// Dumps both month-sum tables as comparable text rows. Null catid and typeid become -9, balance
// rows carry -1 in the category, type and count columns, and ordering by month, category and type
// lets two dumps be compared line by line.
QStringList MonthSums(Database &db)
{
    QStringList rows;
    Statement q(db, QStringLiteral("SELECT ym, ifnull(catid, -9), ifnull(typeid, -9), tcount, inflow, outflow FROM monthtotals"
                                   " UNION ALL SELECT ym, -1, -1, -1, inflow, outflow FROM monthbalance ORDER BY 1, 2, 3"));
    while (q.step())
        rows << QStringLiteral("%1/%2/%3/%4/%5/%6").arg(q.columnInt64(0)).arg(q.columnInt64(1)).arg(q.columnInt64(2))
                    .arg(q.columnInt64(3)).arg(q.columnInt64(4)).arg(q.columnInt64(5));
    return rows;
}

} // namespace

// A file from before the month sums (or after a table rebuild) gets them, and the indexes the
// summaries read, on its first opening; the wait is reported with a moving bar, once.
TEST(LedgerDataModule, FirstOpeningWithoutMonthSumsBuildsThemAndReportsProgress)
{
    TestHome home;
    const QString file = home.path() + QStringLiteral("/budget.tlwf");
    CreateTestBudgetFile(file);
    QStringList kept;
    {
        auto db = Database::open(file);
        // Ensure puts the tables and triggers in place before the bulk insert, so each inserted
        // row is summed as it goes in.
        MonthTotals::Ensure(*db);
        Transaction tx(*db);
        Statement add(*db, QStringLiteral("INSERT INTO transactions (tdate, inflow, outflow, catid, typeid) VALUES (?, ?, ?, ?, ?)"));
        // Inserts 3000 rows over 700 days. Every seventh row is income of 1000+i cents with type
        // 2, the rest are outflows of 50+i cents with type 1, and catid cycles through 0 to 4; for
        // example, i = 7 is 8 January 2020, inflow 1007, catid 2.
        for (int i = 0; i < 3000; ++i) {
            add.reset();
            add.bindAll(QDate(2020, 1, 1).addDays(i % 700), Money::fromCents(i % 7 == 0 ? 1000 + i : 0),
                        Money::fromCents(i % 7 == 0 ? 0 : 50 + i), i % 5, i % 7 == 0 ? 2 : 1);
            add.execute();
        }
        tx.commit();
        kept = MonthSums(*db); // kept by the triggers row by row
        ASSERT_FALSE(kept.isEmpty());
        // Dropping the sums, their triggers and both indexes leaves the file looking as if it
        // never had month sums, so the next opening has to rebuild everything.
        db->exec(QStringLiteral("DROP TABLE monthtotals; DROP TABLE monthbalance; DROP TRIGGER monthtotals_insert;"
                                " DROP TRIGGER monthtotals_delete; DROP TRIGGER monthtotals_update;"
                                " DROP INDEX catid_tdate; DROP INDEX tdate_totals"));
    }

    RecordingProgress progress;
    {
        auto dm = OpenTestDataModule(file, nullptr, nullptr, &progress);
        ASSERT_TRUE(dm->Connected());
        // The rebuilt sums must match, row for row, those the triggers kept while inserting.
        EXPECT_EQ(MonthSums(*dm->db()), kept);
    }
    EXPECT_EQ(progress.started, 1);
    EXPECT_EQ(progress.finished, 1);
    EXPECT_EQ(progress.text, TranslatedText(QStringLiteral("TDM"), 30013));
    EXPECT_FALSE(progress.text.isEmpty());
    ASSERT_FALSE(progress.steps.empty());
    // Sorted with no adjacent duplicates means each step strictly rises, and the last step must
    // reach the announced total.
    EXPECT_TRUE(std::is_sorted(progress.steps.begin(), progress.steps.end()));
    EXPECT_EQ(std::adjacent_find(progress.steps.begin(), progress.steps.end()), progress.steps.end());
    EXPECT_EQ(progress.steps.back(), progress.total);
    // The bar moves within the stages too, not only when one ends (three stages here).
    EXPECT_GT(progress.steps.size(), 3u);

    RecordingProgress again;
    // The sums now exist, so this opening must not start a progress report at all.
    OpenTestDataModule(file, nullptr, nullptr, &again);
    EXPECT_EQ(again.started, 0);

    // Month sums of the older layout, without the transaction type, are made again on opening.
    {
        auto db = Database::open(file);
        // Recreates monthtotals in the older layout without typeid and adds a stray row. The next
        // opening must notice the layout, rebuild, and drop that row.
        db->exec(QStringLiteral("DROP TABLE monthtotals; CREATE TABLE monthtotals (ym INTEGER NOT NULL, catid INTEGER,"
                                " tcount INTEGER NOT NULL, inflow INTEGER NOT NULL, outflow INTEGER NOT NULL);"
                                " INSERT INTO monthtotals VALUES (24240, 1, 1, 0, 999)"));
    }
    RecordingProgress upgrade;
    auto dm = OpenTestDataModule(file, nullptr, nullptr, &upgrade);
    EXPECT_EQ(MonthSums(*dm->db()), kept);
    EXPECT_EQ(upgrade.started, 1);
}
