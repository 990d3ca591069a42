// One category list for every picker: a category made through any "Add new..." shows in the
// sidebar at once, and the sidebar books the category chosen there by id, whichever tab is
// current and whatever the refresh after adding moves in the grids.

#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/grid_click.h"
#include "support/next_dialog.h"
#include "support/test_home.h"
#include "ui/dialogs/form_approve_transactions.h"
#include "ui/dialogs/form_category.h"
#include "ui/dialogs/form_delete_category.h"
#include "ui/dialogs/form_import_transactions.h"
#include "ui/dialogs/import_list_model.h"
#include "ui/dialogs/schedule.h"
#include "ui/dialogs/transaction.h"
#include "ui/main/calc_edit.h"
#include "ui/main/grid_view.h"
#include "ui/main/main_window.h"
#include "model/clock.h"
#include "store/database.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Each value is one place in the window that offers "Add new..." for a category. The parameterized
// test crosses all six with three names, so every source is tried with a name that sorts before,
// between and after the existing expense categories.
enum class Source { Sidebar, TransactionEditor, RecurringEditor, ApprovalEditor, ImportWindow, Replacement };

// Gives the first part of each generated test name, and the instantiation appends the NewName
// place. For example, Source::Replacement with "After" becomes "ReplacementAfter".
const char *sourceName(Source s)
{
    switch (s) {
    case Source::Sidebar:
        return "Sidebar";
    case Source::TransactionEditor:
        return "TransactionEditor";
    case Source::RecurringEditor:
        return "RecurringEditor";
    case Source::ApprovalEditor:
        return "ApprovalEditor";
    case Source::ImportWindow:
        return "ImportWindow";
    case Source::Replacement:
        return "Replacement";
    }
    return "";
}

// The existing expense categories are Fuel and Rent: the new name sorts before, between or after.
struct NewName {
    // Used only as the suffix of the generated test name: "Before", "Between" or "After".
    const char *place;
    const char *name;
};

// The code assumes the last entry of the box is "Add new...". activated is emitted by hand because
// Qt raises it only for user interaction, not for setCurrentIndex. A failed ASSERT here returns
// only from this helper.
void chooseAddNew(QComboBox *box)
{
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(box->count() - 1);
    Q_EMIT box->activated(box->count() - 1);
}

void chooseByName(QComboBox *box, const QString &name)
{
    // A missing name fails the test here instead of selecting row -1 and booking into the wrong
    // category.
    const int row = box->findText(name);
    ASSERT_GE(row, 0) << qPrintable(name);
    box->setCurrentIndex(row);
    Q_EMIT box->activated(row);
}

// The category editor the next "Add new..." opens: a new expense category of that name, saved.
void saveNextNewCategory(const QString &name)
{
    // The answer must be registered before the action that opens the modal editor, because the
    // callback runs only once that editor is shown.
    AnswerNextDialog<TfmCategory>([name](TfmCategory &editor) {
        ChildNamed<QLineEdit>(editor, "edName")->setText(name);
        ChildNamed<QPushButton>(editor, "btOk")->click();
    });
}

// An editor's "Add new..." selects the new category in that editor; the editor is then closed.
void addThroughEditorAndCancel(QDialog &editor, const QString &name)
{
    auto *box = ChildNamed<QComboBox>(editor, "cbCategory");
    // The answer is set up before choosing "Add new...", which opens the category editor modally
    // over this editor.
    saveNextNewCategory(name);
    chooseAddNew(box);
    EXPECT_EQ(box->currentText(), name);
    // Rejecting drops the transaction or recurring item under edit, so only the new category stays
    // stored.
    editor.reject();
}

class CategoryListsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Today is pinned to 2024-03-15 so due dates and period views do not depend on the real
        // clock.
        SetTodayOverride(QDate(2024, 3, 15));
        file = home.path() + QStringLiteral("/lists.tlwf");
        CreateTestBudgetFile(file);
        dm = OpenTestDataModule(file, nullptr, &messenger);
        fuelId = addCategory("Fuel", ctExpenseCategory);
        rentId = addCategory("Rent", ctExpenseCategory);
        addCategory("Salary", ctIncomeCategory);
        TTransaction rent;
        rent.Date = QDate(2024, 3, 1);
        rent.TransactionType = ttExpense;
        rent.Category = rentId;
        rent.AmountOut = Money::fromWhole(900);
        // Rent is given one expense so that it is in use. Deleting it in the Replacement source
        // then goes through the replacement dialog, which has its own "Add new...".
        dm->AddTransactionToDB(rent);
    }
    // Clears the override so later tests see the real date again.
    void TearDown() override { SetTodayOverride({}); }

    int addCategory(const char *name, int type)
    {
        TCategory c;
        c.Name = QString::fromLatin1(name);
        c.CategoryType = type;
        return dm->AddCategory(c, true);
    }

    int idOf(const QString &name) const
    {
        // This is an exact, case-sensitive match over the period-0 category list. The -1 for no
        // match is caught by the ASSERT_GT in the test.
        for (const TCategory *c : *dm->GetCategoryList(0))
            if (c->Name == name)
                return c->Id;
        return -1;
    }

    // The category of the transaction the sidebar stored last.
    int bookThroughSidebar(TfmMain &window, int64_t cents)
    {
        // Each call uses different cents so every stored row can be told apart.
        window.findChild<TCalcEdit *>(QStringLiteral("edAmount"))->setValue(Money::fromCents(cents));
        window.findChild<QPushButton *>(QStringLiteral("btAddTransaction"))->click();
        // Takes the newest row by highest tid, assuming tids grow as rows are added.
        return dm->GetOne(QStringLiteral("SELECT catid FROM transactions ORDER BY tid DESC LIMIT 1")).toInt();
    }

    void addThroughSource(TfmMain &window, Source source, const QString &name)
    {
        // Each case registers the answer for the dialog its action opens, then performs the
        // action. The end state is the new category stored and every opened dialog closed without
        // keeping anything else.
        switch (source) {
        case Source::Sidebar:
            saveNextNewCategory(name);
            chooseAddNew(window.findChild<QComboBox *>(QStringLiteral("cbCategory")));
            return;
        case Source::TransactionEditor:
            AnswerNextDialog<TfmTransaction>([name](TfmTransaction &editor) { addThroughEditorAndCancel(editor, name); });
            window.sbAddNewTransactionClick();
            return;
        case Source::RecurringEditor:
            AnswerNextDialog<TfmSchedule>([name](TfmSchedule &editor) { addThroughEditorAndCancel(editor, name); });
            window.EditSchedule(true);
            return;
        case Source::ApprovalEditor:
            // The start-up approval of a due item; its occurrence opens the transaction editor.
            AnswerNextDialog<TfmApproveTransactions>([name](TfmApproveTransactions &approval) {
                auto *list = ChildNamed<QTreeWidget>(approval, "lvApprove");
                ASSERT_EQ(list->topLevelItemCount(), 1);
                // The nested answer is registered before the double click, because the click opens
                // the transaction editor modally inside the approval dialog.
                AnswerNextDialog<TfmTransaction>(
                    [name](TfmTransaction &editor) { addThroughEditorAndCancel(editor, name); });
                Q_EMIT list->itemDoubleClicked(list->topLevelItem(0), 0);
                approval.reject();
            });
            // FormActivate is what raises the approval of the due item. The test therefore skips
            // its own FormActivate call for this source.
            window.FormActivate();
            return;
        case Source::ImportWindow:
            AnswerNextDialog<TfmImportTransactions>([this, name](TfmImportTransactions &import) {
                // The import list fills after the window opens, so the code waits for a first row.
                // qWaitFor returns false if none appears within its timeout.
                ASSERT_TRUE(QTest::qWaitFor([&import] { return import.listModel()->rowCount() > 0; }));
                auto *list = ChildNamed<QTableView>(import, "lvImport");
                // Row 0 is made current so the menu's "Add new" applies its category to that row,
                // which the check at 448 reads back.
                list->setCurrentIndex(list->model()->index(0, 0));
                QAction *addNew = import.BuildCategoryMenu()->findChild<QAction *>(QStringLiteral("mnAddNewCategory"));
                ASSERT_NE(addNew, nullptr);
                saveNextNewCategory(name);
                addNew->trigger();
                EXPECT_EQ(import.listModel()->index(0, ImportListModel::colCategory).data().toString(), name);
                // The menu built afterwards offers it as well.
                QStringList offered;
                for (const QAction *a : import.BuildCategoryMenu()->actions())
                    offered << a->text();
                EXPECT_TRUE(offered.contains(name));
                ChildNamed<QPushButton>(import, "btCancel")->click();
            });
            // TALLOWEN_TEST_DATA is joined to the file path by string-literal concatenation at
            // compile time.
            window.ImportStatement(QStringLiteral(TALLOWEN_TEST_DATA "/import/bank.qif"));
            return;
        case Source::Replacement:
            AnswerNextDialog<TfmReplaceDeletingCategory>([name](TfmReplaceDeletingCategory &dialog) {
                auto *box = ChildNamed<QComboBox>(dialog, "cbCategory");
                saveNextNewCategory(name);
                chooseAddNew(box);
                EXPECT_EQ(box->currentText(), name);
                // Choosing a real category other than Rent enables OK. The dialog is still
                // rejected, so Rent and its transaction stay.
                EXPECT_TRUE(ChildNamed<QPushButton>(dialog, "btOk")->isEnabled());
                dialog.reject();
            });
            window.DeleteCategoryById(rentId);
            return;
        }
    }

    TestHome home;
    QString file;
    RecordingMessenger messenger;
    std::unique_ptr<Tdm> dm;
    // Filled in SetUp. Later checks compare the sidebar's bookings against these ids.
    int fuelId = 0;
    int rentId = 0;
};

