/*
 * Ties a QComboBox to the category list model of one transaction type, taken from Tdm, and draws
 * category swatches through TGridDelegate. It remembers the last real category chosen. When the
 * add-new row is activated, it asks m_addCategory for a new category and falls back to the
 * remembered one. A chosen row that is removed from the model leaves Unknown chosen. The free
 * functions fill a menu with a type's categories and trim a notes edit to a length.
 */
#include "ui/category_box.h"

#include "app/data_module.h"
#include "ledger/category_list_model.h"
#include "ui/main/grid_view.h"
#include "ui/main/qt_colors.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <utility>

// Parented to the combo, so it is destroyed with the combo.
CategoryBox::CategoryBox(QComboBox *combo, const Tdm &dm)
    : QObject(combo)
    , m_dm(dm)
    , m_combo(combo)
{
    auto *swatches = new TGridDelegate(combo);
    swatches->setCategoryLookup([this](int id) { return m_dm.GetCategoryById(0, id); });
    swatches->setCategoryIdRole(CategoryListModel::IdRole);
    combo->setItemDelegate(swatches);
    // The add-new row is not remembered, so a cancelled add can go back to the category chosen
    // before it.
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int row) {
        const int id = idAt(row);
        if (row < 0)
            m_lastChosenId = -1;
        else if (id != AddNewCategoryId)
            m_lastChosenId = id;
    });
    connect(combo, &QComboBox::activated, this, &CategoryBox::activated);
    setType(ttExpense);
}

void CategoryBox::setType(int aType)
{
    m_type = aType;
    m_combo->setProperty("tag", CategoryTypeForTransactionType(aType));
    CategoryListModel *model = m_dm.GetCategoryListModel(aType);
    if (!model || m_combo->model() == model)
        return;
    // Signals from the old model to this object are cut off, so removals there no longer move this
    // box's choice.
    disconnect(m_combo->model(), nullptr, this, nullptr);
    m_combo->setModel(model);
    m_combo->setCurrentIndex(model->rowCount() > 0 ? 0 : -1);
    // A chosen category that leaves the list (deleted, or moved to the other type) leaves
    // "Unknown" chosen: the box on its own would slip to the neighbouring category.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
        const int row = m_combo->currentIndex();
        // The row is checked before the removal, because afterwards the current index has already
        // moved.
        m_chosenRemoved = row >= first && row <= last;
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
        // The flag is reset while it is read, so a later unrelated removal does not select
        // Unknown.
        if (std::exchange(m_chosenRemoved, false))
            selectId(UnknownCategoryId);
    });
}

int CategoryBox::idAt(int row) const
{
    const auto *model = qobject_cast<const CategoryListModel *>(m_combo->model());
    return model && row >= 0 ? model->idAt(row) : UnknownCategoryId;
}

int CategoryBox::currentId() const
{
    const int id = idAt(m_combo->currentIndex());
    // Any id not above zero, including that of an empty choice, reads as UnknownCategoryId.
    return id > 0 ? id : UnknownCategoryId;
}

bool CategoryBox::selectId(int id)
{
    const auto *model = qobject_cast<const CategoryListModel *>(m_combo->model());
    // A negative id, or one not in the model, leaves the choice unchanged and answers false.
    const int row = model && id >= 0 ? model->rowOf(id) : -1;
    if (row < 0)
        return false;
    m_combo->setCurrentIndex(row);
    return true;
}

void CategoryBox::clearChoice()
{
    m_combo->setCurrentIndex(-1);
}

void CategoryBox::selectLastChosen()
{
    if (m_lastChosenId < 0 || !selectId(m_lastChosenId))
        clearChoice();
}

void CategoryBox::activated(int row)
{
    if (idAt(row) != AddNewCategoryId || row < 0)
        return;
    // Without a callback, after a cancel (an id of 0 or less), or with an id the list lacks, the
    // box goes back to the last chosen category, or to no choice.
    const int newId = m_addCategory ? m_addCategory(CategoryTypeForTransactionType(m_type)) : 0;
    if (newId <= 0 || !selectId(newId))
        selectLastChosen();
}

void AddCategoryMenuItems(QMenu *menu, const Tdm &dm, int aType, const std::function<void(int id)> &chosen,
                          int leaveOut)
{
    const CategoryListModel *model = dm.GetCategoryListModel(aType);
    if (!model)
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const int id = model->idAt(row);
        const TCategory *category = dm.GetCategoryById(0, id);
        // Rows without a category, and the leaveOut id, are skipped.
        if (!category || id == leaveOut)
            continue;
        QAction *item = menu->addAction(CategorySwatchIcon(*category), category->Name);
        QObject::connect(item, &QAction::triggered, menu, [chosen, id] { chosen(id); });
    }
}

void LimitNotesLength(QPlainTextEdit *edit, int maxLength)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
        // With a limit of 10 and 13 characters, excess is 3. With the cursor at 13, characters 10
        // to 13 are cut, the text just typed before the cursor. With the cursor before position 3,
        // the cut is taken from the end instead; characterCount() minus 1 is the text length,
        // since the count includes the final paragraph separator.
        const int excess = static_cast<int>(edit->toPlainText().size()) - maxLength;
        if (excess <= 0)
            return;
        QTextCursor cursor = edit->textCursor();
        const int end = cursor.position() >= excess ? cursor.position() : edit->document()->characterCount() - 1;
        cursor.setPosition(end - excess);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // The removal fires textChanged again, and that second call finds no excess and returns.
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
    });
}
