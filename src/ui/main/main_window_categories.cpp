// The main window's category commands: the Categories tab, its popups, the "Set Category" menus,
// the sidebar category box's popup and "Add new..." of every category list.

#include "ui/main/main_window.h"

#include "app/data_module.h"
#include "ui/category_box.h"
#include "ui/dialogs/form_category.h"
#include "ui/dialogs/form_delete_category.h"
#include "ui/dialogs/form_initialsetup.h"
#include "ui/main/grid_view.h"
#include "ui/main/qt_colors.h"
#include "ui/main/table_models.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>

namespace {

// Looks up the text with this id in the window's "TfmMain" section, so menu labels and messages
// follow the current language.
QString mainText(int id)
{
    return TranslatedText(QStringLiteral("TfmMain"), id);
}

} // namespace

// Enables the category actions and wires each one to its handler. It looks up "New2", "Expense1",
// "Income1" and "mnCategoriesSetup" in m_actions by object name, so those actions must exist
// before this runs.
void TfmMain::ConnectCategoryCommands()
{
    for (QAction *a : {sbNewCategory, btCategoryEdit, btCategoryDelete, sbTransCatSetCategory})
        a->setEnabled(true);
    for (const char *name : {"New2", "Expense1", "Income1", "mnCategoriesSetup"})
        m_actions.value(QString::fromLatin1(name))->setEnabled(true);
    connect(m_actions.value(QStringLiteral("mnCategoriesSetup")), &QAction::triggered, this,
            &TfmMain::mnCategoriesSetupClick);

    // "New" on the toolbar makes an expense category; its arrow offers both types.
    connect(sbNewCategory, &QAction::triggered, this, [this] { NewCategoryClick(ctExpenseCategory); });
    connect(m_actions.value(QStringLiteral("New2")), &QAction::triggered, this,
            [this] { NewCategoryClick(ctExpenseCategory); });
    connect(m_actions.value(QStringLiteral("Expense1")), &QAction::triggered, this,
            [this] { NewCategoryClick(ctExpenseCategory); });
    connect(m_actions.value(QStringLiteral("Income1")), &QAction::triggered, this,
            [this] { NewCategoryClick(ctIncomeCategory); });
    connect(btCategoryEdit, &QAction::triggered, this, [this] {
        // Edit and Delete act on the row that is current in the Categories summary. They do
        // nothing while no file is open, whereas the New commands open the file manager through
        // EnsureConnected.
        if (connected())
            EditCategoryById(CurrentSummaryCategoryId());
    });
    connect(btCategoryDelete, &QAction::triggered, this, [this] {
        if (connected())
            DeleteCategoryById(CurrentSummaryCategoryId());
    });
    connect(grCategories, &QAbstractItemView::doubleClicked, this, &TfmMain::grCategoriesDblClick);
    // The Delete key on the grid fires the toolbar action, so it passes the same connected check
    // and reaches the same delete path.
    connect(grCategories, &TMainGrid::deletePressed, btCategoryDelete, &QAction::trigger);

    // Each menu is rebuilt every time it is about to show, so it lists the categories as they are
    // at that moment. The Transactions-by-category popup fills its submenu
    // mnChangeCategoryToTransCat, not the popup itself.
    connect(pmSetCategory, &QMenu::aboutToShow, this, [this] { BuildSetCategoryMenu(pmSetCategory); });
    connect(pmTransCatCategory, &QMenu::aboutToShow, this,
            [this] { BuildSetCategoryMenu(mnChangeCategoryToTransCat); });

    // The sidebar category box: Edit, Delete and "Add New..." on its popup.
    pmCategoryEdit = new QMenu(this);
    pmCategoryEdit->setObjectName(QStringLiteral("pmCategoryEdit"));
    QAction *edit = pmCategoryEdit->addAction(mainText(29025));
    edit->setObjectName(QStringLiteral("mnCategoryEditEdit"));
    QAction *remove = pmCategoryEdit->addAction(mainText(29020));
    remove->setObjectName(QStringLiteral("mnCategoryEditDelete"));
    pmCategoryEdit->addSeparator();
    QAction *addNew = pmCategoryEdit->addAction(mainText(29005));
    addNew->setObjectName(QStringLiteral("mnCategoryEditAddNew"));
    // Each popup action is stored under the id of the text its label was taken from.
    m_actionTexts.insert(29025, edit);
    m_actionTexts.insert(29020, remove);
    m_actionTexts.insert(29005, addNew);
    // Reads the box's id when it is called, not when it is connected, so each popup and each
    // trigger sees the current selection.
    const auto sidebarCategoryId = [this] { return m_categoryBox->currentId(); };
    connect(pmCategoryEdit, &QMenu::aboutToShow, this, [edit, remove, sidebarCategoryId] {
        // Edit and Delete are enabled only for an id above 0. "Add New..." is never disabled here.
        edit->setEnabled(sidebarCategoryId() > 0);
        remove->setEnabled(sidebarCategoryId() > 0);
    });
    connect(edit, &QAction::triggered, this, [this, sidebarCategoryId] { EditCategoryById(sidebarCategoryId()); });
    connect(remove, &QAction::triggered, this,
            [this, sidebarCategoryId] { DeleteCategoryById(sidebarCategoryId()); });
    connect(addNew, &QAction::triggered, this, [this] {
        if (EnsureConnected())
            AddCategoryToComboBox();
    });
    // The combo box shows no menu of its own on right-click. The popup opens at the click point,
    // mapped to screen coordinates.
    cbCategory->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cbCategory, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmCategoryEdit->popup(cbCategory->mapToGlobal(pos)); });
}