// The parameter pairs a source with a new name, giving the 6 × 3 cases listed below.
class CategoryListsTest : public CategoryListsFixture,
                          public ::testing::WithParamInterface<std::tuple<Source, NewName>>
{
};

QStringList texts(const QMenu *menu)
{
    QStringList result;
    // Separators appear as "-" so a whole menu can be compared to one QStringList.
    for (const QAction *a : menu->actions())
        result << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return result;
}

QAction *item(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    // Records a non-fatal failure naming the missing item and returns nullptr.
    ADD_FAILURE() << "no item " << qPrintable(text);
    return nullptr;
}

} // namespace

// "Change Category To..." and "Set Category" offer the list of the row's type and move the row to
// the category chosen by its name.
TEST_F(CategoryListsFixture, CategoryMenusMoveRowsToTheChosenCategory)
{
    TTransaction fuel;
    fuel.Date = QDate(2024, 3, 10);
    fuel.TransactionType = ttExpense;
    fuel.Category = fuelId;
    fuel.AmountOut = Money::fromWhole(60);
    // A Fuel expense gives the transactions grid a row whose category can be changed.
    const int tid = dm->AddTransactionToDB(fuel);
    TfmMain window(*dm);
    window.FormActivate();
    auto *transactions = window.findChild<TMainGrid *>(QStringLiteral("grTransactions"));
    // Making this row current in the model lets the context menu act on it.
    ASSERT_TRUE(dm->tmTransactions().locate([tid](const TransactionRow &r) { return r.tid == tid; }));
    // Emitting the signal builds the menu without a real right-click.
    Q_EMIT transactions->customContextMenuRequested(QPoint(1, 1));
    auto *changeTo = window.findChild<QMenu *>(QStringLiteral("mnChangeCategoryTo"));
    // Only expense categories are offered, so the income category Salary is absent. A separator
    // and "Add New Category" follow.
    EXPECT_EQ(texts(changeTo), (QStringList{QStringLiteral("Fuel"), QStringLiteral("Rent"), QStringLiteral("-"),
                                            QStringLiteral("Add New Category")}));
    item(changeTo, QStringLiteral("Rent"))->trigger();
    window.findChild<QMenu *>(QStringLiteral("pmTransCategory"))->close();
    TTransaction moved;
    ASSERT_TRUE(dm->GetTransactionData(tid, moved));
    EXPECT_EQ(moved.Category, rentId);

    // Both Rent rows are listed under Rent; "Set Category" leaves Rent itself out.
    window.pcMain()->setCurrentIndex(TfmMain::tabCategories);
    ASSERT_TRUE(dm->quCategories().locate([this](const CategorySummaryRow &r) { return r.catid == rentId; }));
    // Marking everything dirty refreshes quTransCat for the current category, Rent. Rent now has
    // its original row plus the moved Fuel row, so 2.
    window.MarkDirty(TfmMain::dfAll);
    ASSERT_EQ(dm->quTransCat().rowCount(), 2);
    auto *setCategory = window.findChild<QMenu *>(QStringLiteral("pmSetCategory"));
    // aboutToShow is what fills the menu, and Rent is left out because it is the current category.
    Q_EMIT setCategory->aboutToShow();
    EXPECT_EQ(texts(setCategory), (QStringList{QStringLiteral("Fuel"), QStringLiteral("-"),
                                               QStringLiteral("Add New Category")}));
    item(setCategory, QStringLiteral("Fuel"))->trigger();
    // Only one of the two Rent rows moves, leaving one row in each category.
    EXPECT_EQ(dm->GetOne(QStringLiteral("SELECT count(*) FROM transactions WHERE catid = ?"), {fuelId}).toInt(), 1);
    EXPECT_EQ(dm->GetOne(QStringLiteral("SELECT count(*) FROM transactions WHERE catid = ?"), {rentId}).toInt(), 1);
}

