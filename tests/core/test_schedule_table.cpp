/*
 * Checks the in-memory list of recurring items: loading rows from the store, the text each column
 * shows, keeping sort, filter and current row across a reload, and counting held items that are
 * due. The fixture pins today at 20 Mar 2025 and adds category 3 so names can resolve.
 * ScheduleKinds provides the kind names the shown texts use. Loading the list must not mark the
 * file as changed.
 */
#include "schedule_fixture.h"

#include "ledger/schedule_table.h"
#include "ledger/search_filter.h"
#include "model/clock.h"

#include <QLocale>

namespace {

// Walks rowCount and row in the order the rows are visible, so hidden rows are left out.
std::vector<int> atids(const ScheduleTable &t)
{
    std::vector<int> result;
    for (int i = 0; i < t.rowCount(); ++i)
        result.push_back(t.row(i).atid);
    return result;
}

} // namespace

class ScheduleTableTest : public ScheduleFixture
{
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        // Today is pinned before any row is loaded, because a missing next date is shown as today.
        SetTodayOverride(D(2025, 3, 20));
        db->exec(QStringLiteral("INSERT INTO categories (catid, name, typeid) VALUES (3, 'Housing', 1)"));
        kinds.LoadScheduleTypes();
    }
    // Clears the override so other tests read the real clock.
    void TearDown() override { SetTodayOverride({}); }

    // Searches every loaded row, even rows a filter hides. Rendering with the C locale keeps
    // numbers and dates independent of the machine, and an unknown id gives a marker no real field
    // equals.
    QString shown(int atid, int field)
    {
        for (const ScheduleRow &r : list.tmSchedule.allRows()) {
            if (r.atid == atid)
                return ScheduleShownText(r, field, kinds, QLocale::c());
        }
        return QStringLiteral("<no row>");
    }

    RecurringWorkingTable list;
    ScheduleKinds kinds;
};

TEST_F(ScheduleTableTest, RowsAndTheirShownTexts)
{
    const int monthly = addSchedule(skMonthly, D(2025, 4, 1), D(2025, 12, 31), true);
    const int random = addSchedule(skRandom, D(2025, 1, 1), D(2025, 12, 31));
    const int ended = addSchedule(skWeekly, D(2025, 3, 1), D(2025, 2, 1));
    const int oddKind = addSchedule(20, D(2025, 3, 1));
    // The raw update gives this row no next date, a category with no name, income type and an
    // inflow set straight in the column.
    db->exec(QStringLiteral("UPDATE schedule SET tnext=NULL, catid=99, typeid=2, inflow=12345, "
                            "outflow=0 WHERE atid=") + QString::number(oddKind));

    dirty = false;
    list.LoadrecurringToMemoryTable(*store, 0);
    EXPECT_FALSE(dirty); // reading the file is not a change of it
    ASSERT_EQ(list.tmSchedule.rowCount(), 4);

    EXPECT_EQ(shown(monthly, ScheduleRow::TypeId), QStringLiteral("Expense"));
    EXPECT_EQ(shown(monthly, ScheduleRow::Name), QStringLiteral("Housing"));
    EXPECT_EQ(shown(monthly, ScheduleRow::Stype), QStringLiteral("Monthly"));
    EXPECT_EQ(shown(monthly, ScheduleRow::Tnext), QLocale::c().toString(D(2025, 4, 1), QLocale::ShortFormat));
    EXPECT_FALSE(shown(monthly, ScheduleRow::Tend).isEmpty());
    // Amounts show with two decimals, and a zero side shows as empty.
    EXPECT_EQ(shown(monthly, ScheduleRow::Outflow), QStringLiteral("25.00"));
    EXPECT_EQ(shown(monthly, ScheduleRow::Inflow), QString());
    EXPECT_EQ(shown(monthly, ScheduleRow::Hold), QStringLiteral("\u0426"));

    // Random and ended items show no next date, and an unheld item shows no hold mark.
    EXPECT_EQ(shown(random, ScheduleRow::Tnext), QString());
    EXPECT_EQ(shown(random, ScheduleRow::Tend), QString()); // a Random item keeps no end date
    EXPECT_EQ(shown(ended, ScheduleRow::Tnext), QString());
    EXPECT_EQ(shown(ended, ScheduleRow::Hold), QString());

    // A kind code with no name falls back to its number.
    EXPECT_EQ(shown(oddKind, ScheduleRow::Stype), QStringLiteral("Type #20"));
    EXPECT_EQ(shown(oddKind, ScheduleRow::TypeId), QStringLiteral("Income"));
    EXPECT_EQ(shown(oddKind, ScheduleRow::Name), QString()); // unknown category
    // The raw column value 12345 shows as 1.23, two decimals.
    EXPECT_EQ(shown(oddKind, ScheduleRow::Inflow), QStringLiteral("1.23"));
    // A null next date shows as today.
    EXPECT_EQ(shown(oddKind, ScheduleRow::Tnext), QLocale::c().toString(Today(), QLocale::ShortFormat));
}

