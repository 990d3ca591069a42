// The category editor, deleting a category through the replacement dialog, and the window's
// category commands over a real budget file.

#include "ledger/period_queries.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/next_dialog.h"
#include "support/test_home.h"
#include "ui/dialogs/form_category.h"
#include "ui/dialogs/form_delete_category.h"
#include "ui/main/main_window.h"
#include "model/clock.h"
#include "store/database.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class CategoryEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTodayOverride(QDate(2024, 3, 15));
        file = home.path() + QStringLiteral("/categories.tlwf");
        CreateTestBudgetFile(file);
        dm = OpenTestDataModule(file, nullptr, &messenger);
        foodId = addCategory("Food", ctExpenseCategory);
        fuelId = addCategory("Fuel", ctExpenseCategory);
        dm->LoadCategories();
    }
    void TearDown() override { SetTodayOverride({}); }

    int addCategory(const char *name, int type)
    {
        TCategory c;
        c.Name = QString::fromLatin1(name);
        c.CategoryType = type;
        return dm->AddCategory(c, true);
    }

    int addFoodExpense()
    {
        TTransaction t;
        t.Date = QDate(2024, 3, 2);
        t.TransactionType = ttExpense;
        t.Category = foodId;
        t.AmountOut = Money::fromWhole(20);
        return dm->AddTransactionToDB(t);
    }

    TestHome home;
    QString file;
    RecordingMessenger messenger;
    std::unique_ptr<Tdm> dm;
    int foodId = 0;
    int fuelId = 0;
};

} // namespace

