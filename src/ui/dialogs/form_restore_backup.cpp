/*
 * Lists the backup copies it is handed, each with its file name and the time it was made, and
 * closes with the path the user picks. The user can pick the current row through Restore or a
 * double-click, or any budget file through the Other button. The chosen path is kept in m_chosen,
 * and ChooseBackup answers it after an accepted exec, or an empty string otherwise.
 */
#include "ui/dialogs/form_restore_backup.h"

#include "ui/dialogs/form_welcome.h"
#include "i18n/date_texts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfmRestoreBackup::TfmRestoreBackup(const QString &folder, const std::vector<TBackupCopy> &copies, QWidget *parent)
    : QDialog(parent)
    , laCopies(new QLabel(this))
    , lvCopies(new QTreeWidget(this))
    , laNote(new QLabel(this))
    , btRestore(new QPushButton(this))
    , btOther(new QPushButton(this))
    , btCancel(new QPushButton(this))
    , m_folder(folder)
{
    setObjectName(QStringLiteral("fmRestoreBackup"));
    laCopies->setBuddy(lvCopies);
    laCopies->setWordWrap(true);
    laNote->setWordWrap(true);
    lvCopies->setColumnCount(2);
    lvCopies->setRootIsDecorated(false);
    lvCopies->setUniformRowHeights(true);
    lvCopies->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCopies->setAllColumnsShowFocus(true);
    // The rows stay in the order of the copies vector as it was given.
    lvCopies->setSortingEnabled(false);
    lvCopies->header()->setStretchLastSection(false);
    lvCopies->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvCopies->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lvCopies->setMinimumSize(520, 220);
    // The full path is kept in the item's user data while the row shows only the file name; the
    // tooltip shows the full path with native separators.
    for (const TBackupCopy &copy : copies) {
        auto *item = new QTreeWidgetItem(lvCopies, {QFileInfo(copy.FileName).fileName(),
                                                    ShortDateTimeText(copy.Made)});
        item->setData(0, Qt::UserRole, copy.FileName);
        item->setToolTip(0, QDir::toNativeSeparators(copy.FileName));
    }
    // Making the first row current lets Restore act at once, without a click first.
    if (QTreeWidgetItem *first = lvCopies->topLevelItem(0))
        lvCopies->setCurrentItem(first);
    // With no copies, Restore is disabled and is not the default button, which leaves Other and
    // Cancel.
    btRestore->setEnabled(!copies.empty());

    btRestore->setDefault(!copies.empty());
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(btRestore, QDialogButtonBox::ActionRole);
    buttons->addButton(btOther, QDialogButtonBox::ActionRole);
    buttons->addButton(btCancel, QDialogButtonBox::RejectRole);
    connect(btRestore, &QPushButton::clicked, this, &TfmRestoreBackup::btRestoreClick);
    connect(btOther, &QPushButton::clicked, this, &TfmRestoreBackup::btOtherClick);
    // A double-click on a row acts like Restore for that row.
    connect(lvCopies, &QTreeWidget::itemDoubleClicked, this, &TfmRestoreBackup::btRestoreClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(laCopies);
    layout->addWidget(lvCopies, 1);
    layout->addWidget(laNote);
    layout->addWidget(buttons);

    for (int id : TranslatedTextIds())
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
}

const QList<int> &TfmRestoreBackup::TranslatedTextIds()
{
    static const QList<int> ids{33001, 33002, 33003, 33004, 33005, 33006, 33007, 33008};
    return ids;
}

void TfmRestoreBackup::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 33001:
        setWindowTitle(value);
        break;
    case 33002:
        // The folder is put into the label's text, and the list's accessible name follows the
        // label.
        laCopies->setText(FormatText(value, {QDir::toNativeSeparators(m_folder)}));
        lvCopies->setAccessibleName(laCopies->text());
        break;
    case 33003:
        lvCopies->headerItem()->setText(0, value);
        break;
    case 33004:
        lvCopies->headerItem()->setText(1, value);
        break;
    case 33005:
        btRestore->setText(value);
        break;
    case 33006:
        btOther->setText(value);
        break;
    case 33007:
        btCancel->setText(value);
        break;
    case 33008:
        laNote->setText(value);
        break;
    default:
        break;
    }
}

void TfmRestoreBackup::btRestoreClick()
{
    const QTreeWidgetItem *item = lvCopies->currentItem();
    // Restore with no current row does nothing and the dialog stays open.
    if (!item)
        return;
    m_chosen = item->data(0, Qt::UserRole).toString();
    accept();
}

void TfmRestoreBackup::btOtherClick()
{
    // The file chooser starts in the backup folder; cancelling it leaves this dialog open.
    const QString chosen = ChooseBudgetFileName(this, false, m_folder);
    if (chosen.isEmpty())
        return;
    m_chosen = chosen;
    accept();
}

QString TfmRestoreBackup::ChooseBackup(const QString &folder, const std::vector<TBackupCopy> &copies, QWidget *parent)
{
    TfmRestoreBackup dialog(folder, copies, parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenFile();
}
