/*
 * Shows the budget file registry kept by the data module as a two-column list of alias and native
 * path, and lets the user add, edit, remove and mark the default entry. Each change is written
 * back at once with SaveBudgetFiles. After every change UpdateBudgetFilesView rebuilds the rows
 * from the registry's vector, so a row's position is always the entry's index in that vector, and
 * selectedIndex relies on this. UpdateDefaultBox keeps the default check box in step with the
 * selected row. GetBudgetFile runs the dialog modally and returns a copy of the entry that was
 * selected when Open selected accepted it.
 */
#include "ui/dialogs/form_budget_file_manager.h"

#include "app/data_module.h"
#include "store/budget_registry.h"
#include "ui/dialogs/dialog_message.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

TfmBudgetFileManager::TfmBudgetFileManager(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , Label1(new QLabel(this))
    , ListView1(new QTreeWidget(this))
    , btAdd(new QPushButton(this))
    , btEdit(new QPushButton(this))
    , btDelete(new QPushButton(this))
    , cbMarkDefault(new QCheckBox(this))
    , btOpenSelected(new QPushButton(this))
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmBudgetFileManager"));
    Label1->setBuddy(ListView1);
    // Column 0 holds the alias and column 1 the file path; every row is top level, so no root
    // decoration is drawn.
    ListView1->setColumnCount(2);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting stays off, because a sorted view would no longer match row number to registry index.
    ListView1->setSortingEnabled(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->header()->setStretchLastSection(true);
    ListView1->setColumnWidth(0, 150);
    // Room for the 150-pixel alias column plus 260 pixels for the path.
    ListView1->setMinimumWidth(150 + 260);
    ListView1->setAlternatingRowColors(true);
    btOpenSelected->setDefault(true);

    connect(btAdd, &QPushButton::clicked, this, &TfmBudgetFileManager::btAddClick);
    connect(btEdit, &QPushButton::clicked, this, &TfmBudgetFileManager::btEditClick);
    connect(btDelete, &QPushButton::clicked, this, &TfmBudgetFileManager::btDeleteClick);
    connect(cbMarkDefault, &QCheckBox::clicked, this, &TfmBudgetFileManager::cbMarkDefaultClick);
    connect(btOpenSelected, &QPushButton::clicked, this, &TfmBudgetFileManager::btOpenSelectedClick);
    // A double click opens the row the same way as the Open selected button, with the same
    // existence check.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TfmBudgetFileManager::btOpenSelectedClick);
    // Each selection change reads the default mark again for the new row.
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TfmBudgetFileManager::UpdateDefaultBox);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btAdd);
    buttons->addWidget(btEdit);
    buttons->addWidget(btDelete);
    buttons->addStretch(1);
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(ListView1, 1, 0);
    grid->addLayout(buttons, 1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cbMarkDefault);
    bottom->addStretch(1);
    bottom->addWidget(btOpenSelected);
    grid->addLayout(bottom, 2, 0, 1, 2);

    for (int id : TranslatedTextIds())
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
    // Copied after the translation loop so that the list gets the translated label text.
    ListView1->setAccessibleName(Label1->text());
    // The size is at least 560 by 300 and is then fixed, so the dialog cannot be resized.
    resize(sizeHint().expandedTo(QSize(560, 300)));
    setFixedSize(size());
}

const QList<int> &TfmBudgetFileManager::TranslatedTextIds()
{
    static const QList<int> ids{13001, 13002, 13003, 13004, 13005, 13006, 13007, 13008, 13009, 13010, 13011, 13012};
    return ids;
}

void TfmBudgetFileManager::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 13001:
        setWindowTitle(value);
        break;
    case 13002:
        Label1->setText(value);
        break;
    case 13003:
        btAdd->setText(value);
        break;
    case 13004:
        btDelete->setText(value);
        break;
    case 13005:
        btOpenSelected->setText(value);
        break;
    case 13006:
        ListView1->headerItem()->setText(0, value);
        break;
    case 13007:
        ListView1->headerItem()->setText(1, value);
        break;
    case 13008:
        btEdit->setText(value);
        break;
    case 13009:
        cbMarkDefault->setText(value);
        break;
    default:
        break; // the messages are read when they are shown
    }
}

void TfmBudgetFileManager::UpdateBudgetFilesView(const QString &selectFileName)
{
    // Blocks itemSelectionChanged while rows are cleared and added, so UpdateDefaultBox runs only
    // once, at the end, instead of for every step.
    const QSignalBlocker block(ListView1);
    ListView1->clear();
    // Row 0 is the fallback. With entries a, b and c and selectFileName equal to b's name, select
    // becomes 1; an empty or unknown name leaves it at 0.
    int select = 0;
    const std::vector<TBudgetFile> &files = m_dm.BudgetFiles().GetBudgetFileList();
    for (int i = 0; i < int(files.size()); ++i) {
        new QTreeWidgetItem(ListView1, {files[i].Alias, QDir::toNativeSeparators(files[i].FileName)});
        if (!selectFileName.isEmpty() && files[i].FileName == selectFileName)
            select = i;
    }
    // On an empty registry there is no row 0, so nothing is selected.
    if (QTreeWidgetItem *item = ListView1->topLevelItem(select))
        ListView1->setCurrentItem(item);
    UpdateDefaultBox();
}

int TfmBudgetFileManager::selectedIndex() const
{
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int index = ListView1->indexOfTopLevelItem(selected.constFirst());
    // A row past the end of the registry, as a view not yet rebuilt would have, counts as no
    // selection, so callers may index the vector with any result of 0 or above.
    return index < int(m_dm.BudgetFiles().GetBudgetFileList().size()) ? index : -1;
}