int TfmMain::CurrentSummaryCategoryId() const
{
    // Gives 0 when the summary has no current row or the row has no catid. Callers treat 0 or less
    // as "no category".
    const CategorySummaryRow *row = m_dm.quCategories().current();
    return row ? row->catid.value_or(0) : 0;
}

// Returns -1 for a type of 0 or less. Each pass opens the dialog on a fresh category of that type
// with the default colours. "Save and add more" stores the category and loops. Accepted stores it
// and returns. Any other answer returns the last id stored. Example: two "add more" saves giving
// ids 7 and 8, then Cancel, returns 8. Cancel on the first dialog returns -1.
int TfmMain::AddCategory(int aType)
{
    if (aType <= 0)
        return -1;
    int lastId = -1;
    for (;;) {
        TCategory category;
        category.Color = colors::clWindowText;
        category.BackColor = colors::clWindow;
        category.CategoryType = aType;
        const TCategoryList *all = m_dm.GetCategoryList(0);
        // An empty list is passed when GetCategoryList gives null.
        const int answer = TfmCategory::GetCategory(category, all ? *all : TCategoryList{}, m_dm.CategoryGroups(), true,
                                                    m_dm.messenger(), this);
        if (answer != QDialog::Accepted && answer != TfmCategory::SaveAndAddMore)
            return lastId;
        const int id = m_dm.AddCategory(category, true);
        // A failed store (id 0 or less) leaves lastId at the previous successful id.
        if (id > 0)
            lastId = id;
        if (answer != TfmCategory::SaveAndAddMore)
            return lastId;
    }
}

void TfmMain::NewCategoryClick(int aType)
{
    if (!EnsureConnected())
        return;
    // Nothing is refreshed or marked unless a category was really stored. The new category then
    // becomes the located row of the summary.
    const int newId = AddCategory(aType);
    if (newId <= 0)
        return;
    RefreshAllCombos(nullptr, newId);
    MarkDirty(dfCategories);
    m_dm.LocateCategory(newId);
}