TEST_P(CategoryListsTest, ANewCategoryFromEveryAddNewIsBookedByTheSidebar)
{
    const auto [source, newName] = GetParam();
    const QString name = QString::fromLatin1(newName.name);
    // A monthly item dated 2024-03-01, before the pinned today, is due at start-up. This makes the
    // approval dialog appear.
    if (source == Source::ApprovalEditor) {
        TSchedule due;
        due.Date = QDate(2024, 3, 1);
        due.ScheduleType = skMonthly;
        due.TransactionType = ttExpense;
        due.Category = fuelId;
        due.AmountOut = Money::fromWhole(40);
        ASSERT_GT(dm->AddScheduleToDB(due), 0);
    }
    TfmMain window(*dm);
    auto *box = window.findChild<QComboBox *>(QStringLiteral("cbCategory"));
    if (source != Source::ApprovalEditor)
        window.FormActivate();
    addThroughSource(window, source, name);
    const int newId = idOf(name);
    ASSERT_GT(newId, 0);
    // Rent surviving also shows the replacement dialog was cancelled, not confirmed.
    EXPECT_EQ(dm->GetCategoryById(0, rentId) != nullptr, true); // every dialog was cancelled

    // The grid clicks and focus changes below need a shown, active window.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Transactions tab: the name chosen is the category stored.
    chooseByName(box, name);
    EXPECT_EQ(bookThroughSidebar(window, 100), newId);
    chooseByName(box, QStringLiteral("Rent"));
    EXPECT_EQ(bookThroughSidebar(window, 200), rentId);

    // Categories tab with a row selected: the box follows the user's click, then keeps the
    // category chosen after it through every "Add Transaction".
    window.pcMain()->setCurrentIndex(TfmMain::tabCategories);
    auto *grid = window.findChild<TMainGrid *>(QStringLiteral("grCategories"));
    // Clicking a category row moves the sidebar box to that category. The second click proves the
    // box follows each click rather than only the first.
    ClickGridRow(grid, newId);
    EXPECT_EQ(box->currentText(), name);
    ClickGridRow(grid, fuelId);
    EXPECT_EQ(box->currentText(), QStringLiteral("Fuel"));
    chooseByName(box, name);
    // The box must keep the chosen name after each booking, even though the refresh after adding
    // can move rows in the grids.
    EXPECT_EQ(bookThroughSidebar(window, 300), newId);
    EXPECT_EQ(box->currentText(), name);
    EXPECT_EQ(bookThroughSidebar(window, 400), newId);
    chooseByName(box, QStringLiteral("Rent"));
    EXPECT_EQ(bookThroughSidebar(window, 500), rentId);
}

// 6 sources × 3 names give 18 tests, named like "SidebarBefore" or "ImportWindowBetween".
INSTANTIATE_TEST_SUITE_P(
    EveryAddNew, CategoryListsTest,
    ::testing::Combine(::testing::Values(Source::Sidebar, Source::TransactionEditor, Source::RecurringEditor,
                                         Source::ApprovalEditor, Source::ImportWindow, Source::Replacement),
                       ::testing::Values(NewName{"Before", "Books"}, NewName{"Between", "Groceries"},
                                         NewName{"After", "Zoo"})),
    [](const ::testing::TestParamInfo<std::tuple<Source, NewName>> &info) {
        return std::string(sourceName(std::get<0>(info.param))) + std::get<1>(info.param).place;
    });

// The sidebar's notes box holds what the store keeps, also when more is pasted; the editors
// keep their own limit.
TEST(SidebarNotes, HoldAtMostTwoHundredCharactersAlsoWhenPasted)
{
    TestHome home;
    Tdm dm(Tdm::Options{});
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    TfmMain window(dm);
    auto *notes = window.findChild<QPlainTextEdit *>(QStringLiteral("edNotes"));
    // 500 characters are pasted to exceed the 200-character limit.
    QApplication::clipboard()->setText(QString(500, u'x'));
    notes->setFocus();
    notes->paste();
    EXPECT_EQ(notes->toPlainText(), QString(200, u'x'));
    // Typing in the middle of a full box drops what was typed, not the end.
    QTextCursor cursor = notes->textCursor();
    // Position 10 is inside a box that is already full. The check then shows the three typed
    // characters are dropped and the text is unchanged.
    cursor.setPosition(10);
    notes->setTextCursor(cursor);
    notes->insertPlainText(QStringLiteral("abc"));
    EXPECT_EQ(notes->toPlainText(), QString(200, u'x'));

    TfmTransaction editor(dm);
    auto *editorNotes = editor.findChild<QPlainTextEdit *>(QStringLiteral("edNotes"));
    editorNotes->setPlainText(QString(300, u'y'));
    // The transaction editor's own notes box keeps 198 of 300 characters.
    EXPECT_EQ(editorNotes->toPlainText().size(), 198);
}
