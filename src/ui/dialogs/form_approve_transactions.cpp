/*
 * Shows the due occurrences of recurring items and stores those the user keeps. ShowForApprove
 * builds the dialog, and Collect pulls the occurrences from DMProc into m_items, sorts them and
 * lists one checked row for each. After exec, StoreChecked passes the m_items entry of every
 * checked row to AddTransProc. Row i of the tree always shows m_items[i], because sorting happens
 * before the rows are built and no row is added or removed later. editOccurrence and StoreChecked
 * both rely on this. DialogApprover routes IApproveTransactions calls to ShowForApprove.
 */
#include "ui/dialogs/form_approve_transactions.h"

#include "app/data_module.h"
#include "ui/dialogs/transaction.h"
#include "ui/main/table_models.h"
#include "i18n/date_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order matches the header texts: Translate sets header column i from id 11005 + i.
// ColumnCount is the number of columns.
enum Column { ColSchedule, ColDate, ColCategory, ColIn, ColOut, ColNotes, ColumnCount };

} // namespace

TfmApproveTransactions::TfmApproveTransactions(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmApproveTransactions"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    lvApprove = new QTreeWidget(this);
    lvApprove->setObjectName(QStringLiteral("lvApprove"));
    lvApprove->setColumnCount(ColumnCount);
    lvApprove->setRootIsDecorated(false);
    lvApprove->setUniformRowHeights(true);
    lvApprove->setAllColumnsShowFocus(true);
    lvApprove->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows cannot be edited in place. An occurrence changes only through the transaction editor on
    // a double-click.
    lvApprove->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvApprove->setAlternatingRowColors(true);
    QPalette palette = lvApprove->palette();
    // Odd rows light green, whatever the theme; the text stays dark on it.
    palette.setColor(QPalette::AlternateBase, QColor(0xCC, 0xFF, 0xCC));
    lvApprove->setPalette(palette);
    lvApprove->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                                            "border-bottom: 1px solid #d0d0d0; }"
                                            "QTreeView::item:selected { background: palette(highlight); "
                                            "color: palette(highlighted-text); }"));
    // The last column, the notes, takes the rest of the width.
    lvApprove->header()->setStretchLastSection(true);
    lvApprove->headerItem()->setTextAlignment(ColIn, Qt::AlignRight | Qt::AlignVCenter);
    lvApprove->headerItem()->setTextAlignment(ColOut, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lvApprove, 1);

    auto *bottom = new QHBoxLayout;
    ckSelectAll = new QCheckBox(this);
    ckSelectAll->setObjectName(QStringLiteral("ckSelectAll"));
    bottom->addWidget(ckSelectAll);
    bottom->addStretch(1);
    auto *buttons = new QDialogButtonBox(this);
    // Button1 accepts and Button2 rejects. Their texts stay empty until Translate sets them.
    Button1 = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    Button2->setObjectName(QStringLiteral("Button2"));
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // clicked fires only when the user clicks, so the setChecked(true) in Collect does not run the
    // loop.
    connect(ckSelectAll, &QCheckBox::clicked, this, &TfmApproveTransactions::ckSelectAllClick);
    connect(lvApprove, &QTreeWidget::itemDoubleClicked, this, &TfmApproveTransactions::editOccurrence);

    // Every id gets its text from EnglishText first, and the translator then applies the current
    // language.
    for (const int id : TranslatedTextIds())
        Translate(id, EnglishText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
    resize(640, 320);
}

TfmApproveTransactions::~TfmApproveTransactions()
{
    GetTranslator().RemoveForm(this);
}

QList<int> TfmApproveTransactions::TranslatedTextIds()
{
    return {11001, 11002, 11003, 11004, 11005, 11006, 11007, 11008, 11009, 11010};
}

void TfmApproveTransactions::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 11001:
        setWindowTitle(value);
        break;
    case 11002:
        Button1->setText(value);
        break;
    case 11003:
        Button2->setText(value);
        break;
    case 11004:
        ckSelectAll->setText(value);
        break;
    case 11005:
    case 11006:
    case 11007:
    case 11008:
    case 11009:
    case 11010:
        // The column is the id minus 11005, so 11007 sets column 2, the category.
        lvApprove->headerItem()->setText(iKey - 11005, value);
        break;
    default:
        break;
    }
}

