/*
 * Tests how TransactionTable orders rows, switches its filter on and off, reads a neighbouring
 * row's value, deletes rows, and batches view notifications. Most tests share a fixture of four
 * May 2024 rows with an installed filter that starts out inactive. The helper tids lists row ids
 * in the order the table currently shows them, so every check sees the active sort and filter.
 */
#include "ledger/transaction_row.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// The day picks a date in May 2024, and the outflow is given in cents.
TransactionRow makeRow(int tid, int day, const char *name, int outflowCents = 0)
{
    TransactionRow r;
    r.tid = tid;
    r.tdate = QDate(2024, 5, day);
    r.name = QString::fromUtf8(name);
    r.outflow = Money::fromCents(outflowCents);
    return r;
}

// The list is read through row(i), so it reflects the current sort and the active filter.
std::vector<int> tids(const TransactionTable &t)
{
    std::vector<int> result;
    for (int i = 0; i < t.rowCount(); ++i)
        result.push_back(t.row(i).tid);
    return result;
}

class WorkingTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.open();
        table.append(makeRow(1, 1, "beta", 500));
        table.append(makeRow(2, 1, "Alpha", 100));
        table.append(makeRow(3, 2, "beta", 300));
        table.append(makeRow(4, 3, "alpha", 100));
        // startsWith is case-sensitive here, so only the two "beta" rows (tids 1 and 3) pass once
        // filtering is switched on.
        table.setFilter([](const TransactionRow &r) { return r.name.startsWith(u'b'); });
    }
    TransactionTable table;
};

TEST_F(WorkingTable, SortsOnAFieldListInOneDirectionKeepingTies)
{
    // Letter case only breaks ties: "Alpha" < "alpha" < "beta"; tid breaks ties descending too.
    table.sort(QStringLiteral("name;tid"), true);
    // In descending order the "beta" rows come first, 3 before 1 by tid, then "alpha" (4) before
    // "Alpha" (2).
    EXPECT_EQ(tids(table), (std::vector<int>{3, 1, 4, 2}));
    table.sort(QStringLiteral("outflow"), false);
    // The outflows are 4 and 2 at 100, then 3 at 300, then 1 at 500; 4 stays ahead of 2 from the
    // previous sort.
    EXPECT_EQ(tids(table), (std::vector<int>{4, 2, 3, 1})); // equal amounts keep the previous order
    table.sort(QString(), false);
    EXPECT_EQ(tids(table), (std::vector<int>{4, 2, 3, 1})); // an empty list leaves the order
}

TEST(WorkingTableText, SortsTextsAsAPersonReadsThem)
{
    TransactionTable table;
    table.open();
    table.append(makeRow(1, 1, "Zed"));
    table.append(makeRow(2, 1, "apple"));
    table.append(makeRow(3, 1, "Mango"));
    table.sort(QStringLiteral("name"), false);
    // Letter case is ignored, so the order is apple, Mango, Zed, which gives tids 2, 3, 1.
    EXPECT_EQ(tids(table), (std::vector<int>{2, 3, 1}));
}

TEST_F(WorkingTable, FilterSwitchesKeepTheCurrentRowWhenItStays)
{
    ASSERT_TRUE(table.locate([](const TransactionRow &r) { return r.tid == 3; }));
    table.setFiltered(true);
    EXPECT_EQ(tids(table), (std::vector<int>{1, 3}));
    EXPECT_EQ(table.current()->tid, 3);
    table.setFiltered(false);
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.current()->tid, 3);
    // A row edited out of the filter leaves the view.
    table.setFiltered(true);
    // Row 0 of the filtered view is tid 1, and renaming it makes the filter drop it.
    table.edit(0, [](TransactionRow &r) { r.name = QStringLiteral("gamma"); });
    EXPECT_EQ(tids(table), (std::vector<int>{3}));
}

TEST_F(WorkingTable, NeighborPrefersTheNextRowThenThePrevious)
{
    table.setCurrentRow(1);
    // Rows are in insertion order, so row 1 is tid 2 and the row after it holds tid 3.
    EXPECT_EQ(table.neighborValue(QStringLiteral("tid")).toInt(), 3);
    table.setCurrentRow(3);
    EXPECT_EQ(table.neighborValue(QStringLiteral("tid")).toInt(), 3); // last row: the one above
    // neighborValue also moves the current row to the neighbour it read.
    EXPECT_EQ(table.currentRow(), 2);

    table.setCurrentRow(0);
    EXPECT_EQ(table.neighborValue(QStringLiteral("name")).toString(), QStringLiteral("Alpha")); // texts too

    TransactionTable single;
    single.append(makeRow(9, 1, "x"));
    // With no other row, the only row's own value comes back; this table was never opened.
    EXPECT_EQ(single.neighborValue(QStringLiteral("tid")).toInt(), 9);
    TransactionTable empty;
    empty.open();
    EXPECT_FALSE(empty.neighborValue(QStringLiteral("tid")).isValid());
}

TEST_F(WorkingTable, DeleteAsksFirstAndMovesToTheFollowingRow)
{
    bool answer = false;
    int changes = 0;
    table.setBeforeDelete([&](const TransactionRow &) { return answer; });
    table.setAfterChange([&] { ++changes; });
    table.setCurrentRow(1);
    // The refusing callback leaves the rows as they were and skips the after-change callback.
    EXPECT_FALSE(table.remove(1));
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(changes, 0);
    answer = true;
    EXPECT_TRUE(table.remove(1));
    EXPECT_EQ(tids(table), (std::vector<int>{1, 3, 4}));
    // The row that followed the deleted tid 2 becomes current.
    EXPECT_EQ(table.current()->tid, 3);
    EXPECT_TRUE(table.remove(2));
    // Deleting a row other than the current one leaves the current row where it is.
    EXPECT_EQ(table.current()->tid, 3);
    EXPECT_EQ(changes, 2);
}

TEST_F(WorkingTable, HeldViewsSeeOneReset)
{
    int resets = 0;
    int inserts = 0;
    QObject::connect(&table, &MemoryTableBase::reset, [&] { ++resets; });
    QObject::connect(&table, &MemoryTableBase::rowInserted, [&] { ++inserts; });
    {
        MemoryTableBase::ViewHold hold(table);
        table.close();
        table.open();
        for (int i = 0; i < 10; ++i)
            table.append(makeRow(10 + i, 4, "x"));
        table.sort(QStringLiteral("tid"), true);
    }
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(inserts, 0);
    // Close cleared the four fixture rows, so only the ten appended rows remain.
    EXPECT_EQ(table.rowCount(), 10);
}

} // namespace
