#pragma once

#include <QHash>

#include "ledger/ledger_context.h"
#include "model/business_model.h"

#include <QStringList>

#include <memory>
#include <vector>

using TCategoryList = std::vector<TCategory *>;
class CategoryListModel;

// The categories of the open budget file, kept in memory in sorted lists and answered from
// there; the "categories" table is read again after every change.
class CategoryStore
{
public:
    explicit CategoryStore(LedgerContext context);
    ~CategoryStore();

    // Rebuilds the lists: every category sorted by name ignoring case; the expense list (every
    // type but 2) and the income list each between "Unknown" and "Add new..."; the groups.
    void LoadCategories();

    // 0: all categories; 1 and 3: the expense list; 2: the income list; anything else: null.
    const TCategoryList *GetCategoryList(int aType) const;
    const QStringList &CategoryGroups() const { return m_groups; }
    // The same lists as models for every category box and menu, following each load; null
    // where GetCategoryList is.
    CategoryListModel *GetCategoryListModel(int aType) const;
    int GetCategoryIndex(int aType, int Category) const;
    int GetCategoryId(int aType, int Index) const;
    // Null when Id <= 0 or not in the list (the pseudo categories are never found by id).
    TCategory *GetCategoryById(int aType, int Id) const;
    QString GetCategoryNameById(int aType, int Id) const;
    int GetCategoryTypeById(int aType, int Id) const;
    TColor GetCategoryBackColor(int aType, int Id) const;

    TCategory *GetUnknownCategory();
    TCategory *GetAddNewCategory();

    int AddCategory(TCategory &T, bool ReloadCategories);
    void UpdateCategory(const TCategory &T);
    // Moves every transaction and recurring item of catid to newcatid (0: "Unknown"), moves its
    // learned import patterns along (or, for "Unknown", deletes them) and deletes catid, in one
    // database transaction; false, with nothing changed, when catid <= 0, newcatid is catid, is
    // negative or names no category, or the engine refused.
    bool ReplaceAndDeleteCategory(int catid, int newcatid);
    bool CheckExistingTransactions(int catid) const;
    bool CheckExistingRecurringTransactions(int catid) const;
    bool CheckCategoryNameExists(const QString &CategoryName) const;
    // Sets T.Category to the first category named like T.ImportedCategory (ignoring case).
    void FindOrAddCategory(TBaseTransaction &T) const;
    // The same search for many names: the id of the first category of each upper-cased name.
    QHash<QString, int> CategoryIdsByUpperName() const;

    // The index of the last palette colour handed out in this run; -1 at start.
    int MaxColorUsed = -1;
    // The next palette colour for something that has no colour of its own.
    TColor NextPaletteColor();

private:
    void insertPseudoCategories();
    void refreshListModels();
    const TCategory *findInAll(int id) const;

    LedgerContext m_context;
    std::vector<std::unique_ptr<TCategory>> m_owned;
    TCategoryList m_all;
    TCategoryList m_expense;
    TCategoryList m_income;
    QStringList m_groups;
    std::unique_ptr<TCategory> m_unknown;
    std::unique_ptr<TCategory> m_addNew;
    std::unique_ptr<CategoryListModel> m_allModel;
    std::unique_ptr<CategoryListModel> m_expenseModel;
    std::unique_ptr<CategoryListModel> m_incomeModel;
};

// Names as the categories table keeps them: at most 31 characters.
constexpr int CategoryTextLength = 31;
