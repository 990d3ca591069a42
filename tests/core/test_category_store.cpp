/*
 * Tests the category store: the sorted lists it keeps for each transaction type with the pseudo
 * entries around them, look-ups by id, index and name, what it writes to the database, and
 * replacing a category by another before deleting it. Each test adds categories through the
 * fixture and checks the store's answers and, where it matters, the rows read back by SQL. The
 * orphans helper counts rows left on a category that no longer exists, and shows that a
 * replacement, whether done or refused, leaves none behind.
 */
#include "ledger_fixture.h"

namespace {

class CategoryStoreTest : public LedgerFixture
{
};

QStringList names(const TCategoryList *list)
{
    QStringList result;
    for (const TCategory *c : *list)
        result.append(c->Name);
    return result;
}

// List 1 holds expenses between "Unknown" and "Add new..."; type 5 ("gamma") also lands there;
// list 3 equals list 1, list 2 holds income, list 0 holds every category without pseudo entries,
// and 4 has no list.
TEST_F(CategoryStoreTest, ListsAreSortedBetweenThePseudoCategories)
{
    connected = false;
    categories->LoadCategories();
    EXPECT_EQ(names(categories->GetCategoryList(1)), (QStringList{QStringLiteral("Unknown"), QStringLiteral("Add new...")}));
    connected = true;
    addCategory(QStringLiteral("beta"), ctExpenseCategory, QStringLiteral(" Home "));
    addCategory(QStringLiteral("Alpha"), ctExpenseCategory, QStringLiteral("home"));
    addCategory(QStringLiteral("gamma"), 5, QStringLiteral("Car"));
    addCategory(QStringLiteral("Salary"), ctIncomeCategory);
    EXPECT_EQ(names(categories->GetCategoryList(1)),
              (QStringList{QStringLiteral("Unknown"), QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                           QStringLiteral("Add new...")}));
    EXPECT_EQ(names(categories->GetCategoryList(3)), names(categories->GetCategoryList(1)));
    EXPECT_EQ(names(categories->GetCategoryList(2)),
              (QStringList{QStringLiteral("Unknown"), QStringLiteral("Salary"), QStringLiteral("Add new...")}));
    EXPECT_EQ(names(categories->GetCategoryList(0)),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma"), QStringLiteral("Salary")}));
    EXPECT_EQ(categories->GetCategoryList(4), nullptr);
    // " Home " and "home" give one group "Home": group names are trimmed and merged ignoring case,
    // then sorted.
    EXPECT_EQ(categories->CategoryGroups(), (QStringList{QStringLiteral("Car"), QStringLiteral("Home")}));
}

TEST_F(CategoryStoreTest, LookUps)
{
    const int food = addCategory(QStringLiteral("Food"), ctExpenseCategory);
    // "Unknown" (id 0) is no stored category, and a lookup with list 2 does not find an expense
    // category.
    EXPECT_EQ(categories->GetCategoryById(0, 0), nullptr);
    EXPECT_EQ(categories->GetCategoryById(2, food), nullptr);
    ASSERT_NE(categories->GetCategoryById(1, food), nullptr);
    // Index to id in list 1 (Unknown, Food, Add new...): index 0 gives 0, index 2 ("Add new...")
    // gives -1, and index 3, past the end, gives 0.
    EXPECT_EQ(categories->GetCategoryId(1, 0), 0);
    EXPECT_EQ(categories->GetCategoryId(1, 2), -1);
    EXPECT_EQ(categories->GetCategoryId(1, 3), 0);
    EXPECT_EQ(categories->GetCategoryIndex(1, food), 1);
    EXPECT_EQ(categories->GetCategoryIndex(2, food), -1);
    EXPECT_EQ(categories->GetCategoryNameById(0, food), QStringLiteral("Food"));
    // An unknown id gives type 0 and the default background colour instead of failing.
    EXPECT_EQ(categories->GetCategoryTypeById(0, 12345), 0);
    EXPECT_EQ(categories->GetCategoryBackColor(0, 12345), colors::clWindow);
}

TEST_F(CategoryStoreTest, WritesCutTextsAndColours)
{
    TCategory c;
    c.Name = QString(40, u'x');
    c.CategoryType = ctExpenseCategory;
    dirty = false;
    // The second argument marks the budget as changed, seen in dirty.
    const int id = categories->AddCategory(c, true);
    EXPECT_TRUE(dirty);
    Statement q(*db, QStringLiteral("SELECT name, backcolor FROM categories WHERE catid = ?"));
    q.bindAll(id);
    ASSERT_TRUE(q.step());
    // A 40-character name is stored cut to 31 characters.
    EXPECT_EQ(q.columnText(0).size(), 31);
    // On adding, the default colour is written by name; after an update with the same colour the
    // column is empty (below), yet both read back as clWindow.
    EXPECT_EQ(q.columnText(1), QStringLiteral("clWindow"));

    c.Id = id;
    // Any other colour value must come back unchanged from the store.
    c.BackColor = 0x0400FF80;
    categories->UpdateCategory(c);
    EXPECT_EQ(categories->GetCategoryBackColor(0, id), 0x0400FF80);
    c.BackColor = colors::clWindow;
    categories->UpdateCategory(c);
    Statement q2(*db, QStringLiteral("SELECT backcolor FROM categories WHERE catid = ?"));
    q2.bindAll(id);
    ASSERT_TRUE(q2.step());
    EXPECT_EQ(q2.columnText(0), QString());
    EXPECT_EQ(categories->GetCategoryBackColor(0, id), colors::clWindow);
}

TEST_F(CategoryStoreTest, ExistenceChecksReplaceAndDelete)
{
    const int food = addCategory(QStringLiteral("Food"), ctExpenseCategory);
    const int meals = addCategory(QStringLiteral("Meals"), ctExpenseCategory);
    // Name checks ignore case and surrounding spaces, but need the whole name: "foo" does not
    // match "Food".
    EXPECT_TRUE(categories->CheckCategoryNameExists(QStringLiteral(" food ")));
    EXPECT_FALSE(categories->CheckCategoryNameExists(QStringLiteral("foo")));
    EXPECT_FALSE(categories->CheckExistingTransactions(food));
    addTransaction(D(2024, 1, 5), food, 0, 100);
    exec(QStringLiteral("INSERT INTO schedule (tnext, stype, inflow, outflow, catid, typeid) VALUES ('2024-02-01', 4, 0, 100, %1, 1)").arg(food));
    EXPECT_TRUE(categories->CheckExistingTransactions(food));
    EXPECT_TRUE(categories->CheckExistingRecurringTransactions(food));

    // The category to delete cannot be 0, "Unknown".
    EXPECT_FALSE(categories->ReplaceAndDeleteCategory(0, meals));
    // When the deletion fails, the rows stay where they were: moving and deleting are one change.
    exec(QStringLiteral("CREATE TEMP TRIGGER keep BEFORE DELETE ON categories BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    EXPECT_FALSE(categories->ReplaceAndDeleteCategory(food, meals));
    EXPECT_TRUE(categories->CheckExistingTransactions(food));
    EXPECT_TRUE(categories->CheckExistingRecurringTransactions(food));
    EXPECT_NE(categories->GetCategoryById(0, food), nullptr);
    exec(QStringLiteral("DROP TRIGGER keep"));

    EXPECT_TRUE(categories->ReplaceAndDeleteCategory(food, meals));
    EXPECT_FALSE(categories->CheckExistingTransactions(food));
    EXPECT_FALSE(categories->CheckExistingRecurringTransactions(food));
    EXPECT_TRUE(categories->CheckExistingTransactions(meals));
    EXPECT_TRUE(categories->CheckExistingRecurringTransactions(meals));
    EXPECT_EQ(categories->GetCategoryById(0, food), nullptr);
    const int unused = addCategory(QStringLiteral("Unused"), ctExpenseCategory);
    // Replacing with 0 moves the rows to "Unknown"; with no rows it simply deletes.
    EXPECT_TRUE(categories->ReplaceAndDeleteCategory(unused, 0));
    EXPECT_EQ(categories->GetCategoryById(0, unused), nullptr);

    TTransaction imported;
    imported.ImportedCategory = QStringLiteral(" MEALS ");
    // The imported name is matched ignoring case and spaces, and the id goes into Category.
    categories->FindOrAddCategory(imported);
    EXPECT_EQ(imported.Category, meals);
    imported.ImportedCategory = QStringLiteral("Nothing like it");
    categories->FindOrAddCategory(imported);
    // A name matching no category leaves Category as it was, here still Meals from the call above.
    EXPECT_EQ(imported.Category, meals);
}

// Rows of transactions, recurring items and learned patterns on a category that does not exist.
int64_t orphans(Database &db)
{
    // catid 0 is "Unknown", which has no row in categories, so it is left out of the count.
    Statement q(db, QStringLiteral("SELECT count(*) FROM (SELECT catid FROM transactions UNION ALL SELECT catid FROM schedule"
                                   " UNION ALL SELECT catid FROM catimle) r"
                                   " WHERE r.catid <> 0 AND r.catid NOT IN (SELECT catid FROM categories)"));
    // A failed query gives -1, so it can never pass as "no orphans".
    return q.step() ? q.columnInt64(0) : -1;
}

TEST_F(CategoryStoreTest, ReplacementLeavesNothingOnTheDeletedCategory)
{
    // Replacing with "Unknown" (0) and with another category: in both the rows follow, and only
    // a pattern for a real category is worth keeping.
    for (const bool toUnknown : {true, false}) {
        SCOPED_TRACE(toUnknown ? "Unknown" : "Meals");
        const int pets = addCategory(QStringLiteral("Pet Care"), ctExpenseCategory);
        const int meals = addCategory(QStringLiteral("Meals"), ctExpenseCategory);
        // The first pass replaces with "Unknown" (0), the second with Meals.
        const int replacement = toUnknown ? 0 : meals;
        addTransaction(D(2024, 1, 5), pets, 0, 100);
        addTransaction(D(2024, 1, 6), pets, 0, 200);
        exec(QStringLiteral("INSERT INTO schedule (tnext, stype, inflow, outflow, catid, typeid) VALUES ('2024-02-01', 4, 0, 100, %1, 1)").arg(pets));
        exec(QStringLiteral("INSERT INTO catimle (patterntype, pattern, catid, vorder) VALUES (0, 'PET SHOP', %1, 1)").arg(pets));

        ASSERT_TRUE(categories->ReplaceAndDeleteCategory(pets, replacement));
        EXPECT_EQ(orphans(*db), 0);
        Statement moved(*db, QStringLiteral("SELECT (SELECT count(*) FROM transactions WHERE catid = ?1),"
                                            " (SELECT count(*) FROM schedule WHERE catid = ?1),"
                                            " (SELECT count(*) FROM catimle WHERE catid = ?1)"));
        moved.bindAll(replacement);
        ASSERT_TRUE(moved.step());
        EXPECT_EQ(moved.columnInt(0), 2);
        EXPECT_EQ(moved.columnInt(1), 1);
        // Learned patterns follow a real replacement but are dropped for "Unknown"; orphans()
        // showed that none were left on the deleted id.
        EXPECT_EQ(moved.columnInt(2), toUnknown ? 0 : 1);
        // Empties every table and reloads, so the second pass can add "Pet Care" and "Meals" again
        // from a clean store.
        exec(QStringLiteral("DELETE FROM transactions; DELETE FROM schedule; DELETE FROM catimle; DELETE FROM categories"));
        categories->LoadCategories();
    }
}

TEST_F(CategoryStoreTest, ReplacementRefusesWhatWouldLoseRows)
{
    const int pets = addCategory(QStringLiteral("Pet Care"), ctExpenseCategory);
    addTransaction(D(2024, 1, 5), pets, 0, 100);
    // Replacing with itself, with an id that does not exist, or with -1 ("Add new...") is refused,
    // and the category and its transaction stay.
    EXPECT_FALSE(categories->ReplaceAndDeleteCategory(pets, pets));
    EXPECT_FALSE(categories->ReplaceAndDeleteCategory(pets, pets + 100)); // no such category
    EXPECT_FALSE(categories->ReplaceAndDeleteCategory(pets, -1));         // "Add new..."
    EXPECT_NE(categories->GetCategoryById(0, pets), nullptr);
    EXPECT_EQ(orphans(*db), 0);
}

} // namespace
