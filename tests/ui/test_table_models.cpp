/*
 * Checks the item models that adapt TransactionTable, ScheduleTable and CategorySummaryTable, and
 * the TMainGrid view over them. QAbstractItemModelTester in fatal mode watches each model while
 * its table loads, appends, edits, removes rows and closes, so a change the model reports wrongly
 * stops the test. The tests read display text and the GridRole roles (Raw, RowKey, Highlight,
 * YearToDate, FieldName, KeepBackgroundWhenSelected) and the font, background and foreground
 * roles. Sorting through the model reorders the table itself while keeping the current row. The
 * grid and the table move each other's current row. The grid restores its sort from SettingsStore
 * entries.
 */
#include "recurring/schedule_kinds.h"
#include "support/qt_printers.h"
#include "ui/main/grid_view.h"
#include "ui/main/table_models.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QTemporaryDir>

#include "store/settings_store.h"

#include <gtest/gtest.h>

namespace {

// catid is tid × 10, so each row has its own category. A nonzero atid is what the italic test uses
// for a recurring row.
TransactionRow txn(int tid, QDate date, const char *name, int64_t inCents, int64_t outCents, int atid = 0)
{
    TransactionRow r;
    r.tid = tid;
    r.tdate = date;
    r.name = QString::fromLatin1(name);
    r.inflow = Money::fromCents(inCents);
    r.outflow = Money::fromCents(outCents);
    r.atid = atid;
    r.catid = tid * 10;
    return r;
}

// Display-role text of a cell, empty when the model gives no text.
QString cell(const QAbstractItemModel &m, int row, int column)
{
    return m.index(row, column).data().toString();
}

} // namespace