void TfmBudgetFileManager::UpdateDefaultBox()
{
    // Setting the box is not a click: the default mark changes only when the user ticks it.
    const QSignalBlocker block(cbMarkDefault);
    const int index = selectedIndex();
    // The box is enabled whenever there are entries, even with no row selected; a tick then does
    // nothing, because cbMarkDefaultClick needs a selection.
    cbMarkDefault->setEnabled(!m_dm.BudgetFiles().GetBudgetFileList().empty());
    cbMarkDefault->setChecked(index >= 0
                              && m_dm.BudgetFiles().IsBudgetFileDefault(m_dm.BudgetFiles().GetBudgetFileList()[index]));
}

void TfmBudgetFileManager::ShowMessage(int id, const QStringList &args)
{
    // Fills args into the translated text and shows it as an error through the data module's
    // messenger.
    ShowDialogMessage(m_dm.messenger(), this, FormatText(TranslatedText(GetTranslateSectionName(), id), args),
                      MessageIcon::Error);
}

void TfmBudgetFileManager::btAddClick()
{
    TBudgetFile entry;
    // a file that was not created or restored is never registered
    if (!m_dm.AskForDatabase(entry, 2) || entry.FileName.isEmpty() || !QFileInfo::exists(entry.FileName))
        return;
    TBudgetFileRegistry &registry = m_dm.BudgetFiles();
    // The new entry goes to the end of the list, SaveBudgetFiles writes the whole list, and the
    // view then selects the new entry by file name.
    registry.GetBudgetFileList().push_back(entry);
    registry.SaveBudgetFiles();
    UpdateBudgetFilesView(entry.FileName);
}

void TfmBudgetFileManager::btEditClick()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    TBudgetFileRegistry &registry = m_dm.BudgetFiles();
    // A copy, not a reference: the vector entry is overwritten below, and the old values are still
    // needed for the comparisons.
    const TBudgetFile original = registry.GetBudgetFileList()[index];
    // The dialog works on a copy: the entry changes only when what the dialog chose was done.
    TBudgetFile edited = original;
    if (!m_dm.AskForDatabase(edited, 3, &registry.GetBudgetFileList()[index]))
        return;
    // Read before the entry is overwritten, since the registry is asked about the old values.
    const bool wasDefault = registry.IsBudgetFileDefault(original);
    registry.GetBudgetFileList()[index] = edited;
    registry.SaveBudgetFiles();
    // When a default entry's file name changed, it is marked again so the default follows the new
    // file.
    if (wasDefault && edited.FileName != original.FileName)
        registry.SetDefaultBudgetFileName(&registry.GetBudgetFileList()[index]);
    // The open file takes the edited values only when it is this entry and still points at the
    // same file; after a change of file it stays as it was.
    if (m_dm.CurrentBudgetFile == original && edited.FileName == original.FileName)
        m_dm.CurrentBudgetFile = edited;
    UpdateBudgetFilesView(edited.FileName);
}

void TfmBudgetFileManager::btDeleteClick()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    TBudgetFileRegistry &registry = m_dm.BudgetFiles();
    // Copied because the entry is erased below while its file name is still used.
    const TBudgetFile entry = registry.GetBudgetFileList()[index];
    // The open file is forgotten when it is the one being removed, whether or not the file itself
    // is later kept.
    if (m_dm.CurrentBudgetFile && m_dm.CurrentBudgetFile->FileName == entry.FileName)
        m_dm.ForgetCurrentBudgetFile();
    IMessenger *messenger = m_dm.messenger();
    // Only an existing file is offered for the trash, with No as the default answer. A failed move
    // is reported, but the entry is removed from the registry all the same.
    if (QFileInfo::exists(entry.FileName) && messenger
        && messenger->ShowMessage(TranslatedText(GetTranslateSectionName(), 13010), MessageIcon::Question,
                                  MessageButtons::YesNo, MessageAnswer::No)
               == MessageAnswer::Yes
        && !m_dm.MoveBudgetFileToTrash(entry.FileName))
        ShowMessage(13011, {QDir::toNativeSeparators(entry.FileName)});
    // The box mirrors the selected row, so a tick here means the removed entry was the default,
    // and the default is cleared.
    if (cbMarkDefault->isChecked())
        registry.SetDefaultBudgetFileName(nullptr);
    registry.GetBudgetFileList().erase(registry.GetBudgetFileList().begin() + index);
    registry.SaveBudgetFiles();
    // No file name is passed, so the view falls back to the first row.
    UpdateBudgetFilesView();
}

void TfmBudgetFileManager::cbMarkDefaultClick(bool checked)
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    TBudgetFileRegistry &registry = m_dm.BudgetFiles();
    // Unticking clears the default altogether rather than moving it to another entry.
    registry.SetDefaultBudgetFileName(checked ? &registry.GetBudgetFileList()[index] : nullptr);
}

void TfmBudgetFileManager::btOpenSelectedClick()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    // Accepts only when the file still exists on disk; otherwise the dialog stays open and shows
    // message 13012.
    if (QFileInfo::exists(m_dm.BudgetFiles().GetBudgetFileList()[index].FileName)) {
        accept();
        return;
    }
    ShowMessage(13012);
}

std::optional<TBudgetFile> TfmBudgetFileManager::GetBudgetFile(Tdm &dm, const std::optional<TBudgetFile> &current,
                                                               QWidget *parent)
{
    TfmBudgetFileManager dialog(dm, parent);
    // With no current entry, the first row is preselected.
    dialog.UpdateBudgetFilesView(current ? current->FileName : QString());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The registry may have changed while the dialog was open, but every change rebuilt the view,
    // so the selected row still indexes the current list.
    const int index = dialog.selectedIndex();
    if (index < 0)
        return std::nullopt;
    return dm.BudgetFiles().GetBudgetFileList()[index];
}