TEST_F(CategoryEditorTest, NameChecksOnSave)
{
    const struct {
        const char *what;
        bool isNew;
        int editedId;       // the category being edited (0 for a new one)
        const char *typed;  // the name typed
        const char *message; // the refusal shown, or null when the editor closes
        const char *stored;  // the name handed back
    } cases[] = {
        {"blanks only are empty", true, 0, "   ", "Category name should not be empty.", nullptr},
        {"a new name in another case is taken", true, 0, "FOOD", "Category \"FOOD\" already exists.", nullptr},
        {"renaming onto another category", false, 2, "food", "Category \"food\" already exists.", nullptr},
        {"a change of case only is a rename", false, 1, "food", nullptr, "food"},
        {"saving unchanged", false, 1, "Food", nullptr, "Food"},
        {"trailing blanks go, leading stay", true, 0, "  Rent  ", nullptr, "  Rent"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messenger.messages.clear();
        const int id = c.editedId == 1 ? foodId : c.editedId == 2 ? fuelId : 0;
        TCategory category = id ? *dm->GetCategoryById(0, id) : TCategory{};
        TfmCategory dialog(&messenger);
        dialog.Load(category, *dm->GetCategoryList(0), dm->CategoryGroups(), c.isNew);
        ChildNamed<QLineEdit>(dialog, "edName")->setText(QString::fromLatin1(c.typed));
        dialog.TrySave(QDialog::Accepted);
        if (c.message) {
            EXPECT_EQ(messenger.messages, QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            continue;
        }
        EXPECT_TRUE(messenger.messages.isEmpty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Result().Name, QString::fromLatin1(c.stored));
        EXPECT_EQ(dialog.Result().Id, id);
    }
}

TEST_F(CategoryEditorTest, ColourTypeAndGroupOfTheResult)
{
    TCategory category;
    category.CategoryType = ctIncomeCategory;
    TfmCategory dialog(&messenger);
    // No group is in use yet: the hint shows in the empty box and is never a group.
    dialog.Load(category, *dm->GetCategoryList(0), {}, true);
    auto *group = ChildNamed<QComboBox>(dialog, "edGroupName");
    EXPECT_EQ(group->count(), 0);
    EXPECT_EQ(group->lineEdit()->placeholderText(), QStringLiteral("Just type new group name"));
    EXPECT_TRUE(ChildNamed<QRadioButton>(dialog, "rbInFlow")->isChecked());
    ChildNamed<QLineEdit>(dialog, "edName")->setText(QStringLiteral("Salary"));
    // Ticking the colour with nothing chosen in the palette takes its last square, white.
    ChildNamed<QCheckBox>(dialog, "ckColor")->click();
    dialog.TrySave(TfmCategory::SaveAndAddMore);
    EXPECT_EQ(dialog.result(), TfmCategory::SaveAndAddMore);
    TCategory result = dialog.Result();
    EXPECT_EQ(result.BackColor, CategoryPaletteColor(CategoryPaletteSize - 1));
    EXPECT_EQ(result.BackColor, 0x04FFFFFF);
    EXPECT_EQ(result.Color, colors::clWindowText);
    EXPECT_EQ(result.GroupName, QString());
    EXPECT_EQ(result.CategoryType, ctIncomeCategory);

    // A palette colour opens with its square chosen; a group is trimmed.
    TfmCategory again(&messenger);
    result.GroupName = QStringLiteral("Work");
    again.Load(result, *dm->GetCategoryList(0), {QStringLiteral("Work")}, false);
    EXPECT_TRUE(ChildNamed<QWidget>(again, "btSaveAndAddAnother")->isHidden());
    group = ChildNamed<QComboBox>(again, "edGroupName");
    group->setEditText(QStringLiteral("  Side jobs "));
    ChildNamed<QCheckBox>(again, "ckColor")->click(); // unticked: no colour
    again.TrySave(QDialog::Accepted);
    EXPECT_EQ(again.Result().GroupName, QStringLiteral("Side jobs"));
    EXPECT_EQ(again.Result().BackColor, colors::clWindow);
}

// "Add new..." in the sidebar box: Save & Add more stores one and opens the editor again; Close
// there answers the first one, which the box then selects.
TEST_F(CategoryEditorTest, SidebarAddNewWithSaveAndAddMore)
{
    TfmMain window(*dm);
    auto *combo = ChildNamed<QComboBox>(window, "cbCategory");
    AnswerNextDialog<TfmCategory>([](TfmCategory &first) {
        EXPECT_EQ(first.windowTitle(), QStringLiteral("Add a new category"));
        ChildNamed<QLineEdit>(first, "edName")->setText(QStringLiteral("Books"));
        AnswerNextDialog<TfmCategory>([](TfmCategory &second) {
            EXPECT_TRUE(ChildNamed<QLineEdit>(second, "edName")->text().isEmpty());
            ChildNamed<QPushButton>(second, "btCancel")->click();
        });
        ChildNamed<QPushButton>(first, "btSaveAndAddAnother")->click();
    });
    combo->setCurrentIndex(combo->count() - 1);
    Q_EMIT combo->activated(combo->count() - 1);

    ASSERT_EQ(combo->count(), 5); // Unknown, Books, Food, Fuel, Add new...
    EXPECT_EQ(combo->currentText(), QStringLiteral("Books"));
    EXPECT_TRUE(dm->CheckCategoryNameExists(QStringLiteral("Books")));
}

// A category in use goes through the replacement dialog: its transactions and recurring items
// move, it is deleted, and the replacement becomes the current category row.
TEST_F(CategoryEditorTest, DeletingAUsedCategoryMovesItsRowsToTheReplacement)
{
    const int tid = addFoodExpense();
    TSchedule s;
    s.Date = QDate(2024, 4, 1);
    s.ScheduleType = 4;
    s.TransactionType = ttExpense;
    s.Category = foodId;
    s.AmountOut = Money::fromWhole(5);
    const int atid = dm->AddScheduleToDB(s);

    TfmMain window(*dm);
    window.pcMain()->setCurrentIndex(TfmMain::tabCategories);
    AnswerNextDialog<TfmReplaceDeletingCategory>([this](TfmReplaceDeletingCategory &dialog) {
        EXPECT_EQ(ChildNamed<QLabel>(dialog, "laCategoryToBeDeleted")->text(), QStringLiteral("Food"));
        auto *list = ChildNamed<QComboBox>(dialog, "cbCategory");
        auto *ok = ChildNamed<QPushButton>(dialog, "btOk");
        EXPECT_EQ(list->currentText(), QStringLiteral("Unknown"));
        EXPECT_TRUE(ok->isEnabled());
        const auto choose = [list](const QString &name) {
            list->setCurrentIndex(list->findText(name));
            Q_EMIT list->activated(list->currentIndex());
        };
        choose(QStringLiteral("Food")); // itself: no replacement
        EXPECT_FALSE(ok->isEnabled());
        choose(QStringLiteral("Fuel"));
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    window.DeleteCategoryById(foodId);

    EXPECT_EQ(dm->GetCategoryById(0, foodId), nullptr);
    TTransaction moved;
    ASSERT_TRUE(dm->GetTransactionData(tid, moved));
    EXPECT_EQ(moved.Category, fuelId);
    EXPECT_EQ(dm->GetSchedule(atid)->Category, fuelId);
    ASSERT_NE(dm->quCategories().current(), nullptr);
    EXPECT_EQ(dm->quCategories().current()->catid, fuelId);
    EXPECT_TRUE(messenger.messages.isEmpty()); // the plain question is never asked

    // Cancelling the replacement cancels the deletion.
    AnswerNextDialog<TfmReplaceDeletingCategory>(
        [](TfmReplaceDeletingCategory &dialog) { ChildNamed<QPushButton>(dialog, "btCancel")->click(); });
    window.DeleteCategoryById(fuelId);
    EXPECT_NE(dm->GetCategoryById(0, fuelId), nullptr);
}

// Moving the rows and deleting the category are one change: when the deletion fails, the rows
// have not moved either.
TEST_F(CategoryEditorTest, AFailedReplacementMovesNothing)
{
    const int tid = addFoodExpense();
    dm->db()->exec(QStringLiteral("CREATE TEMP TRIGGER keep BEFORE DELETE ON categories BEGIN SELECT RAISE(ABORT, 'kept'); END"));

    TfmMain window(*dm);
    AnswerNextDialog<TfmReplaceDeletingCategory>([](TfmReplaceDeletingCategory &dialog) {
        auto *list = ChildNamed<QComboBox>(dialog, "cbCategory");
        list->setCurrentIndex(list->findText(QStringLiteral("Fuel")));
        Q_EMIT list->activated(list->currentIndex());
        ChildNamed<QPushButton>(dialog, "btOk")->click();
    });
    window.DeleteCategoryById(foodId);

    EXPECT_NE(dm->GetCategoryById(0, foodId), nullptr);
    TTransaction kept;
    ASSERT_TRUE(dm->GetTransactionData(tid, kept));
    EXPECT_EQ(kept.Category, foodId);
    EXPECT_EQ(messenger.messages, QStringList{QStringLiteral("The category \"Food\" was not deleted; its transactions and "
                                                             "recurring items were left as they were.")});
}

TEST_F(CategoryEditorTest, DeletingAnUnusedCategoryAsksFirst)
{
    TfmMain window(*dm);
    auto *sidebar = ChildNamed<QComboBox>(window, "cbCategory");
    sidebar->setCurrentIndex(sidebar->findText(QStringLiteral("Fuel")));
    messenger.answer = MessageAnswer::No;
    window.DeleteCategoryById(fuelId);
    EXPECT_EQ(messenger.messages, QStringList{QStringLiteral("Delete \"Fuel\" category?")});
    EXPECT_NE(dm->GetCategoryById(0, fuelId), nullptr);
    messenger.answer = MessageAnswer::Yes;
    window.DeleteCategoryById(fuelId);
    EXPECT_EQ(dm->GetCategoryById(0, fuelId), nullptr);
    // The sidebar box follows, and goes to "Unknown" rather than to Fuel's neighbour.
    EXPECT_EQ(sidebar->findText(QStringLiteral("Fuel")), -1);
    EXPECT_EQ(sidebar->currentText(), QStringLiteral("Unknown"));
}

TEST_F(CategoryEditorTest, EditingAMissingCategoryIsReported)
{
    TfmMain window(*dm);
    window.EditCategoryById(999);
    EXPECT_EQ(messenger.messages,
              QStringList{QStringLiteral("This category does not exist. Try to set existing category for transactions below")});
}