void TfmMain::EditCategoryById(int id)
{
    if (!connected())
        return;
    // A missing id, including 0, shows an information message instead of the dialog.
    const TCategory *found = m_dm.GetCategoryById(0, id);
    if (!found) {
        if (IMessenger *messenger = m_dm.messenger())
            messenger->ShowMessage(mainText(29119), MessageIcon::Information);
        return;
    }
    // The dialog edits a copy, and UpdateCategory runs only when the dialog is accepted. Cancel
    // leaves the stored category unchanged.
    TCategory category = *found;
    const TCategoryList *all = m_dm.GetCategoryList(0);
    if (TfmCategory::GetCategory(category, all ? *all : TCategoryList{}, m_dm.CategoryGroups(), false,
                                 m_dm.messenger(), this)
        != QDialog::Accepted)
        return;
    m_dm.UpdateCategory(category);
    RefreshAllCombos(nullptr, 0);
    // Marks every view dirty, unlike adding, which marks only the categories.
    MarkDirty(dfAll);
}

void TfmMain::DeleteCategoryById(int catid)
{
    if (!connected() || catid <= 0)
        return;
    std::optional<int> replacement;
    // If no transaction or recurring transaction uses the category, a Yes/No question decides,
    // with the name put in place of %s and No as the default. Without a messenger nothing is
    // deleted.
    if (!m_dm.CheckExistingTransactions(catid) && !m_dm.CheckExistingRecurringTransactions(catid)) {
        IMessenger *messenger = m_dm.messenger();
        const QString name = m_dm.GetCategoryNameById(0, catid);
        if (!messenger
            || messenger->ShowMessage(QString(mainText(29086)).replace(QStringLiteral("%s"), name),
                                      MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No)
                   != MessageAnswer::Yes)
            return;
    } else {
        int newcatid = 0;
        // If the category is in use, the replacement dialog picks newcatid. That dialog may create
        // a category through AddCategory with the type it asks for. Cancelling leaves everything
        // unchanged.
        if (!TfmReplaceDeletingCategory::ReplaceDeletingCategory(
                m_dm, catid, newcatid, [this](int type) { return AddCategory(type); }, this))
            return;
        replacement = newcatid;
    }

    CategorySummaryTable &summary = m_dm.quCategories();
    const MemoryTableBase::ViewHold hold(summary);
    // The row to show afterwards is the replacement if there is one. Otherwise it is the summary's
    // neighbouring catid while the Categories tab is visible. Otherwise it is 0.
    int target = 0;
    if (replacement)
        target = *replacement;
    else if (m_pcMain->currentIndex() == tabCategories)
        target = summary.neighborValue(QStringLiteral("catid")).toInt();
    // A replacement of 0 is passed when nothing uses the category. On failure the error text names
    // the category, and the views are not refreshed.
    if (!m_dm.ReplaceAndDeleteCategory(catid, replacement.value_or(0))) {
        if (IMessenger *messenger = m_dm.messenger())
            messenger->ShowMessage(QString(mainText(29152)).replace(QStringLiteral("%s"), m_dm.GetCategoryNameById(0, catid)),
                                   MessageIcon::Error);
        return;
    }
    RefreshAllCombos(nullptr, 0);
    MarkDirty(dfAll);
    if (target >= 0)
        m_dm.LocateCategory(target);
}

void TfmMain::SetCategoryOfSelected(TMainGrid *grid, int catid)
{
    // The grid's working model must be a TransactionsModel, since the cast is unchecked.
    auto *model = static_cast<TransactionsModel *>(grid->workingModel());
    TransactionTable &table = model->table();
    const TransactionRow *current = table.current();
    const int tid = current ? current->tid : 0;
    const QList<int> selected = grid->selectedRowNumbers();
    // With fewer than two selected rows, only the current transaction is changed. With two or
    // more, every selected row's tid is collected. Nothing happens for a catid of 0 or less, or
    // when a single-row case has no current transaction.
    if (catid <= 0 || (selected.size() < 2 && tid <= 0))
        return;
    QList<int> victims;
    if (selected.size() < 2)
        victims.append(tid);
    else
        for (const int row : selected)
            victims.append(table.row(row).tid);

    const MemoryTableBase::ViewHold hold(table);
    // The neighbour is read before the change because the changed rows may leave the table.
    const int neighbour = table.neighborValue(QStringLiteral("tid")).toInt();
    QString error;
    if (!m_dm.SetTransactionsCategory(victims, catid, &error)) {
        if (IMessenger *messenger = m_dm.messenger())
            messenger->ShowMessage(QString(mainText(29151)).replace(QStringLiteral("%s"), error), MessageIcon::Error);
        return;
    }
    MarkDirty(dfAll);
    grid->clearSelection();
    // Builds a predicate that matches a row by its tid.
    const auto isRow = [](int wanted) { return [wanted](const TransactionRow &r) { return r.tid == wanted; }; };
    // If the previously current transaction is no longer current, it is searched for again. If it
    // cannot be found and the neighbour's tid is above 0, the neighbour is located instead.
    if (tid > 0 && (!table.current() || table.current()->tid != tid) && !table.locate(isRow(tid)) && neighbour > 0)
        table.locate(isRow(neighbour));
}