// The model follows every kind of change of the table it adapts, as Qt's model rules require.
TEST(TransactionsModel, FollowsTableChanges)
{
    TransactionTable table;
    TransactionsModel model(table, TransactionsModel::transactionColumns());
    // Fatal mode stops at the first broken model rule, rather than only logging it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    table.load({txn(1, QDate(2024, 3, 2), "Food", 0, 1250), txn(2, QDate(2024, 3, 1), "Salary", 100000, 0)});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(model, 0, 1), QStringLiteral("Food"));
    EXPECT_EQ(cell(model, 0, 3), QString()); // zero shows blank
    EXPECT_EQ(cell(model, 1, 3), QStringLiteral("1,000.00"));
    // Column 4 holds Out. Raw gives the unformatted Money, and RowKey gives the row's tid.
    EXPECT_EQ(model.index(0, 4).data(GridRole::Raw).value<Money>(), Money::fromCents(1250));
    EXPECT_EQ(model.index(1, 0).data(GridRole::RowKey).toInt(), 2);

    table.append(txn(3, QDate(2024, 3, 3), "Rent", 0, 50000));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(cell(model, 2, 1), QStringLiteral("Rent"));
    // The edit is made in place on row 0, and the model must report the changed cell.
    table.edit(0, [](TransactionRow &r) { r.name = QStringLiteral("Groceries"); });
    EXPECT_EQ(cell(model, 0, 1), QStringLiteral("Groceries"));
    table.remove(1);
    EXPECT_EQ(model.rowCount(), 2);
    {
        // Under the hold one row is appended and one removed, so the count nets back to 2. The
        // tester checks the model's signals stay consistent through both changes.
        const MemoryTableBase::ViewHold hold(table);
        table.append(txn(4, QDate(2024, 3, 4), "Fuel", 0, 4000));
        table.remove(0);
    }
    EXPECT_EQ(model.rowCount(), 2);
    // Closing the table empties the model.
    table.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(TransactionsModel, TitleSortSortsTheTableByRawValueKeepingIdOrder)
{
    TransactionTable table;
    TransactionsModel model(table, TransactionsModel::transactionColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Out amounts are 9.00, 100.00 and 9.00 for tids 3, 1 and 2. Row 1, tid 1, is made current.
    table.load({txn(3, QDate(2024, 3, 1), "b", 0, 900), txn(1, QDate(2024, 3, 2), "a", 0, 10000),
                txn(2, QDate(2024, 3, 3), "b", 0, 900)});
    table.setCurrentRow(1);

    model.sort(4, Qt::DescendingOrder); // Out: 100.00 before 9.00, as numbers and not as texts
    EXPECT_EQ(table.row(0).tid, 1);
    // Equal amounts keep tid order whatever the direction.
    EXPECT_EQ(table.row(1).tid, 3);
    EXPECT_EQ(table.row(2).tid, 2);
    EXPECT_EQ(table.current()->tid, 1); // the current transaction stays current
    // Column 1 sorts by name, so "a" comes first.
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(table.row(0).name, QStringLiteral("a"));
}

TEST(TransactionsModel, RecurringRowsInItalicsAndHighlightedCategory)
{
    TransactionTable table;
    TransactionsModel model(table, TransactionsModel::transactionColumns());
    // Italics apply only with this switch on. Row 0 has atid 7, while row 1 has atid 0 and no font
    // at all.
    model.setItalicAutoRows(true);
    table.load({txn(1, QDate(2024, 3, 1), "Rent", 0, 100, 7), txn(2, QDate(2024, 3, 1), "Food", 0, 100)});
    EXPECT_TRUE(model.index(0, 2).data(Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(model.index(1, 2).data(Qt::FontRole).isValid());
    // Only the name cell of the row whose name matches is highlighted.
    model.setHighlightedName(QStringLiteral("Food"));
    EXPECT_TRUE(model.index(1, 1).data(GridRole::Highlight).toBool());
    EXPECT_FALSE(model.index(1, 2).data(GridRole::Highlight).toBool()); // only the name column
    EXPECT_FALSE(model.index(0, 1).data(GridRole::Highlight).toBool());
}

namespace {
// The amount goes out for expenses and in for any other type. The other side is left zero.
ScheduleRow item(int atid, QDate next, QDate end, int kind, int hold, int type, int64_t outCents)
{
    ScheduleRow r;
    r.atid = atid;
    r.tnext = next;
    r.tend = end;
    r.stype = kind;
    r.hold = hold;
    r.typeId = type;
    r.outflow = Money::fromCents(outCents);
    r.inflow = type == ttExpense ? Money() : Money::fromCents(outCents);
    if (type != ttExpense)
        r.outflow = Money();
    return r;
}
constexpr int kMonthly = 7;
constexpr int kRandom = 6;
} // namespace

// Overdue held items are magenta (only the hold cell on the selected row), ended items grey,
// amounts due in the shown month yellow for expenses and green for income.
TEST(ScheduleModel, PaintsOverdueEndedAndDueRows)
{
    ScheduleKinds kinds;
    ScheduleTable table;
    ScheduleModel model(table, kinds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The year 2000 keeps item 1 overdue, and the 2999 dates stay in the future. Item 2 ends on 1
    // January before its next date, 1 February, so it is ended. Items 3 to 5 fall due in the shown
    // March.
    const QDate past(2000, 1, 5);
    table.load({item(1, past, {}, kMonthly, 1, ttExpense, 500),
                item(2, QDate(2999, 2, 1), QDate(2999, 1, 1), kMonthly, 0, ttExpense, 500),
                item(3, QDate(2999, 3, 10), {}, kMonthly, 0, ttExpense, 500),
                item(4, QDate(2999, 3, 12), {}, kMonthly, 0, ttIncome, 500),
                item(5, QDate(2999, 3, 12), {}, kRandom, 0, ttIncome, 500)});
    model.setShownMonth(QDate(2999, 3, 1), QDate(2999, 3, 31));
    const int hold = 0;
    const int name = 2;
    const int in = 6;
    const int out = 7;
    const QColor magenta(0xFF, 0x00, 0xFF);
    EXPECT_EQ(model.index(0, name).data(Qt::BackgroundRole).value<QBrush>().color(), magenta);
    // Only the hold column keeps its colour on a selected row, and a held item shows a check mark.
    EXPECT_TRUE(model.index(0, hold).data(GridRole::KeepBackgroundWhenSelected).toBool());
    EXPECT_FALSE(model.index(0, name).data(GridRole::KeepBackgroundWhenSelected).toBool());
    EXPECT_EQ(cell(model, 0, hold), QStringLiteral("\u2713"));

    // The ended row gets a text colour and no due background.
    EXPECT_TRUE(model.index(1, name).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.index(1, out).data(Qt::BackgroundRole).isValid());

    EXPECT_EQ(model.index(2, out).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xFF, 0x00));
    // Row 2 is an expense, so its In cell is zero and stays uncoloured.
    EXPECT_FALSE(model.index(2, in).data(Qt::BackgroundRole).isValid()); // zero amount
    EXPECT_EQ(model.index(3, in).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0x00, 0xFF, 0x00));
    EXPECT_FALSE(model.index(4, in).data(Qt::BackgroundRole).isValid()); // Random is never due
}

TEST(CategorySummaryModel, ShowsTypeNamesCountsAndYearToDateColumns)
{
    CategorySummaryTable table;
    CategorySummaryModel model(table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    CategorySummaryRow food;
    food.catid = 3;
    food.ctypeid = 1;
    food.name = QStringLiteral("Food");
    food.tcount = 2;
    food.outflow = Money::fromCents(1500);
    food.YTDNet = Money::fromCents(1500);
    // A default-built row, which the model shows with a blank type and a blank count.
    CategorySummaryRow orphan; // transactions whose category is gone
    table.load({food, orphan});
    EXPECT_EQ(cell(model, 0, 0), QStringLiteral("Expense"));
    EXPECT_EQ(cell(model, 0, 3), QStringLiteral("2"));
    EXPECT_EQ(cell(model, 1, 3), QString());
    EXPECT_EQ(cell(model, 1, 0), QString());
    // Column 8 is flagged as a year-to-date column and column 5 is not.
    EXPECT_TRUE(model.index(0, 8).data(GridRole::YearToDate).toBool());
    EXPECT_FALSE(model.index(0, 5).data(GridRole::YearToDate).toBool());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Type"));
    // The FieldName role maps column 1 to the table's "name" field.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, GridRole::FieldName).toString(), QStringLiteral("name"));
}

// The grid and the table agree on the current row, whichever side moves it.
TEST(MainGrid, CurrentRowFollowsTheTableBothWays)
{
    TransactionTable table;
    TransactionsModel model(table, TransactionsModel::transactionColumns());
    TMainGrid grid(QStringLiteral("grTransactions"));
    grid.setWorkingModel(&model);
    table.load({txn(1, QDate(2024, 3, 1), "a", 0, 1), txn(2, QDate(2024, 3, 2), "b", 0, 1),
                txn(3, QDate(2024, 3, 3), "c", 0, 1)});
    // After the load, the grid starts on row 0.
    EXPECT_EQ(grid.currentRow(), 0);
    table.setCurrentRow(2);
    EXPECT_EQ(grid.currentRow(), 2);
    grid.setCurrentIndex(model.index(1, 0));
    EXPECT_EQ(table.currentRow(), 1);
    // locateKey finds the row by tid and makes it the table's current row. An unknown key returns
    // false.
    EXPECT_TRUE(grid.locateKey(3));
    EXPECT_EQ(table.current()->tid, 3);
    EXPECT_FALSE(grid.locateKey(99));
}

// A title double-click fits the column left of a divider, and in the middle of a title the
// column to its left too (the point 7 pixels on lies in the same column); the first column fits
// itself. The width is the widest text on screen.
TEST(MainGrid, TitleDoubleClickFitsTheColumnLeftOfThePoint)
{
    TransactionTable table;
    TransactionsModel model(table, TransactionsModel::transactionColumns());
    TMainGrid grid(QStringLiteral("grTransactions"));
    grid.setWorkingModel(&model);
    // Every column is 100 pixels wide, so each probe point lies at a known place.
    grid.resize(600, 300);
    for (int c = 0; c < 5; ++c)
        grid.setColumnWidth(c, 100);
    EXPECT_EQ(grid.ColumnToFitAt(150), 0); // middle of column 1
    EXPECT_EQ(grid.ColumnToFitAt(50), 0);  // middle of column 0
    EXPECT_EQ(grid.ColumnToFitAt(96), 1);  // just left of the divider: the point lies in column 1
    table.load({txn(1, QDate(2024, 3, 1), "A rather long category name", 0, 1)});
    // Once the long name is loaded, the fitted width exceeds that text's advance yet stays under
    // 400.
    grid.FitColumn(1);
    EXPECT_GT(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance(QStringLiteral("A rather long category name")));
    EXPECT_LT(grid.columnWidth(1), 400);
}

// A stored sort entry starting with "D" sorts descending; any other letter ascending.
TEST(MainGrid, StoredSortEntriesRestoreTheirDirection)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.ini")));
    TransactionTable table;
    TransactionsModel model(table, TransactionsModel::transactionColumns());
    TMainGrid grid(QStringLiteral("grTransactions"));
    grid.setWorkingModel(&model);
    table.load({txn(1, QDate(2024, 3, 1), "a", 0, 1), txn(2, QDate(2024, 3, 3), "b", 0, 1)});
    // An entry is a direction letter followed by a field name. "Dtdate" sorts by date descending,
    // so tid 2 (3 March) comes first.
    store.writeStringList(QStringLiteral("grTransactions_sort"), {QStringLiteral("Dtdate")});
    grid.LoadGridSort(store);
    EXPECT_EQ(table.row(0).tid, 2);
    // Any letter other than "D" sorts ascending, and the header's sort indicator shows that too.
    store.writeStringList(QStringLiteral("grTransactions_sort"), {QStringLiteral("Xtdate")});
    grid.LoadGridSort(store);
    EXPECT_EQ(table.row(0).tid, 1);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
}
