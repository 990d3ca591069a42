// The category list models every box and menu shows: they follow the store row by row, so a
// view's current entry stays on its category while others come, go or are renamed.

#include "ledger_fixture.h"

#include "ledger/category_list_model.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>

namespace {

// Test fixture whose two helpers let a test compare what a list model shows with what the store
// holds for one category type.
class CategoryListModelTest : public LedgerFixture
{
protected:
    // Reads each row through the default role, so the result includes the pseudo entries a view
    // would show ("Unknown" first, "Add new..." last).
    QStringList rows(const CategoryListModel &model) const
    {
        QStringList names;
        for (int r = 0; r < model.rowCount(); ++r)
            names << model.index(r).data().toString();
        return names;
    }
    // The store's own list for a type, in store order; when it equals rows() of a model, that
    // model follows the store row by row.
    QStringList storeNames(int aType) const
    {
        QStringList names;
        for (const TCategory *c : *categories->GetCategoryList(aType))
            names << c->Name;
        return names;
    }
};

// One parameter set; the label names the test instance and takes no part in the checks.
struct NewCategoryCase {
    const char *label;
    const char *name;
    int expectedRow; // in the expense list: Unknown, Fuel, Rent, Add new...
};

class CategoryListModelNewCategory : public CategoryListModelTest,
                                     public ::testing::WithParamInterface<NewCategoryCase>
{
};

} // namespace

// A persistent index survives only if the model reports each insertion as it happens; a model
// reset would invalidate it, so the checks on chosen and addNew fail on a reset.
TEST_P(CategoryListModelNewCategory, ANewCategoryIsInsertedAndTheChosenEntryStays)
{
    const int fuel = addCategory(QStringLiteral("Fuel"), ctExpenseCategory);
    addCategory(QStringLiteral("Rent"), ctExpenseCategory);
    // The model for refunds is checked against the expense store list, so refunds and expenses
    // share one list.
    CategoryListModel &expense = *categories->GetCategoryListModel(ttRefund);
    // In Fatal mode the tester checks every signal the model sends during the changes below and
    // aborts the test at the first violation.
    QAbstractItemModelTester tester(&expense, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QPersistentModelIndex chosen = expense.index(expense.rowOf(fuel));
    const QPersistentModelIndex addNew = expense.index(expense.rowCount() - 1);

    const int added = addCategory(QString::fromLatin1(GetParam().name), ctExpenseCategory);

    EXPECT_EQ(rows(expense), storeNames(ctExpenseCategory));
    // Sorting ignores case: "groceries" gives Unknown 0, Fuel 1, groceries 2, Rent 3, while
    // "Books" lands at 1 and "Zoo" at 3, just before "Add new...".
    EXPECT_EQ(expense.rowOf(added), GetParam().expectedRow);
    EXPECT_EQ(expense.index(GetParam().expectedRow).data(CategoryListModel::IdRole).toInt(), added);
    EXPECT_EQ(chosen.data(CategoryListModel::IdRole).toInt(), fuel);
    EXPECT_EQ(addNew.data(CategoryListModel::IdRole).toInt(), AddNewCategoryId);
    // The other lists hear of it too.
    EXPECT_EQ(categories->GetCategoryListModel(0)->rowOf(added), GetParam().expectedRow - 1);
    EXPECT_EQ(categories->GetCategoryListModel(ttIncome)->rowOf(added), -1);
}

// The three cases put the new name before, between and after the two existing ones.
INSTANTIATE_TEST_SUITE_P(
    SortPlaces, CategoryListModelNewCategory,
    ::testing::Values(NewCategoryCase{"before", "Books", 1}, NewCategoryCase{"between", "groceries", 2},
                      NewCategoryCase{"after", "Zoo", 3}),
    [](const ::testing::TestParamInfo<NewCategoryCase> &info) { return std::string(info.param.label); });

TEST_F(CategoryListModelTest, RenamesMoveRowsDeletesRemoveThemAndEachKeepsItsId)
{
    const int alpha = addCategory(QStringLiteral("Alpha"), ctExpenseCategory);
    const int beta = addCategory(QStringLiteral("Beta"), ctExpenseCategory);
    const int gamma = addCategory(QStringLiteral("Gamma"), ctExpenseCategory);
    CategoryListModel &expense = *categories->GetCategoryListModel(ttExpense);
    QAbstractItemModelTester tester(&expense, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QPersistentModelIndex onAlpha = expense.index(expense.rowOf(alpha));
    const QPersistentModelIndex onGamma = expense.index(expense.rowOf(gamma));

    // Type 0 finds a category whatever its type; the copy is changed and written back through
    // UpdateCategory.
    TCategory renamed = *categories->GetCategoryById(0, alpha);
    renamed.Name = QStringLiteral("Omega");
    renamed.BackColor = colors::clYellow;
    categories->UpdateCategory(renamed);
    EXPECT_EQ(rows(expense), storeNames(ctExpenseCategory));
    EXPECT_EQ(onAlpha.data().toString(), QStringLiteral("Omega"));
    // "Omega" sorts after Beta and Gamma, so the row moves from 1 to 3 (Unknown, Beta, Gamma,
    // Omega) and the persistent index moves with it.
    EXPECT_EQ(onAlpha.row(), 3);

    // A category that changes type leaves the expense list for the income list.
    renamed.CategoryType = ctIncomeCategory;
    categories->UpdateCategory(renamed);
    // The row leaves the expense model, so the persistent index on it becomes invalid rather than
    // pointing at a neighbour.
    EXPECT_FALSE(onAlpha.isValid());
    // In the income list it lands right after "Unknown".
    EXPECT_EQ(categories->GetCategoryListModel(ttIncome)->rowOf(alpha), 1);

    ASSERT_TRUE(categories->ReplaceAndDeleteCategory(beta, 0));
    EXPECT_EQ(rows(expense), storeNames(ctExpenseCategory));
    EXPECT_EQ(expense.rowOf(beta), -1);
    // Removing Beta's row above Gamma shifts Gamma up, yet the persistent index still holds
    // Gamma's id.
    EXPECT_EQ(onGamma.data(CategoryListModel::IdRole).toInt(), gamma);

    // Without a file the lists keep only the pseudo entries.
    connected = false;
    categories->LoadCategories();
    EXPECT_EQ(rows(expense), (QStringList{QStringLiteral("Unknown"), QStringLiteral("Add new...")}));
    EXPECT_EQ(expense.idAt(1), AddNewCategoryId);
    // A row past the end gives id 0, the same id that "Unknown" has.
    EXPECT_EQ(expense.idAt(7), 0);
}
