// The main window over a real budget file: quick add, editing, search and sort persistence.

#include "ledger/daily_totals.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/test_home.h"
#include "ui/dialogs/transaction.h"
#include "ui/main/calc_edit.h"
#include "ui/main/grid_view.h"
#include "ui/main/main_window.h"
#include "ui/main/search_box.h"
#include "ui/main/total_shape.h"
#include "model/clock.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class LedgerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Today is pinned to 15 March 2024 so the current month (202403) and the day-total caption
        // are fixed for every test; TearDown clears the override again.
        SetTodayOverride(QDate(2024, 3, 15));
        file = home.path() + QStringLiteral("/window.tlwf");
        CreateTestBudgetFile(file);
        // The data module reports its questions and messages to the recording messenger, whose
        // answer the tests set and whose messages they read back.
        dm = OpenTestDataModule(file, nullptr, &messenger);
        TCategory food;
        food.Name = QStringLiteral("Food");
        food.BackColor = colors::clYellow;
        // Food gets a yellow back colour and no category type, so it lands in the expense list;
        // Salary is given the income type and shows only when the kind is inflow.
        foodId = dm->AddCategory(food, false);
        TCategory salary;
        salary.Name = QStringLiteral("Salary");
        salary.CategoryType = ctIncomeCategory;
        salaryId = dm->AddCategory(salary, true);
    }
    void TearDown() override { SetTodayOverride({}); }

    // Writes a transaction straight to the database, bypassing the window; the window built
    // afterwards loads it like any stored row.
    int addStored(QDate date, int catid, int type, int64_t cents, const char *notes)
    {
        TTransaction t;
        t.Date = date;
        t.Category = catid;
        // Expense amounts go into AmountOut, while income and refund amounts go into AmountIn.
        t.TransactionType = type;
        (type == ttExpense ? t.AmountOut : t.AmountIn) = Money::fromCents(cents);
        t.Notes = QString::fromLatin1(notes);
        // Returns what AddTransactionToDB gives back; the all-or-none delete test uses it as the
        // transaction's tid in its trigger.
        return dm->AddTransactionToDB(t);
    }

    // Finds a descendant of type T by object name; EXPECT_NE only records the miss under that
    // name, so the null pointer is still returned to the caller.
    template <typename T>
    static T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Collects the display text of one column for every model row, in model order; an empty model
    // gives an empty list.
    static QStringList column(QAbstractItemView *grid, int column)
    {
        QStringList texts;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            texts << grid->model()->index(r, column).data().toString();
        return texts;
    }

    // Answers the next modal transaction editor with `edit`, then saves it.
    static void editNextDialog(std::function<void(TfmTransaction &)> edit)
    {
        // A zero-delay timer fires at the next turn of the event loop, which is inside the modal
        // editor's own loop; so it must be queued before the call that opens the editor.
        QTimer::singleShot(0, [edit] {
            auto *dialog = qobject_cast<TfmTransaction *>(QApplication::activeModalWidget());
            // ASSERT_NE here only leaves the lambda; the failure is still recorded for the running
            // test.
            ASSERT_NE(dialog, nullptr);
            edit(*dialog);
            // Clicking btSave ends the modal editor, which lets the EditCurrentTransaction call in
            // the test return.
            dialog->findChild<QPushButton *>(QStringLiteral("btSave"))->click();
        });
    }

    TestHome home;
    QString file;
    RecordingMessenger messenger;
    // Declared after messenger and home, so it is destroyed before them and never outlives the
    // messenger it was handed.
    std::unique_ptr<Tdm> dm;
    int foodId = 0;
    int salaryId = 0;
};

} // namespace