TEST_F(ScheduleTableTest, ReloadKeepsSortFilterAndCurrentRow)
{
    const int a = addSchedule(skMonthly, D(2025, 5, 1));
    const int b = addSchedule(skMonthly, D(2025, 4, 1));
    const int c = addSchedule(skMonthly, D(2025, 6, 1));
    TSchedule other = makeSchedule(skWeekly, D(2025, 4, 2));
    other.Notes = QStringLiteral("gym");
    store->AddScheduleToDB(other);

    // The filter matches rent, the fixture's default notes, so the gym item stays hidden.
    list.tmSchedule.setFilter([](const ScheduleRow &r) {
        return TestFilter(QStringLiteral("rent"), r.name, r.notes, r.inflow, r.outflow);
    });
    list.LoadrecurringToMemoryTable(*store, 0);
    // With this sort order a (1 May) comes before b (1 Apr), so rows run latest first.
    list.SortMemoryDatasetRecurring(QStringLiteral("tnext"), 1);
    list.tmSchedule.setFiltered(true);
    ASSERT_TRUE(list.tmSchedule.locate([&](const ScheduleRow &r) { return r.atid == a; }));

    store->DeleteSchedule(c);
    list.LoadrecurringToMemoryTable(*store, 0);
    // After c is deleted and the list reloaded, the sort, the filter and the current row on a all
    // survive.
    EXPECT_EQ(atids(list.tmSchedule), (std::vector<int>{a, b}));
    EXPECT_TRUE(list.tmSchedule.isFiltered());
    EXPECT_EQ(list.tmSchedule.current()->atid, a);

    list.LoadrecurringToMemoryTable(*store, b); // positioned on a given item
    EXPECT_EQ(list.tmSchedule.current()->atid, b);
    list.LoadrecurringToMemoryTable(*store, 4242); // a vanished item: the first row
    EXPECT_EQ(list.tmSchedule.currentRow(), 0);
}

// Of the six items only the two held weekly ones dated on or before 20 Mar count, and a filter
// hiding every row must not change that.
TEST_F(ScheduleTableTest, DueCount)
{
    EXPECT_EQ(list.getDueScheduleCount(Today()), 0); // closed table
    addSchedule(skWeekly, D(2025, 3, 19), {}, true);  // due
    addSchedule(skWeekly, D(2025, 3, 20), {}, true);  // due: today counts
    addSchedule(skWeekly, D(2025, 3, 21), {}, true);  // not yet
    addSchedule(skWeekly, D(2025, 3, 1), {}, false);  // offered for approval instead
    addSchedule(skRandom, D(2025, 3, 1), {}, true);   // never due
    addSchedule(skWeekly, D(2025, 3, 1), D(2025, 2, 1), true); // ended
    list.LoadrecurringToMemoryTable(*store, 0);
    list.tmSchedule.setFilter([](const ScheduleRow &) { return false; });
    list.tmSchedule.setFiltered(true); // a search hides rows but not the count
    EXPECT_EQ(list.getDueScheduleCount(Today()), 2);
}
