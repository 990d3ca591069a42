/*
 * Exercises the transaction store on LedgerFixture's database. It covers adding, reading, updating
 * and deleting rows, date-range counts, type repair, reference search, category assignment,
 * behaviour with the connection off, and multi-row changes that must apply all together or not at
 * all. The fixture's dirty and connected flags show whether a write marked the file changed and
 * let a test act as if no file were open.
 */
#include "ledger_fixture.h"

namespace {

class TransactionStoreTest : public LedgerFixture
{
};

TEST_F(TransactionStoreTest, AddReadUpdateRoundTrip)
{
    const int food = addCategory(QStringLiteral("Food"), ctExpenseCategory);
    TTransaction t;
    t.Date = D(2024, 3, 15);
    t.TransactionType = ttExpense;
    t.AmountOut = Money::fromUnits(123456); // 12.3456: four decimals kept
    t.Category = food;
    // The notes are read back with exactly NotesLength characters.
    t.Notes = QString(250, u'n');
    t.AutoId = 7;
    t.Reference = QStringLiteral("REF-1");
    // Cleared so the check below proves the add itself set it.
    dirty = false;
    const int tid = transactions->AddTransactionToDB(t);
    EXPECT_GT(tid, 0);
    EXPECT_EQ(t.Id, tid);
    EXPECT_TRUE(dirty);

    TTransaction r;
    ASSERT_TRUE(transactions->GetTransactionData(tid, r));
    EXPECT_EQ(r.Date, D(2024, 3, 15));
    EXPECT_EQ(r.AmountOut, Money::fromUnits(123456));
    EXPECT_EQ(r.Notes.size(), NotesLength);
    EXPECT_EQ(r.AutoId, 7);
    EXPECT_EQ(r.Reference, QStringLiteral("REF-1"));
    // After the add, the row's stamp column must hold a valid date-time.
    Statement stamp(*db, QStringLiteral("SELECT stamp FROM transactions WHERE tid = ?"));
    stamp.bindAll(tid);
    ASSERT_TRUE(stamp.step());
    EXPECT_TRUE(stamp.columnDateTime(0).isValid());

    r.AmountOut = Cents(500);
    r.Date = D(2024, 4, 1);
    transactions->UpdateTransactionInDB(r);
    TTransaction again;
    ASSERT_TRUE(transactions->GetTransactionData(tid, again));
    EXPECT_EQ(again.AmountOut, Cents(500));
    EXPECT_EQ(again.Date, D(2024, 4, 1));

    // Id 0 and an id past the last row both report failure.
    EXPECT_FALSE(transactions->GetTransactionData(0, again));
    EXPECT_FALSE(transactions->GetTransactionData(tid + 100, again));
    transactions->DeleteTransaction(tid);
    EXPECT_FALSE(transactions->GetTransactionData(tid, again));
}

// Both end days are included. The row inserted at 14:30 counts on 10 May, so that day has 3 rows
// and 9 to 11 May have 5; deleting the 10th leaves the 9th and 11th.
TEST_F(TransactionStoreTest, DateRangesIncludeBothDays)
{
    addTransaction(D(2024, 5, 9), 0, 0, 100);
    addTransaction(D(2024, 5, 10), 0, 0, 100);
    addTransaction(D(2024, 5, 10), 0, 0, 100);
    addTransaction(D(2024, 5, 11), 0, 0, 100);
    // A row written by another program with a time of day still belongs to its day.
    exec(QStringLiteral("INSERT INTO transactions (tdate, inflow, outflow, catid, typeid) VALUES ('2024-05-10 14:30:00', 0, 100, 0, 1)"));
    EXPECT_EQ(transactions->GetTransactionCount(D(2024, 5, 10), D(2024, 5, 10)), 3);
    EXPECT_EQ(transactions->GetTransactionCount(D(2024, 5, 9), D(2024, 5, 11)), 5);
    transactions->DeleleTransactionsInDateRange(D(2024, 5, 10), D(2024, 5, 10));
    EXPECT_EQ(transactions->GetTransactionCount(D(2024, 5, 1), D(2024, 5, 31)), 2);
    EXPECT_EQ(transactions->GetTransactionCount(D(2024, 5, 11), D(2024, 5, 11)), 1);
}

TEST_F(TransactionStoreTest, FixTransactionTypeTable)
{
    const int income = addCategory(QStringLiteral("Salary"), ctIncomeCategory);
    const int expense = addCategory(QStringLiteral("Food"), ctExpenseCategory);
    const int odd = addCategory(QStringLiteral("Odd"), 5);
    struct Case {
        int type, category;
        int64_t in, out;
        int wantType;
        int64_t wantIn, wantOut;
    };
    // Type 0 rows get a type from the category's list and a net amount. With 100 in and 30 out, an
    // income category gives income of 70 and an expense category a refund of 70; when out exceeds
    // in, an expense category gives an expense of 20 while an income category keeps income with
    // -20 in. A missing category picks by which side has money. A valid type is left untouched,
    // and type 7 with only outflow becomes an expense.
    const Case cases[] = {
        {0, income, 100, 30, ttIncome, 70, 0},
        {0, expense, 100, 30, ttRefund, 70, 0},
        {0, 999, 0, 12, ttExpense, 0, 12},
        {0, 999, 12, 0, ttIncome, 12, 0},
        {0, expense, 10, 30, ttExpense, 0, 20},
        {0, income, 10, 30, ttIncome, -20, 0},
        {0, odd, 5, 0, ttRefund, 5, 0},     // an unknown category type counts as expense
        {ttExpense, income, 5, 20, ttExpense, 5, 20}, // a valid type is left alone
        {7, 0, 0, 3, ttExpense, 0, 3},
    };
    for (const Case &c : cases) {
        TBaseTransaction t;
        t.TransactionType = c.type;
        t.Category = c.category;
        t.AmountIn = Cents(c.in);
        t.AmountOut = Cents(c.out);
        transactions->FixTransactionType(t);
        EXPECT_EQ(t.TransactionType, c.wantType) << c.type << "/" << c.category << "/" << c.in << "/" << c.out;
        EXPECT_EQ(t.AmountIn, Cents(c.wantIn)) << c.category << "/" << c.in;
        EXPECT_EQ(t.AmountOut, Cents(c.wantOut)) << c.category << "/" << c.out;
    }
}

// The search trims the query, needs the whole reference and matches the apostrophe literally. A
// blank query finds nothing even though a row with an empty reference exists.
TEST_F(TransactionStoreTest, ReferenceSearch)
{
    TTransaction t;
    t.Date = D(2024, 1, 2);
    t.TransactionType = ttExpense;
    t.Reference = QStringLiteral("O'Brien 42");
    const int tid = transactions->AddTransactionToDB(t);
    EXPECT_EQ(transactions->SearchTransactionReference(QStringLiteral("  O'Brien 42 ")), tid);
    EXPECT_EQ(transactions->SearchTransactionReference(QStringLiteral("O'Brien")), 0);
    addTransaction(D(2024, 1, 3), 0, 0, 1); // empty reference
    EXPECT_EQ(transactions->SearchTransactionReference(QStringLiteral("   ")), 0);
}

// Assigning sets date, type, category and amount; income puts 1500 in and zeroes out. A category
// is kept only when it belongs to the list of the given type, so an income category, the missing
// id 50 and AddNewCategoryId all store 0 for an expense.
TEST_F(TransactionStoreTest, AssignKeepsOnlyACategoryOfTheTypedList)
{
    const int rent = addCategory(QStringLiteral("Rent"), ctExpenseCategory);
    const int salary = addCategory(QStringLiteral("Salary"), ctIncomeCategory);
    TTransaction t;
    t.AmountOut = Cents(99);
    transactions->AssignTransaction(t, D(2024, 2, 1), ttIncome, salary, Cents(1500), QStringLiteral("pay"));
    EXPECT_EQ(t.Category, salary);
    EXPECT_EQ(t.AmountIn, Cents(1500));
    EXPECT_EQ(t.AmountOut, Money());
    transactions->AssignTransaction(t, D(2024, 2, 1), ttRefund, rent, Cents(20), {});
    EXPECT_EQ(t.Category, rent);
    // Another type's category, one that is gone and "Add new..." all store no category.
    for (const int id : {salary, 50, AddNewCategoryId}) {
        transactions->AssignTransaction(t, D(2024, 2, 1), ttExpense, id, Cents(20), {});
        EXPECT_EQ(t.Category, 0) << id;
    }
    EXPECT_EQ(t.AmountOut, Cents(20));
    EXPECT_EQ(t.AmountIn, Money());
}

// With connected false, writes and counts return 0, dirty stays clear and the earliest date is
// invalid. An empty table also has no earliest date; with rows, the earlier of the two dates is
// returned.
TEST_F(TransactionStoreTest, NothingHappensWithoutAnOpenFile)
{
    connected = false;
    TTransaction t;
    t.Date = D(2024, 1, 1);
    EXPECT_EQ(transactions->AddTransactionToDB(t), 0);
    EXPECT_EQ(transactions->GetTransactionCount(D(2024, 1, 1), D(2024, 12, 31)), 0);
    EXPECT_FALSE(dirty);
    EXPECT_FALSE(transactions->GetEarliestDate().isValid());
    connected = true;
    EXPECT_FALSE(transactions->GetEarliestDate().isValid());
    addTransaction(D(2023, 7, 1), 0, 0, 1);
    addTransaction(D(2021, 7, 1), 0, 0, 1);
    EXPECT_EQ(transactions->GetEarliestDate(), D(2021, 7, 1));
}

// Renaming the table makes the read fail, and the failure surfaces as DatabaseError rather than as
// an invalid date.
TEST_F(TransactionStoreTest, EarliestDateReportsAFailedRead)
{
    addTransaction(D(2021, 7, 1), 0, 0, 1);
    exec(QStringLiteral("ALTER TABLE transactions RENAME TO moved"));
    EXPECT_THROW(transactions->GetEarliestDate(), DatabaseError);
}

TEST_F(TransactionStoreTest, SeveralRowsChangeTogetherOrNotAtAll)
{
    const int food = addCategory(QStringLiteral("Food"), ctExpenseCategory);
    const int car = addCategory(QStringLiteral("Car"), ctExpenseCategory);
    const int a = addTransaction(D(2024, 3, 1), food, 0, 100);
    const int b = addTransaction(D(2024, 3, 2), food, 0, 200);
    const int c = addTransaction(D(2024, 4, 3), food, 0, 300);
    // Lists tid:catid pairs in id order, so any partial change to a category or a deletion shows
    // up in the string.
    const auto state = [&] {
        Statement q(*db, QStringLiteral("SELECT group_concat(r) FROM (SELECT tid || ':' || catid AS r FROM transactions ORDER BY tid)"));
        return q.step() ? q.columnText(0) : QString();
    };
    const QString before = state();

    // The engine refuses the middle row: neither call may keep the rows before it changed.
    exec(QStringLiteral("CREATE TEMP TRIGGER refuse_delete BEFORE DELETE ON transactions WHEN old.tid = %1"
                        " BEGIN SELECT RAISE(ABORT, 'row is locked'); END").arg(b));
    exec(QStringLiteral("CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON transactions WHEN old.tid = %1"
                        " BEGIN SELECT RAISE(ABORT, 'row is locked'); END").arg(b));
    QString error;
    dirty = false;
    // Both calls must return false, pass the engine's message through error and leave dirty clear.
    EXPECT_FALSE(transactions->DeleteTransactions({a, b, c}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("row is locked"))) << error.toStdString();
    error.clear();
    EXPECT_FALSE(transactions->SetTransactionsCategory({a, b, c}, car, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("row is locked"))) << error.toStdString();
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(dirty);

    exec(QStringLiteral("DROP TRIGGER refuse_delete; DROP TRIGGER refuse_update"));
    // With the triggers gone, a recategorise followed by a delete leaves only row a, now with
    // category car.
    ASSERT_TRUE(transactions->SetTransactionsCategory({a, c}, car));
    ASSERT_TRUE(transactions->DeleteTransactions({b, c}));
    EXPECT_TRUE(dirty);
    EXPECT_EQ(state(), QStringLiteral("%1:%2").arg(a).arg(car));
}

} // namespace
