/*
 * Holds the categories of the database's categories table as owned objects, three pointer lists
 * sorted by name (all, expense, income) and the group names, and keeps one CategoryListModel per
 * list in step. LoadCategories rebuilds everything. AddCategory with a reload, UpdateCategory and
 * ReplaceAndDeleteCategory call it themselves. After construction and after each load, the expense
 * and income lists begin with "Unknown" and end with "Add new...". These two objects live outside
 * the owned ones and are reused across loads, and the all list holds neither. Lookups pick a list
 * by aType and search it linearly.
 */
#include "ledger/category_store.h"

#include "i18n/translator.h"
#include "ledger/category_list_model.h"
#include "ledger/category_palette.h"
#include "model/clock.h"
#include "store/database.h"

#include <algorithm>

namespace {

const QString kTdm = QStringLiteral("TDM");

bool lessIgnoringCase(const TCategory *a, const TCategory *b)
{
    return QString::compare(a->Name, b->Name, Qt::CaseInsensitive) < 0;
}

// Text columns are cut to CategoryTextLength characters before writing, so a longer name reads
// back shorter.
QString cut(const QString &text)
{
    return text.left(CategoryTextLength);
}

} // namespace

CategoryStore::CategoryStore(LedgerContext context)
    : m_context(std::move(context))
{
    // The models are made after the pseudo categories, so their first snapshot of the typed lists
    // already holds them.
    insertPseudoCategories();
    m_allModel = std::make_unique<CategoryListModel>(*this, 0);
    m_expenseModel = std::make_unique<CategoryListModel>(*this, ttExpense);
    m_incomeModel = std::make_unique<CategoryListModel>(*this, ttIncome);
}

CategoryStore::~CategoryStore() = default;

TCategory *CategoryStore::GetUnknownCategory()
{
    if (!m_unknown) {
        m_unknown = std::make_unique<TCategory>();
        m_unknown->Id = UnknownCategoryId;
    }
    // The name is set on every call, so a change of language shows up on the next load.
    m_unknown->Name = TranslatedText(kTdm, 30020);
    return m_unknown.get();
}

TCategory *CategoryStore::GetAddNewCategory()
{
    if (!m_addNew) {
        m_addNew = std::make_unique<TCategory>();
        m_addNew->Id = AddNewCategoryId;
    }
    m_addNew->Name = TranslatedText(kTdm, 30001);
    return m_addNew.get();
}

void CategoryStore::insertPseudoCategories()
{
    for (TCategoryList *list : {&m_expense, &m_income}) {
        // The same two objects go into both typed lists. They are not in m_owned, so replacing
        // m_owned leaves them alive.
        list->insert(list->begin(), GetUnknownCategory());
        list->push_back(GetAddNewCategory());
    }
}

