/*
 * Checks the schedule store and the record helpers. Writing an item fills in its id and sets the
 * fixture's dirty flag, reading it back gives the same fields, updates and deletes touch only
 * stored rows, and the next date can only move later. The copy helpers between items and
 * transactions, and AssignSchedule from editor values, are checked for which fields they set,
 * clear or keep.
 */
#include "schedule_fixture.h"

using ScheduleStoreTest = ScheduleFixture;

TEST_F(ScheduleStoreTest, StoredAndReadBack)
{
    TSchedule s = makeSchedule(skMonthly, D(2025, 1, 15), D(2025, 12, 31), true);
    // Notes of 250 characters come back with 200, the width the store keeps.
    s.Notes = QString(250, u'x');
    const int id = store->AddScheduleToDB(s);
    EXPECT_GT(id, 0);
    EXPECT_EQ(s.Id, id);
    EXPECT_TRUE(dirty);

    const TSchedule back = store->GetSchedule(id).value();
    EXPECT_EQ(back.Id, id);
    EXPECT_EQ(back.Date, D(2025, 1, 15));
    EXPECT_EQ(back.EndDate, D(2025, 12, 31));
    EXPECT_EQ(back.ScheduleType, skMonthly);
    EXPECT_TRUE(back.Hold);
    EXPECT_EQ(back.AmountOut, Money::fromWhole(25));
    EXPECT_EQ(back.Notes.size(), 200);

    // No end date is stored as null and read back as none.
    TSchedule open = makeSchedule(skWeekly, D(2025, 2, 1));
    store->AddScheduleToDB(open);
    // Reads the raw columns to show that an open end date is stored as SQL NULL and a false hold
    // as 0.
    Statement st(*db, QStringLiteral("SELECT tend IS NULL, hold FROM schedule WHERE atid=?"));
    st.bind(1, open.Id);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnInt(0), 1);
    EXPECT_EQ(st.columnInt(1), 0);
    EXPECT_FALSE(store->GetSchedule(open.Id)->EndDate.isValid());
}

TEST_F(ScheduleStoreTest, UpdateAndDelete)
{
    TSchedule s = makeSchedule(skMonthly, D(2025, 1, 15));
    store->AddScheduleToDB(s);
    s.Date = D(2025, 3, 1);
    s.EndDate = D(2025, 6, 1);
    s.Hold = true;
    store->UpdateScheduleInDB(s);
    EXPECT_EQ(store->GetSchedule(s.Id)->Date, D(2025, 3, 1));
    EXPECT_TRUE(store->GetSchedule(s.Id)->Hold);

    // A missing row or an unstored record changes nothing and is not a write.
    dirty = false;
    TSchedule ghost = makeSchedule(skDaily, D(2025, 1, 1));
    ghost.Id = 999;
    store->UpdateScheduleInDB(ghost);
    ghost.Id = 0;
    store->UpdateScheduleInDB(ghost);
    EXPECT_FALSE(dirty);
    EXPECT_EQ(store->GetSchedules().size(), 1u);

    store->DeleteSchedule(s.Id);
    EXPECT_TRUE(dirty);
    EXPECT_FALSE(store->GetSchedule(s.Id).has_value());
}

TEST_F(ScheduleStoreTest, NextDateOnlyMovesForward)
{
    const int id = addSchedule(skMonthly, D(2025, 3, 15));
    // An earlier date is ignored and a later one replaces the stored date.
    store->MoveNextDateForward(id, D(2025, 2, 15));
    EXPECT_EQ(nextDateOf(id), D(2025, 3, 15));
    store->MoveNextDateForward(id, D(2025, 4, 15));
    EXPECT_EQ(nextDateOf(id), D(2025, 4, 15));
}

TEST(ScheduleRecords, CopiesBetweenItemsAndTransactions)
{
    TTransaction t;
    t.Id = 7;
    t.Date = D(2025, 5, 10);
    t.TransactionType = ttIncome;
    t.AmountIn = Money::fromWhole(100);
    t.Category = 4;
    t.Notes = QStringLiteral("salary");
    TSchedule s;
    s.Hold = true;
    s.EndDate = D(2026, 1, 1);
    // The copy makes a new Random item: id stays 0, hold and end date are cleared, and amount and
    // notes come from the transaction.
    FillScheduleFromTransaction(t, s);
    EXPECT_EQ(s.Id, 0); // a new item, not the transaction's row
    EXPECT_EQ(s.ScheduleType, skRandom);
    EXPECT_FALSE(s.Hold);
    EXPECT_FALSE(s.EndDate.isValid());
    EXPECT_EQ(s.AmountIn, Money::fromWhole(100));

    s.Id = 12;
    s.ScheduleType = skWeekly;
    TTransaction occurrence;
    // The occurrence takes the item's id as AutoId and its kind as AutoScheduleId, keeps the
    // item's date and notes, and stays unstored with id 0.
    FillTransactionFromSchedule(s, occurrence);
    EXPECT_EQ(occurrence.AutoId, 12);
    EXPECT_EQ(occurrence.AutoScheduleId, skWeekly);
    EXPECT_EQ(occurrence.Date, D(2025, 5, 10));
    EXPECT_EQ(occurrence.Notes, QStringLiteral("salary"));
    EXPECT_EQ(occurrence.Id, 0);
}

TEST(ScheduleRecords, AssignFromEditorValues)
{
    TSchedule s;
    s.AmountOut = Money::fromWhole(9);
    // An income-side type routes the amount to AmountIn and clears the AmountOut left from before.
    AssignSchedule(s, D(2025, 1, 1), {}, ttRefund, 7, 5, Money::fromWhole(40), QStringLiteral("n"), true);
    EXPECT_EQ(s.ScheduleType, skMonthly); // display position 7
    EXPECT_EQ(s.AmountIn, Money::fromWhole(40));
    EXPECT_TRUE(s.AmountOut.isZero());
    EXPECT_EQ(s.Category, 5);
    EXPECT_TRUE(s.Hold);

    // Position 0 gives Random, and an expense routes the amount to AmountOut and clears AmountIn.
    AssignSchedule(s, D(2025, 1, 1), {}, ttExpense, 0, 5, Money::fromWhole(40), {}, false);
    EXPECT_EQ(s.ScheduleType, skRandom);
    EXPECT_EQ(s.AmountOut, Money::fromWhole(40));
    EXPECT_TRUE(s.AmountIn.isZero());
}
