/*
 * Shows the default categories that the budget file does not have yet, each row checked, and adds
 * the checked ones through a procedure it is handed. A run goes Fill, then exec, then AddChecked.
 * Fill keeps the offered categories in m_items in the same order as the tree rows, and AddChecked
 * relies on that to map row i back to m_items[i]. The static GetInitialCategories drives these
 * steps, and DialogCategorySetup forwards to it with a parent window.
 */
#include "ui/dialogs/form_initialsetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column positions in the tree. ColumnCount is 3, so a loop up to ColumnCount - 1 touches only the
// first two columns.
enum Column { ColCategory, ColGroup, ColType, ColumnCount };

} // namespace

TfmInitialSetup::TfmInitialSetup(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmInitialSetup"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    lvCategories = new QTreeWidget(this);
    lvCategories->setObjectName(QStringLiteral("lvCategories"));
    lvCategories->setColumnCount(ColumnCount);
    lvCategories->setRootIsDecorated(false);
    lvCategories->setUniformRowHeights(true);
    lvCategories->setAllColumnsShowFocus(true);
    lvCategories->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvCategories->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Draws cell borders so the rows read as a grid, while selected rows keep the palette's
    // highlight colours.
    lvCategories->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                                               "border-bottom: 1px solid #d0d0d0; }"
                                            "QTreeView::item:selected { background: palette(highlight); "
                                            "color: palette(highlighted-text); }"));
    lvCategories->header()->setStretchLastSection(true);
    layout->addWidget(lvCategories, 1);

    auto *bottom = new QHBoxLayout;
    ckSelectAll = new QCheckBox(this);
    ckSelectAll->setObjectName(QStringLiteral("ckSelectAll"));
    ckSelectAll->setChecked(true);
    bottom->addWidget(ckSelectAll);
    bottom->addStretch(1);
    auto *buttons = new QDialogButtonBox(this);
    btAddSelected = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    btAddSelected->setObjectName(QStringLiteral("btAddSelected"));
    btAddSelected->setDefault(true);
    btClose = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    btClose->setObjectName(QStringLiteral("btClose"));
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    connect(btAddSelected, &QPushButton::clicked, this, &QDialog::accept);
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
    // Bound to clicked rather than toggled, so the setChecked calls here and in Fill do not
    // re-check the rows; only a user click does.
    connect(ckSelectAll, &QCheckBox::clicked, this, &TfmInitialSetup::ckSelectAllClick);

    // Each key first gets its English text, and then the translator is handed the whole form.
    for (const int id : TranslatedTextIds())
        Translate(id, EnglishText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
    resize(460, 520);
}

TfmInitialSetup::~TfmInitialSetup()
{
    GetTranslator().RemoveForm(this);
}

QList<int> TfmInitialSetup::TranslatedTextIds()
{
    return DefaultCategoryTextIds();
}

void TfmInitialSetup::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 10101:
        setWindowTitle(value);
        break;
    case 10200:
    case 10201:
    case 10202:
        // Keys 10200 to 10202 set the headers of columns 0 to 2: 10201 minus 10200 is 1, the group
        // column.
        lvCategories->headerItem()->setText(iKey - 10200, value);
        break;
    case 10203:
        ckSelectAll->setText(value);
        break;
    case 10204:
        btAddSelected->setText(value);
        break;
    case 10205:
        btClose->setText(value);
        break;
    default:
        // The names and groups are read when the list is filled.
        break;
    }
}

int TfmInitialSetup::Fill(const TCheckCategoryProc &CheckCategoryProc)
{
    lvCategories->clear();
    m_items.clear();
    // One text is looked up once and used for the type column of every row.
    const QString expense = TranslatedText(QStringLiteral("TDM"), 30037);
    lvCategories->setUpdatesEnabled(false);
    for (TCategory &c : DefaultCategories()) {
        // A name the check procedure recognises is skipped, so only categories the file lacks are
        // offered; with no procedure every default is listed.
        if (CheckCategoryProc && CheckCategoryProc(c.Name))
            continue;
        auto *item = new QTreeWidgetItem(lvCategories, {c.Name, c.GroupName, expense});
        item->setCheckState(ColCategory, Qt::Checked);
        // Moved into m_items right after its row is made, which keeps the row index and the vector
        // index equal.
        m_items.push_back(std::move(c));
    }
    lvCategories->setUpdatesEnabled(true);
    // Sizes the category and group columns to their contents; the last column stretches over the
    // remaining width.
    for (int c = 0; c < ColumnCount - 1; ++c)
        lvCategories->resizeColumnToContents(c);
    ckSelectAll->setChecked(true);
    if (QTreeWidgetItem *first = lvCategories->topLevelItem(0))
        lvCategories->setCurrentItem(first);
    lvCategories->setFocus();
    return static_cast<int>(m_items.size());
}

void TfmInitialSetup::ckSelectAllClick(bool checked)
{
    lvCategories->setUpdatesEnabled(false);
    for (int i = 0; i < lvCategories->topLevelItemCount(); ++i)
        lvCategories->topLevelItem(i)->setCheckState(ColCategory, checked ? Qt::Checked : Qt::Unchecked);
    lvCategories->setUpdatesEnabled(true);
}

bool TfmInitialSetup::AddChecked(const TAddCategoryProc &AddCategoryProc)
{
    bool added = false;
    for (int i = 0; i < lvCategories->topLevelItemCount(); ++i) {
        if (lvCategories->topLevelItem(i)->checkState(ColCategory) != Qt::Checked)
            continue;
        // Row i maps to m_items[i] because Fill added both in the same order and the tree has no
        // sorting switched on.
        TCategory c = m_items[static_cast<size_t>(i)];
        AddCategoryProc(c);
        added = true;
        // Lets pending events run between additions, so the window keeps repainting while a long
        // list is added.
        QApplication::processEvents();
    }
    return added;
}

bool TfmInitialSetup::GetInitialCategories(const TAddCategoryProc &AddCategoryProc,
                                           const TCheckCategoryProc &CheckCategoryProc, IMessenger *messenger,
                                           QWidget *parent)
{
    TfmInitialSetup dialog(parent);
    // With nothing to offer, the window is never shown; a messenger, when one is given, reports
    // this with text 10206.
    if (dialog.Fill(CheckCategoryProc) == 0) {
        if (messenger)
            messenger->ShowMessage(TranslatedText(dialog.GetTranslateSectionName(), 10206), MessageIcon::Information);
        return false;
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only an accepted dialog adds anything; Close or Escape returns false.
    return dialog.AddChecked(AddCategoryProc);
}

bool DialogCategorySetup::GetInitialCategories(const TAddCategoryProc &AddCategoryProc,
                                               const TCheckCategoryProc &CheckCategoryProc)
{
    // When no parent was handed in, the active window becomes the parent.
    QWidget *parent = m_parent ? m_parent : QApplication::activeWindow();
    return TfmInitialSetup::GetInitialCategories(AddCategoryProc, CheckCategoryProc, m_messenger, parent);
}