TEST_F(LedgerWindowTest, QuickAddShowsTheTransactionInGridTotalsAndDayTotals)
{
    TfmMain window(*dm);
    auto *grid = child<TMainGrid>(window, "grTransactions");
    auto *combo = child<QComboBox>(window, "cbCategory");
    // Salary is missing here because the quick-add area starts on the expense kind.
    ASSERT_EQ(combo->count(), 3); // Unknown, Food, Add new...
    combo->setCurrentIndex(1);
    child<QDateEdit>(window, "edDate")->setDate(QDate(2024, 3, 15));
    // 1250 cents appear as "12.50" in column 4, the outflow column, and in the expense total.
    child<TCalcEdit>(window, "edAmount")->setValue(Money::fromCents(1250));
    child<QPlainTextEdit>(window, "edNotes")->setPlainText(QStringLiteral("market"));
    child<QPushButton>(window, "btAddTransaction")->click();

    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(column(grid, 1), QStringList{QStringLiteral("Food")});
    EXPECT_EQ(column(grid, 4), QStringList{QStringLiteral("12.50")});
    EXPECT_EQ(child<QLabel>(window, "laExpenses")->text(), QStringLiteral("12.50"));
    // With only one expense the net is 0.00 minus 12.50, which gives -12.50.
    EXPECT_EQ(child<TTotalShape>(window, "ShapeNetIncome")->text(), QStringLiteral("-12.50"));
    // A negative net gives this colour value; the inflow test expects a different value once the
    // net is positive.
    EXPECT_EQ(child<TTotalShape>(window, "ShapeNetIncome")->shapeColor(), 0x6866FF);
    // The transaction's date equals the pinned today, so the caption reads Today.
    EXPECT_EQ(child<QLabel>(window, "laDailyTotalLabel")->text(), QStringLiteral(" Today: "));
    EXPECT_EQ(child<QLabel>(window, "laDailyTotal")->text(), QStringLiteral("Income: 0.00, Expenses: 12.50, Refunds: 0.00"));
    // The entry boxes are cleared for the next one; the category stays.
    EXPECT_EQ(child<TCalcEdit>(window, "edAmount")->value(), Money());
    EXPECT_TRUE(child<QPlainTextEdit>(window, "edNotes")->toPlainText().isEmpty());
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(LedgerWindowTest, QuickAddOfZeroAsksFirstAndIncomeBooksInflow)
{
    TfmMain window(*dm);
    auto *grid = child<TMainGrid>(window, "grTransactions");
    child<QPushButton>(window, "btAddTransaction")->click();
    // With the messenger left at its default answer the question is declined, and no row is added.
    EXPECT_EQ(messenger.messages, QStringList{QStringLiteral("The transaction amount was not set. Continue?")});
    EXPECT_EQ(grid->model()->rowCount(), 0);

    // Switching to inflow reloads the list with income categories; the selection goes back to
    // index 0 and Salary sits at index 1.
    child<QRadioButton>(window, "rbInFlow")->click();
    auto *combo = child<QComboBox>(window, "cbCategory");
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Salary"));
    combo->setCurrentIndex(1);
    child<TCalcEdit>(window, "edAmount")->setValue(Money::fromWhole(100));
    child<QPushButton>(window, "btAddTransaction")->click();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // Income is shown in column 3, the inflow column, as 100.00.
    EXPECT_EQ(column(grid, 3), QStringList{QStringLiteral("100.00")});
    EXPECT_EQ(child<TTotalShape>(window, "ShapeNetIncome")->shapeColor(), 0x68FF66);
}

TEST_F(LedgerWindowTest, EditingIntoAnotherMonthMovesTheCalendarExceptOnTheCategoriesTab)
{
    addStored(QDate(2024, 3, 10), foodId, ttExpense, 500, "a");
    addStored(QDate(2024, 3, 11), foodId, ttExpense, 700, "b");
    TfmMain window(*dm);
    // currentMonth encodes year and month as one number: 2024 times 100 plus 3 gives 202403.
    ASSERT_EQ(window.currentMonth(), 202403);
    auto *grid = child<TMainGrid>(window, "grTransactions");
    // Row 0 is transaction "a", dated 10 March.
    grid->setCurrentIndex(grid->model()->index(0, 0));

    editNextDialog([](TfmTransaction &d) { d.findChild<QDateEdit *>(QStringLiteral("edDate"))->setDate(QDate(2024, 5, 2)); });
    // A saved edit returns 1.
    ASSERT_EQ(window.EditCurrentTransaction(dm->tmTransactions()), 1);
    // The edited date is in May, so the window follows it to 202405.
    EXPECT_EQ(window.currentMonth(), 202405);
    // Only "a" is dated in May, so the grid now lists just that row.
    EXPECT_EQ(column(grid, 2), QStringList{QStringLiteral("a")});
    // The cursor stays on the edited transaction.
    EXPECT_EQ(dm->tmTransactions().current()->tdate, QDate(2024, 5, 2));

    // On the Categories tab the month stays while the summary's transaction moves away.
    window.DateUpdateCallback(QDate(2024, 3, 1));
    window.pcMain()->setCurrentIndex(TfmMain::tabCategories);
    // One transaction is listed for the Categories tab in March.
    ASSERT_EQ(dm->quTransCat().rowCount(), 1);
    editNextDialog([](TfmTransaction &d) { d.findChild<QDateEdit *>(QStringLiteral("edDate"))->setDate(QDate(2024, 6, 2)); });
    ASSERT_EQ(window.EditCurrentTransaction(dm->quTransCat()), 1);
    EXPECT_EQ(window.currentMonth(), 202403);
    // The June date takes the transaction out of the March list, but the month stays 202403
    // because the Categories tab is shown.
    EXPECT_EQ(dm->quTransCat().rowCount(), 0);
}

TEST_F(LedgerWindowTest, SearchThatWouldHideAnEditedRowIsCleared)
{
    addStored(QDate(2024, 3, 10), foodId, ttExpense, 500, "bread");
    addStored(QDate(2024, 3, 11), foodId, ttExpense, 700, "milk");
    TfmMain window(*dm);
    // Key clicks need a visible window with a focused box, so the test waits until the window is
    // exposed.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *search = child<TSearchBox>(window, "edSearchTransactions");
    auto *grid = child<TMainGrid>(window, "grTransactions");
    search->setFocus();
    // The typed text is upper case and the notes are lower case, so the search ignores case here.
    QTest::keyClicks(search, QStringLiteral("BREAD"));
    ASSERT_EQ(column(grid, 2), QStringList{QStringLiteral("bread")});

    // An edit that still matches keeps the search.
    editNextDialog([](TfmTransaction &d) {
        d.findChild<QPlainTextEdit *>(QStringLiteral("edNotes"))->setPlainText(QStringLiteral("bread rolls"));
    });
    ASSERT_EQ(window.EditCurrentTransaction(dm->tmTransactions()), 1);
    EXPECT_EQ(search->text(), QStringLiteral("BREAD"));

    editNextDialog([](TfmTransaction &d) {
        d.findChild<QPlainTextEdit *>(QStringLiteral("edNotes"))->setPlainText(QStringLiteral("cake"));
    });
    ASSERT_EQ(window.EditCurrentTransaction(dm->tmTransactions()), 1);
    // "cake" no longer matches BREAD, so the search is cleared and both March rows are shown
    // again.
    EXPECT_EQ(column(grid, 2), (QStringList{QStringLiteral("cake"), QStringLiteral("milk")}));
    EXPECT_EQ(dm->tmTransactions().current()->notes, QStringLiteral("cake"));
    EXPECT_TRUE(search->SearchText().isEmpty());
}

TEST_F(LedgerWindowTest, DeleteKeyAsksAndDeletesTheCurrentTransaction)
{
    addStored(QDate(2024, 3, 10), foodId, ttExpense, 500, "a");
    addStored(QDate(2024, 3, 11), foodId, ttExpense, 700, "b");
    addStored(QDate(2024, 3, 12), foodId, ttExpense, 900, "c");
    TfmMain window(*dm);
    auto *grid = child<TMainGrid>(window, "grTransactions");
    // Row 1 is "b", the middle transaction.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(messenger.messages.last(), QStringLiteral("Delete selected transaction(s)?"));
    EXPECT_EQ(grid->model()->rowCount(), 3); // answered No

    messenger.answer = MessageAnswer::Yes;
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(column(grid, 2), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    // After "b" is deleted, the cursor moves on to the row that followed it.
    EXPECT_EQ(dm->tmTransactions().current()->notes, QStringLiteral("c")); // the neighbour
    // The remaining expenses add up to 5.00 plus 9.00, which gives 14.00.
    EXPECT_EQ(child<QLabel>(window, "laExpenses")->text(), QStringLiteral("14.00"));
}

TEST_F(LedgerWindowTest, SelectedRowsAreDeletedAllOrNoneWithOneMessage)
{
    addStored(QDate(2024, 3, 10), foodId, ttExpense, 500, "a");
    const int kept = addStored(QDate(2024, 3, 11), foodId, ttExpense, 700, "b");
    addStored(QDate(2024, 3, 12), foodId, ttExpense, 900, "c");
    // The temporary trigger aborts any delete of the "b" row with the text 'kept', so a delete of
    // all three rows fails partway through and must leave "a" and "c" in place too.
    dm->db()->exec(QStringLiteral("CREATE TEMP TRIGGER keep BEFORE DELETE ON transactions WHEN old.tid = %1"
                                  " BEGIN SELECT RAISE(ABORT, 'kept'); END").arg(kept));
    TfmMain window(*dm);
    // The category's transactions on the Categories tab are where several rows can be selected.
    window.pcMain()->setCurrentIndex(TfmMain::tabCategories);
    ASSERT_EQ(dm->quTransCat().rowCount(), 3);
    auto *grid = child<TMainGrid>(window, "grTransCat");
    grid->selectAll();
    messenger.answer = MessageAnswer::Yes;
    QTest::keyClick(grid, Qt::Key_Delete);
    // The message ends with the database's own error text.
    EXPECT_EQ(messenger.messages.last(),
              QStringLiteral("The transactions were not deleted; none of them was changed. kept"));
    EXPECT_EQ(dm->quTransCat().rowCount(), 3);
    // The main grid also still lists all three rows.
    EXPECT_EQ(column(child<TMainGrid>(window, "grTransactions"), 2),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(LedgerWindowTest, EmptyListDeleteAsksNothing)
{
    TfmMain window(*dm);
    // Delete on an empty grid returns before asking anything.
    QTest::keyClick(child<TMainGrid>(window, "grTransactions"), Qt::Key_Delete);
    EXPECT_TRUE(messenger.messages.isEmpty());
}

TEST_F(LedgerWindowTest, SortOrderAndColumnLayoutSurviveARestart)
{
    addStored(QDate(2024, 3, 10), foodId, ttExpense, 500, "a");
    addStored(QDate(2024, 3, 11), foodId, ttExpense, 10000, "b");
    addStored(QDate(2024, 3, 12), foodId, ttExpense, 900, "c");
    {
        TfmMain window(*dm);
        auto *grid = child<TMainGrid>(window, "grTransactions");
        // Sorting column 4 (outflow) descending orders the rows 100.00, 9.00, 5.00, which is b, c,
        // a.
        grid->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder); // a title click
        EXPECT_EQ(column(grid, 2), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
        grid->setColumnWidth(1, 211);
        // Moves logical section 3 to visual position 0.
        grid->horizontalHeader()->moveSection(3, 0);
        // Closing stores the sort and the column layout; the block then destroys this window
        // before the second one is built.
        window.close();
    }
    // The stored sort entry holds the descending direction on the outflow field, as set by the
    // header.
    EXPECT_EQ(dm->Storage().readStringList(QStringLiteral("grTransactions_sort")), QStringList{QStringLiteral("Doutflow")});
    TfmMain window(*dm);
    auto *grid = child<TMainGrid>(window, "grTransactions");
    EXPECT_EQ(column(grid, 2), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), 4);
    EXPECT_EQ(grid->columnWidth(1), 211);
    // Section 3 is back at the first visual position after the restart.
    EXPECT_EQ(grid->horizontalHeader()->logicalIndex(0), 3);
}

TEST_F(LedgerWindowTest, CalendarDayViewListsOneDayAndBack)
{
    addStored(QDate(2024, 3, 10), foodId, ttExpense, 500, "a");
    addStored(QDate(2024, 3, 14), foodId, ttExpense, 700, "b");
    TfmMain window(*dm);
    auto *grid = child<TMainGrid>(window, "grTransactions");
    auto *calendar = child<QCalendarWidget>(window, "mcActivityCalendar");
    // Both rows are in March, so the click only moves the current row to "b".
    Q_EMIT calendar->clicked(QDate(2024, 3, 14)); // same month: only moves the grid
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(dm->tmTransactions().current()->notes, QStringLiteral("b"));
    calendar->setSelectedDate(QDate(2024, 3, 14));
    // Activating the selected day switches to day view, which lists only 14 March.
    Q_EMIT calendar->activated(QDate(2024, 3, 14));
    EXPECT_TRUE(window.doubleClickDay());
    EXPECT_EQ(column(grid, 2), QStringList{QStringLiteral("b")});
    // 14 March is one day before the pinned today, so the caption reads Yesterday.
    EXPECT_EQ(child<QLabel>(window, "laDailyTotalLabel")->text(), QStringLiteral(" Yesterday: "));
    // In day view, a click on another day changes the day that is listed.
    Q_EMIT calendar->clicked(QDate(2024, 3, 10)); // another day while in day view
    EXPECT_EQ(column(grid, 2), QStringList{QStringLiteral("a")});
    // Activating a day again leaves day view, and the whole month is shown.
    Q_EMIT calendar->activated(QDate(2024, 3, 10));
    EXPECT_FALSE(window.doubleClickDay());
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

// The editor: kinds switch the category list and restore each list's last choice; the record
// handed back books the amount by kind.
TEST_F(LedgerWindowTest, TransactionEditorKindsAndResult)
{
    TTransaction refund;
    refund.Date = QDate(2024, 3, 3);
    refund.TransactionType = ttRefund;
    refund.Category = foodId;
    refund.AmountIn = Money::fromCents(1250);
    TfmTransaction dialog(*dm);
    // A refund loads with the refund kind checked and its AmountIn in the amount box.
    dialog.Load(refund);
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("cbCategory"));
    EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("rbRefund"))->isChecked());
    EXPECT_EQ(combo->currentText(), QStringLiteral("Food"));
    EXPECT_EQ(dialog.findChild<TCalcEdit *>(QStringLiteral("edAmount"))->value(), Money::fromCents(1250));

    dialog.findChild<QRadioButton *>(QStringLiteral("rbInFlow"))->click();
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Salary"));
    combo->setCurrentIndex(1);
    // Result books the amount by the checked kind: inflow moves the 12.50 into AmountIn and leaves
    // AmountOut empty.
    TTransaction income = dialog.Result();
    EXPECT_EQ(income.TransactionType, ttIncome);
    EXPECT_EQ(income.Category, salaryId);
    EXPECT_EQ(income.AmountIn, Money::fromCents(1250));
    EXPECT_EQ(income.AmountOut, Money());

    // Back to expense: the expense list's earlier choice returns.
    dialog.findChild<QRadioButton *>(QStringLiteral("rbOutFlow"))->click();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Food"));
    // The typed "-5" is kept as a negative outflow; Result does not flip its sign.
    dialog.findChild<TCalcEdit *>(QStringLiteral("edAmount"))->setText(QStringLiteral("-5"));
    TTransaction expense = dialog.Result();
    EXPECT_EQ(expense.AmountOut, Money::fromWhole(-5));
    EXPECT_EQ(expense.AmountIn, Money());
}

TEST_F(LedgerWindowTest, TransactionEditorOnADeletedCategoryShowsNoneAndStoresUnknown)
{
    TTransaction t;
    t.Date = QDate(2024, 3, 3);
    t.TransactionType = ttExpense;
    // No category has id 999.
    t.Category = 999;
    t.AmountOut = Money::fromWhole(3);
    TfmTransaction dialog(*dm);
    dialog.Load(t);
    // Since no list entry matches, nothing is selected, and Result stores category 0.
    EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("cbCategory"))->currentIndex(), -1);
    EXPECT_EQ(dialog.Result().Category, 0);
    // A zero amount is saved only after a Yes.
    dialog.findChild<TCalcEdit *>(QStringLiteral("edAmount"))->setValue(Money());
    // The default answer declines the question, so ConfirmSave is false; after Yes it is true.
    EXPECT_FALSE(dialog.ConfirmSave());
    messenger.answer = MessageAnswer::Yes;
    EXPECT_TRUE(dialog.ConfirmSave());
}