void TfmApproveTransactions::fillRow(QTreeWidgetItem *item, const TTransaction &t) const
{
    // A default-constructed QLocale, used for the amount format of both columns.
    const QLocale locale;
    item->setText(ColSchedule, m_dm.GetScheduleNameById(t.AutoScheduleId));
    item->setText(ColDate, ShortDateText(t.Date));
    item->setText(ColCategory, m_dm.GetCategoryNameById(0, t.Category));
    item->setText(ColIn, GridAmountText(t.AmountIn, locale));
    item->setText(ColOut, GridAmountText(t.AmountOut, locale));
    item->setText(ColNotes, t.Notes);
    item->setTextAlignment(ColIn, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(ColOut, Qt::AlignRight | Qt::AlignVCenter);
}

int TfmApproveTransactions::Collect(const TProcessScheduleProc &DMProc, int atid)
{
    // Both are cleared, so a second Collect starts from an empty list.
    lvApprove->clear();
    m_items.clear();
    // The callback copies each occurrence DMProc hands over into m_items.
    DMProc([this](TTransaction &t) { m_items.push_back(t); }, atid);
    // Rows of one kind stay together by name, and within a kind they follow the dates.
    std::stable_sort(m_items.begin(), m_items.end(), [this](const TTransaction &a, const TTransaction &b) {
        // Two "Rent" occurrences dated March and January and one "Gym" list as Gym, Rent January,
        // Rent March. stable_sort keeps DMProc's order when the name and the date are equal.
        const int byName = QString::localeAwareCompare(m_dm.GetScheduleNameById(a.AutoScheduleId),
                                                       m_dm.GetScheduleNameById(b.AutoScheduleId));
        return byName != 0 ? byName < 0 : a.Date < b.Date;
    });
    // The blocker keeps the item signals silent while the check states are set. Turning updates
    // off avoids a repaint for every row.
    const QSignalBlocker block(lvApprove);
    lvApprove->setUpdatesEnabled(false);
    for (const TTransaction &t : m_items) {
        auto *item = new QTreeWidgetItem(lvApprove);
        fillRow(item, t);
        item->setCheckState(ColSchedule, Qt::Checked);
    }
    lvApprove->setUpdatesEnabled(true);
    // Every column but the notes is sized to its contents; the notes column stretches instead.
    for (int c = 0; c < ColumnCount - 1; ++c)
        lvApprove->resizeColumnToContents(c);
    // Amount columns stay wide enough for a title and a usual amount even when they are blank.
    for (int c : {ColIn, ColOut})
        lvApprove->setColumnWidth(c, std::max(lvApprove->columnWidth(c), lvApprove->fontMetrics().horizontalAdvance(QStringLiteral("0,000.00")) + 12));
    // Matches the rows, which all start checked.
    ckSelectAll->setChecked(true);
    if (QTreeWidgetItem *first = lvApprove->topLevelItem(0))
        lvApprove->setCurrentItem(first);
    lvApprove->setFocus();
    // A count of 0 makes ShowForApprove return without showing the dialog.
    return static_cast<int>(m_items.size());
}

void TfmApproveTransactions::ckSelectAllClick(bool checked)
{
    lvApprove->setUpdatesEnabled(false);
    for (int i = 0; i < lvApprove->topLevelItemCount(); ++i)
        lvApprove->topLevelItem(i)->setCheckState(ColSchedule, checked ? Qt::Checked : Qt::Unchecked);
    lvApprove->setUpdatesEnabled(true);
}

void TfmApproveTransactions::editOccurrence(QTreeWidgetItem *item)
{
    // Ignores an item that is not a top-level row or has no entry in m_items.
    const int row = lvApprove->indexOfTopLevelItem(item);
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return;
    TTransaction &t = m_items[static_cast<size_t>(row)];
    // The editor works on the m_items entry itself, so what is stored later is the edited
    // occurrence. The row is redrawn only when the editor returns true.
    if (TfmTransaction::EditTransaction(t, m_dm, this, m_addCategory))
        fillRow(item, t);
}

int TfmApproveTransactions::StoreChecked(const TAddTransactionProc &AddTransProc)
{
    int lastId = 0;
    // Walks the rows by index and relies on row i being m_items[i].
    for (int i = 0; i < lvApprove->topLevelItemCount(); ++i) {
        if (lvApprove->topLevelItem(i)->checkState(ColSchedule) != Qt::Checked)
            continue;
        TTransaction &t = m_items[static_cast<size_t>(i)];
        AddTransProc(t);
        // t.Id is read after AddTransProc has taken t by reference, so it is whatever the
        // procedure leaves there. The result is 0 when no row is checked.
        lastId = t.Id;
    }
    return lastId;
}

int TfmApproveTransactions::ShowForApprove(Tdm &dm, const TProcessScheduleProc &DMProc,
                                           const TAddTransactionProc &AddTransProc, int atid, QWidget *parent,
                                           const AddCategoryProc &addCategory)
{
    TfmApproveTransactions dialog(dm, parent);
    dialog.setAddCategoryProc(addCategory);
    // With nothing due, no dialog is shown and 0 is returned.
    if (dialog.Collect(DMProc, atid) == 0)
        return 0;
    // Cancelling stores nothing.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return dialog.StoreChecked(AddTransProc);
}

int DialogApprover::ShowForApprove(const TProcessScheduleProc &DMProc, const TAddTransactionProc &AddTransProc,
                                   int atid)
{
    // Without a parent of its own, the dialog opens over the active window.
    QWidget *parent = m_parent ? m_parent : QApplication::activeWindow();
    return TfmApproveTransactions::ShowForApprove(m_dm, DMProc, AddTransProc, atid, parent, m_addCategory);
}