void TfmMain::BuildSetCategoryMenu(QMenu *menu)
{
    menu->clear();
    const CategorySummaryRow *row = m_dm.quCategories().current();
    // The category type comes from the current summary row. It falls back to expense when there is
    // no row, the type is empty, or the type is neither expense nor income.
    int type = row ? row->ctypeid.value_or(ctExpenseCategory) : ctExpenseCategory;
    if (type != ctExpenseCategory && type != ctIncomeCategory)
        type = ctExpenseCategory;
    const int shownId = row ? row->catid.value_or(0) : 0;
    // Each item sets the chosen category on the selected rows of grTransCat. This holds for both
    // menus built here.
    AddCategoryMenuItems(menu, m_dm, type, [this](int id) { SetCategoryOfSelected(grTransCat, id); }, shownId);
    menu->addSeparator();
    QAction *addNew = menu->addAction(mainText(29083));
    // Captures the type as it was when the menu was built. The new category is added, the combos
    // are refreshed, and the category is then set on the selection.
    connect(addNew, &QAction::triggered, this, [this, type] {
        const int newId = AddCategory(type);
        if (newId <= 0)
            return;
        RefreshAllCombos(nullptr, newId);
        SetCategoryOfSelected(grTransCat, newId);
    });
}

void TfmMain::grCategoriesDblClick(const QModelIndex &index)
{
    if (!index.isValid() || !connected())
        return;
    const QString field = m_categoriesModel->headerData(index.column(), Qt::Horizontal, GridRole::FieldName).toString();
    // The year-to-date check comes first, so a year-to-date cell opens this year's transactions
    // even in the name column. Any other column except "name" opens this month's transactions.
    if (m_categoriesModel->data(index, GridRole::YearToDate).toBool()) {
        sbShowTransactionsThisYear->trigger();
        return;
    }
    if (field != u"name") {
        sbShowTransactionsThisMonth->trigger();
        return;
    }
    if (CurrentSummaryCategoryId() <= 0) {
        // The summary's rows without a category make a new one, as the sidebar's "Add new..." does.
        if (EnsureConnected())
            AddCategoryToComboBox();
        return;
    }
    // Reuses the Edit action, so its connected check applies.
    btCategoryEdit->trigger();
}

IInitialCategorySetup &TfmMain::CategorySetup()
{
    // An m_categorySetup that is already set is used first. Otherwise a dialog is created once and
    // reused on later calls.
    if (m_categorySetup)
        return *m_categorySetup;
    if (!m_dialogCategorySetup)
        m_dialogCategorySetup = std::make_unique<DialogCategorySetup>(m_dm.messenger(), this);
    return *m_dialogCategorySetup;
}

void TfmMain::mnCategoriesSetupClick()
{
    // The combos are refreshed and marked dirty only when the setup reports success.
    if (!m_dm.CategoriesInitialSetup(CategorySetup()))
        return;
    RefreshAllCombos(nullptr, 0);
    MarkDirty(dfCategories);
}

void TfmMain::CheckEmptyCategories()
{
    const TCategoryList *all = m_dm.GetCategoryList(0);
    // Runs the setup only while a file is open and its category list is null or empty.
    if (!connected() || (all && !all->empty()))
        return;
    mnCategoriesSetupClick();
}
