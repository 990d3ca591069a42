// The initial category setup: the window's list, what it adds, and its first offer on a file
// without categories.

#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/next_dialog.h"
#include "support/test_home.h"
#include "ui/dialogs/form_initialsetup.h"
#include "ui/main/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class InitialSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = home.path() + QStringLiteral("/setup.tlwf");
        CreateTestBudgetFile(file);
        dm = OpenTestDataModule(file, nullptr, &messenger);
    }
    QStringList categoryNames() const
    {
        QStringList names;
        for (const TCategory *c : *dm->GetCategoryList(0))
            names << c->Name;
        return names;
    }

    TestHome home;
    QString file;
    RecordingMessenger messenger;
    std::unique_ptr<Tdm> dm;
};

} // namespace

TEST_F(InitialSetupTest, OffersOnlyTheMissingDefaultsAndAddsTheChecked)
{
    TCategory own;
    own.Name = QStringLiteral(" groceries ");
    dm->AddCategory(own, true);
    const auto check = [this](const QString &name) { return dm->CheckCategoryNameExists(name); };
    const auto add = [this](TCategory &c) { return dm->AddCategoryInitial(c); };

    TfmInitialSetup dialog;
    ASSERT_EQ(dialog.Fill(check), 35); // every default but Groceries
    auto *list = ChildNamed<QTreeWidget>(dialog, "lvCategories");
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Bank Charges"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Financials"));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Expense"));
    EXPECT_EQ(list->topLevelItem(34)->text(0), QStringLiteral("Car Gas"));
    // Unticking "Select All" unticks every entry; nothing is added then.
    ChildNamed<QCheckBox>(dialog, "ckSelectAll")->click();
    EXPECT_FALSE(dialog.AddChecked(add));
    ChildNamed<QCheckBox>(dialog, "ckSelectAll")->click();
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked); // Car Finance
    EXPECT_TRUE(dialog.AddChecked(add));
    dm->LoadCategories();
    EXPECT_EQ(categoryNames().size(), 35);
    EXPECT_FALSE(categoryNames().contains(QStringLiteral("Car Finance")));

    // Through the data module: only Car Finance is left to offer.
    TfmInitialSetup again;
    EXPECT_EQ(again.Fill(check), 1);
    EXPECT_EQ(again.offered().front().Name, QStringLiteral("Car Finance"));
    EXPECT_EQ(again.offered().front().GroupName, QStringLiteral("Financials"));
    DialogCategorySetup setup(&messenger, nullptr);
    AnswerNextDialog<TfmInitialSetup>(
        [](TfmInitialSetup &d) { ChildNamed<QPushButton>(d, "btAddSelected")->click(); });
    EXPECT_TRUE(dm->CategoriesInitialSetup(setup));
    EXPECT_EQ(categoryNames().size(), 36);
    // With every default present the window does not open; the message says so.
    EXPECT_FALSE(dm->CategoriesInitialSetup(setup));
    EXPECT_EQ(messenger.messages, QStringList{QStringLiteral("All default categories are already added")});
}

// The first activation on a file without categories opens the setup; what it adds reaches the
// sidebar's category box.
TEST_F(InitialSetupTest, FirstActivationOnAnEmptyFileOffersTheSetup)
{
    TfmMain window(*dm);
    AnswerNextDialog<TfmInitialSetup>([](TfmInitialSetup &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Initial Setup for Categories"));
        EXPECT_EQ(ChildNamed<QTreeWidget>(d, "lvCategories")->topLevelItemCount(), 36);
        ChildNamed<QPushButton>(d, "btAddSelected")->click();
    });
    window.FormActivate();
    EXPECT_EQ(categoryNames().size(), 36);
    // Unknown, the 36 defaults, Add new...
    EXPECT_EQ(ChildNamed<QComboBox>(window, "cbCategory")->count(), 38);
}