void CategoryStore::LoadCategories()
{
    // The lists are emptied before reading, but m_owned keeps the old objects alive until the new
    // ones are in place.
    m_all.clear();
    m_expense.clear();
    m_income.clear();
    m_groups.clear();
    std::vector<std::unique_ptr<TCategory>> owned;
    TCategoryList all;
    TCategoryList expense;
    TCategoryList income;
    QStringList groups;
    try {
        if (Database *db = m_context.db()) {
            Statement q(*db, QStringLiteral("SELECT catid, name, typeid, color, backcolor, groupname FROM categories ORDER BY catid"));
            while (q.step()) {
                auto c = std::make_unique<TCategory>();
                c->Id = q.columnInt(0);
                c->Name = q.columnText(1);
                c->CategoryType = q.columnInt(2);
                c->Color = colors::StringToColorDef(q.columnText(3), colors::clWindowText);
                c->BackColor = colors::StringToColorDef(q.columnText(4), colors::clWindow);
                c->BackColorDefault = colors::clWindow;
                c->GroupName = q.columnText(5).trimmed();
                // Each group name is kept once, compared without case; the first spelling met in
                // catid order is the one kept.
                if (!c->GroupName.isEmpty() && !groups.contains(c->GroupName, Qt::CaseInsensitive))
                    groups.append(c->GroupName);
                all.push_back(c.get());
                (c->CategoryType == ctIncomeCategory ? income : expense).push_back(c.get());
                owned.push_back(std::move(c));
            }
        }
    } catch (...) {
        // The pseudo categories open and close the typed lists even when reading fails.
        m_owned.clear();
        insertPseudoCategories();
        refreshListModels();
        throw;
    }
    // Stable, so equal names keep the table order.
    std::stable_sort(all.begin(), all.end(), lessIgnoringCase);
    std::stable_sort(expense.begin(), expense.end(), lessIgnoringCase);
    std::stable_sort(income.begin(), income.end(), lessIgnoringCase);
    std::stable_sort(groups.begin(), groups.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    m_all = std::move(all);
    m_expense = std::move(expense);
    m_income = std::move(income);
    m_groups = std::move(groups);
    // The old objects go only now: a caller may be updating from one of them.
    m_owned = std::move(owned);
    // The pseudo categories are added after sorting, so they stay at the ends of the typed lists
    // whatever their names.
    insertPseudoCategories();
    refreshListModels();
}

void CategoryStore::refreshListModels()
{
    for (CategoryListModel *model : {m_allModel.get(), m_expenseModel.get(), m_incomeModel.get()})
        model->refresh();
}

CategoryListModel *CategoryStore::GetCategoryListModel(int aType) const
{
    if (aType == 0)
        return m_allModel.get();
    if (SelectsExpenseCategories(aType))
        return m_expenseModel.get();
    if (SelectsIncomeCategories(aType))
        return m_incomeModel.get();
    return nullptr;
}

// aType 0 selects the all list; other values go through SelectsExpenseCategories and then
// SelectsIncomeCategories, and a value neither accepts gives null.
const TCategoryList *CategoryStore::GetCategoryList(int aType) const
{
    if (aType == 0)
        return &m_all;
    if (SelectsExpenseCategories(aType))
        return &m_expense;
    if (SelectsIncomeCategories(aType))
        return &m_income;
    return nullptr;
}

// The index counts the pseudo categories. For example, in the expense list the first real category
// is at index 1, because "Unknown" is at 0.
int CategoryStore::GetCategoryIndex(int aType, int Category) const
{
    const TCategoryList *list = GetCategoryList(aType);
    if (!list)
        return -1;
    const auto it = std::find_if(list->begin(), list->end(), [Category](const TCategory *c) { return c->Id == Category; });
    return it == list->end() ? -1 : static_cast<int>(it - list->begin());
}

int CategoryStore::GetCategoryId(int aType, int Index) const
{
    const TCategoryList *list = GetCategoryList(aType);
    if (!list || Index < 0 || Index >= static_cast<int>(list->size()))
        return 0;
    return (*list)[static_cast<size_t>(Index)]->Id;
}

TCategory *CategoryStore::GetCategoryById(int aType, int Id) const
{
    const TCategoryList *list = GetCategoryList(aType);
    // Ids of 0 or less give null without a search.
    if (!list || Id <= 0)
        return nullptr;
    const auto it = std::find_if(list->begin(), list->end(), [Id](const TCategory *c) { return c->Id == Id; });
    return it == list->end() ? nullptr : *it;
}

QString CategoryStore::GetCategoryNameById(int aType, int Id) const
{
    const TCategory *c = GetCategoryById(aType, Id);
    return c ? c->Name : QString();
}

int CategoryStore::GetCategoryTypeById(int aType, int Id) const
{
    const TCategory *c = GetCategoryById(aType, Id);
    return c ? c->CategoryType : 0;
}

TColor CategoryStore::GetCategoryBackColor(int aType, int Id) const
{
    const TCategory *c = GetCategoryById(aType, Id);
    // A category that is not found falls back to the window colour, the same default
    // LoadCategories uses.
    return c ? c->BackColor : colors::clWindow;
}

int CategoryStore::AddCategory(TCategory &T, bool ReloadCategories)
{
    Database *db = m_context.db();
    if (!db)
        return 0;
    Statement q(*db, QStringLiteral("INSERT INTO categories (name, typeid, backcolor, groupname) VALUES (?, ?, ?, ?)"));
    // The foreground colour is not written; the back colour is stored as text, cut like the name.
    q.bindAll(cut(T.Name), T.CategoryType, cut(colors::ColorToString(T.BackColor)), cut(T.GroupName));
    q.execute();
    m_context.dirty();
    // The new id comes from the last inserted row and is written into T as well as returned.
    T.Id = static_cast<int>(db->lastInsertRowId());
    // Without a reload, the lists and models do not show the new category until the next
    // LoadCategories.
    if (ReloadCategories)
        LoadCategories();
    return T.Id;
}

void CategoryStore::UpdateCategory(const TCategory &T)
{
    Database *db = m_context.db();
    if (!db)
        return;
    // The default window colour is stored as empty text rather than as its name.
    const QString backcolor = T.BackColor == colors::clWindow ? QString() : cut(colors::ColorToString(T.BackColor));
    Statement q(*db, QStringLiteral("UPDATE categories SET name = ?, groupname = ?, typeid = ?, backcolor = ? WHERE catid = ?"));
    q.bindAll(cut(T.Name), cut(T.GroupName), T.CategoryType, backcolor, T.Id);
    q.execute();
    // Only a statement that changed a row marks the data dirty; the reload runs in either case.
    if (db->changes() > 0)
        m_context.dirty();
    LoadCategories();
}

bool CategoryStore::ReplaceAndDeleteCategory(int catid, int newcatid)
{
    Database *db = m_context.db();
    // A new id of 0 sends the rows to "Unknown". Negative ids and replacing a category with itself
    // are refused.
    if (!db || catid <= 0 || newcatid < 0 || newcatid == catid)
        return false;
    try {
        // Moving the rows and deleting the category are one change: a crash or an error between
        // the two must not leave the emptied category behind, nor rows on a category that is gone.
        Transaction tx(*db);
        if (newcatid > 0) {
            Statement exists(*db, QStringLiteral("SELECT 1 FROM categories WHERE catid = ?"));
            exists.bindAll(newcatid);
            // A target id that is not in the table returns false before any update runs.
            if (!exists.step())
                return false;
        }
        Statement t(*db, QStringLiteral("UPDATE transactions SET catid = ?, stamp = ? WHERE catid = ?"));
        // Moved transactions get today at midnight as their stamp.
        t.bindAll(newcatid, QDateTime(Today(), QTime(0, 0)), catid);
        t.execute();
        Statement s(*db, QStringLiteral("UPDATE schedule SET catid = ? WHERE catid = ?"));
        s.bindAll(newcatid, catid);
        s.execute();
        // A learned pattern follows its category; one for "Unknown" would teach nothing.
        if (newcatid > 0) {
            Statement p(*db, QStringLiteral("UPDATE catimle SET catid = ? WHERE catid = ?"));
            p.bindAll(newcatid, catid);
            p.execute();
        } else {
            Statement p(*db, QStringLiteral("DELETE FROM catimle WHERE catid = ?"));
            p.bindAll(catid);
            p.execute();
        }
        Statement d(*db, QStringLiteral("DELETE FROM categories WHERE catid = ?"));
        d.bindAll(catid);
        d.execute();
        tx.commit();
    } catch (const DatabaseError &) {
        return false;
    }
    // Only a committed change marks the data dirty and reloads, which removes the deleted category
    // from the lists and models.
    m_context.dirty();
    LoadCategories();
    return true;
}

bool CategoryStore::CheckExistingTransactions(int catid) const
{
    Database *db = m_context.db();
    if (!db)
        return false;
    Statement q(*db, QStringLiteral("SELECT 1 FROM transactions WHERE catid = ? LIMIT 1"));
    q.bindAll(catid);
    return q.step();
}

bool CategoryStore::CheckExistingRecurringTransactions(int catid) const
{
    Database *db = m_context.db();
    if (!db)
        return false;
    Statement q(*db, QStringLiteral("SELECT 1 FROM schedule WHERE catid = ? LIMIT 1"));
    q.bindAll(catid);
    return q.step();
}

bool CategoryStore::CheckCategoryNameExists(const QString &CategoryName) const
{
    // Both sides are trimmed and upper-cased, and only real categories in m_all are checked.
    const QString wanted = CategoryName.trimmed().toUpper();
    return std::any_of(m_all.begin(), m_all.end(), [&](const TCategory *c) { return c->Name.trimmed().toUpper() == wanted; });
}

void CategoryStore::FindOrAddCategory(TBaseTransaction &T) const
{
    const QString wanted = T.ImportedCategory.trimmed().toUpper();
    if (wanted.isEmpty())
        return;
    // Unlike CheckCategoryNameExists, stored names are not trimmed here. The first match in name
    // order wins, and with no match T.Category keeps its value.
    for (const TCategory *c : m_all) {
        if (c->Name.toUpper() == wanted) {
            T.Category = c->Id;
            return;
        }
    }
}

QHash<QString, int> CategoryStore::CategoryIdsByUpperName() const
{
    QHash<QString, int> ids;
    ids.reserve(static_cast<qsizetype>(m_all.size()));
    for (const TCategory *c : m_all) {
        const QString name = c->Name.toUpper();
        // Of names that are equal in upper case, the first in sorted order keeps its id.
        if (!ids.contains(name))
            ids.insert(name, c->Id);
    }
    return ids;
}

TColor CategoryStore::NextPaletteColor()
{
    // Increments first, so the first call uses palette index MaxColorUsed + 1. Beyond PaletteSize
    // - 1, GetColor gives a random value.
    return GetColor(++MaxColorUsed);
}
