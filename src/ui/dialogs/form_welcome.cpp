/*
 * Builds and runs the budget file dialog: three radio buttons choose whether a file is created,
 * used as it is or restored from a backup, and text boxes hold the file, the backup and the alias.
 * doWelcome fills the boxes from the caller's strings, runs the dialog modally and, only after
 * acceptance, writes the trimmed texts back along with action(). Proceed hands the trimmed texts
 * and the chosen action to the check callback and accepts only on BudgetFileRefusal::None; any
 * other answer is shown through the messenger and the dialog stays open. ChooseBudgetFileName is
 * the file picker behind both browse buttons, and DialogBudgetFilePrompt opens this dialog for the
 * data module over the active window.
 */
#include "ui/dialogs/form_welcome.h"

#include "store/app_paths.h"
#include "store/budget_registry.h"
#include "ui/dialogs/dialog_message.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A text box with a button that opens a file dialog; the box stays editable.
QWidget *fileNameBox(QWidget *parent, QLineEdit *edit, QToolButton *button)
{
    // The box takes the edit and the button as its children through its layout; zero margins let
    // this composite row line up with widgets placed directly in the grid.
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    button->setText(QStringLiteral("..."));
    return box;
}

} // namespace

QString BudgetFileFilter()
{
    // The description is text 29127 of the TfmMain section with the application name filled in;
    // both extensions are always listed together.
    return FormatText(TranslatedText(QStringLiteral("TfmMain"), 29127), {ApplicationName()})
           + QStringLiteral(" (*.tlwf *.mdb)");
}

QString ChooseBudgetFileName(QWidget *parent, bool save, const QString &start)
{
    QFileDialog dialog(parent, QString(), start, BudgetFileFilter());
    // A name typed without an extension gets .tlwf appended by the dialog, so new files get that
    // extension.
    dialog.setDefaultSuffix(QStringLiteral("tlwf"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name is preselected only when start is an existing file or a new file is being saved;
    // opening from a folder preselects nothing. Example: saving with start "D:/b/home.tlwf"
    // proposes "home.tlwf" even if that file does not exist yet.
    if (QFileInfo(start).isFile() || save)
        dialog.selectFile(QFileInfo(start).fileName());
    // Cancel and an acceptance with no selection both answer an empty string, which the browse
    // handlers take as "leave the box as it is".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

TfmWelcome::TfmWelcome(int dialogType, BudgetFileCheck check, IMessenger *messenger, QWidget *parent)
    : QDialog(parent)
    , Label2(new QLabel(this))
    , rbCreate(new QRadioButton(this))
    , rbUse(new QRadioButton(this))
    , rbRestore(new QRadioButton(this))
    , laBackup(new QLabel(this))
    , edBackup(new QLineEdit(this))
    , btBackup(new QToolButton(this))
    , Label1(new QLabel(this))
    , edDatabase(new QLineEdit(this))
    , btDatabase(new QToolButton(this))
    , Label3(new QLabel(this))
    , edAlias(new QLineEdit(this))
    , btProceed(new QPushButton(this))
    , btExit(new QPushButton(this))
    , m_dialogType(dialogType)
    , m_check(std::move(check))
    , m_messenger(messenger)
{
    setObjectName(QStringLiteral("fmWelcome"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    // Buddies let each label's mnemonic move focus to its box.
    laBackup->setBuddy(edBackup);
    Label1->setBuddy(edDatabase);
    Label3->setBuddy(edAlias);
    edDatabase->setMinimumWidth(360);
    // The group keeps the three choices exclusive; each handler runs rbClick only for the button
    // that becomes checked, so one switch runs it once rather than once for the old and once for
    // the new button.
    auto *radios = new QButtonGroup(this);
    for (QRadioButton *rb : {rbCreate, rbUse, rbRestore}) {
        radios->addButton(rb);
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rbClick();
        });
    }
    // The backup is always picked as an existing file; a cancelled picker leaves the typed text
    // alone.
    connect(btBackup, &QToolButton::clicked, this, [this] {
        const QString chosen = ChooseBudgetFileName(this, false, edBackup->text());
        if (!chosen.isEmpty())
            edBackup->setText(chosen);
    });
    connect(btDatabase, &QToolButton::clicked, this, [this] {
        // Create mode asks for a save name, which may not exist yet; the other modes need an
        // existing file. The mode is read at click time, so switching radios changes how the
        // picker behaves.
        const QString chosen = ChooseBudgetFileName(this, rbCreate->isChecked(), edDatabase->text());
        if (!chosen.isEmpty())
            edDatabase->setText(chosen);
    });

    // As the default button, Proceed is pressed by Enter in any of the text boxes.
    btProceed->setDefault(true);
    btProceed->setAutoDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(btProceed, QDialogButtonBox::ActionRole);
    buttons->addButton(btExit, QDialogButtonBox::RejectRole);
    // Proceed is not wired to the button box's accepted signal: btProceedClick alone decides
    // whether to accept. Exit has the reject role, so both it and Escape end the dialog as
    // Cancelled.
    connect(btProceed, &QPushButton::clicked, this, &TfmWelcome::btProceedClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(laBackup, 0, 0);
    grid->addWidget(fileNameBox(this, edBackup, btBackup), 0, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(fileNameBox(this, edDatabase, btDatabase), 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(edAlias, 2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(rbCreate);
    layout->addWidget(rbUse);
    layout->addWidget(rbRestore);
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setTabOrder(edBackup, edDatabase);
    setTabOrder(edDatabase, edAlias);

    // Every listed id is sent through Translate once here; ids that Translate has no case for are
    // read later by ShowRefusal.
    for (int id : TranslatedTextIds())
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
    // The browse buttons only show "...", so they take their rows' label texts as accessible
    // names; this must come after the translation loop to get translated text.
    btBackup->setAccessibleName(laBackup->text());
    btDatabase->setAccessibleName(Label1->text());
    // A default alias; doWelcome replaces it only when the caller's alias is non-empty or when an
    // entry is edited.
    edAlias->setText(TranslatedText(QStringLiteral("TDM"), 30018));
    (dialogType == 3 ? rbUse : rbCreate)->setChecked(true);
    rbClick();
}

const QList<int> &TfmWelcome::TranslatedTextIds()
{
    static const QList<int> ids{26001, 26002, 26003, 26004, 26005, 26006, 26007, 26008, 26009,
                                26010, 26011, 26012, 26013, 26014, 26015, 26016, 26017, 26018};
    return ids;
}

void TfmWelcome::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 26002:
        Label1->setText(value);
        break;
    case 26003:
        laBackup->setText(value);
        break;
    case 26004:
        Label2->setText(value);
        break;
    case 26005:
        Label3->setText(value);
        break;
    case 26006:
        rbCreate->setText(value);
        break;
    case 26007:
        rbUse->setText(value);
        break;
    case 26008:
        rbRestore->setText(value);
        break;
    case 26009:
        btProceed->setText(value);
        break;
    // Two titles exist, one for editing (type 3) and one for every other type; each case sets the
    // title only in its own mode, so the order of the ids does not matter.
    case 26011:
        if (m_dialogType != 3)
            setWindowTitle(value);
        break;
    case 26012:
        if (m_dialogType == 3)
            setWindowTitle(value);
        break;
    case 26013:
        btExit->setText(value);
        break;
    default:
        break; // the refusals are read when they are shown
    }
}

BudgetFileAction TfmWelcome::action() const
{
    // Cancelled comes back only if no radio is checked, which the constructor prevents by checking
    // one.
    if (rbCreate->isChecked())
        return BudgetFileAction::Create;
    if (rbUse->isChecked())
        return BudgetFileAction::UseExisting;
    if (rbRestore->isChecked())
        return BudgetFileAction::RestoreFromBackup;
    return BudgetFileAction::Cancelled;
}

void TfmWelcome::rbClick()
{
    // Only Restore shows the backup row; its text is still kept and written back by doWelcome in
    // every mode.
    const bool restore = rbRestore->isChecked();
    laBackup->setVisible(restore);
    edBackup->setVisible(restore);
    btBackup->setVisible(restore);
}

void TfmWelcome::btProceedClick()
{
    // Without a check callback every answer is accepted. The check sees the trimmed texts, which
    // are the same texts doWelcome writes back.
    const BudgetFileRefusal refusal = m_check ? m_check(action(), edDatabase->text().trimmed(),
                                                       edAlias->text().trimmed(), edBackup->text().trimmed())
                                              : BudgetFileRefusal::None;
    if (refusal == BudgetFileRefusal::None) {
        accept();
        return;
    }
    ShowRefusal(refusal);
}

void TfmWelcome::ShowRefusal(BudgetFileRefusal refusal)
{
    // Each refusal maps to a text id of this form's section, looked up at the moment it is shown.
    ShowDialogMessage(m_messenger, this, TranslatedText(GetTranslateSectionName(), BudgetFileRefusalTextId(refusal)),
                      MessageIcon::Information);
}

BudgetFileAction TfmWelcome::doWelcome(int dialogType, QString &fileName, QString &alias, QString &backup,
                                       const BudgetFileCheck &check, IMessenger *messenger, QWidget *parent)
{
    // The dialog exists only for this call; exec runs it modally.
    TfmWelcome dialog(dialogType, check, messenger, parent);
    dialog.edDatabase->setText(fileName);
    // For a new entry with an empty alias the translated default alias from the constructor stays;
    // when editing, the caller's alias is shown even if it is empty.
    if (!alias.isEmpty() || dialogType == 3)
        dialog.edAlias->setText(alias);
    dialog.edBackup->setText(backup);
    // On cancel none of the caller's strings are changed.
    if (dialog.exec() != QDialog::Accepted)
        return BudgetFileAction::Cancelled;
    fileName = dialog.edDatabase->text().trimmed();
    alias = dialog.edAlias->text().trimmed();
    backup = dialog.edBackup->text().trimmed();
    return dialog.action();
}

BudgetFileAction DialogBudgetFilePrompt::GetBudgetFile(int dialogType, QString &fileName, QString &alias,
                                                       QString &backupFile, const BudgetFileCheck &check)
{
    return TfmWelcome::doWelcome(dialogType, fileName, alias, backupFile, check, m_messenger,
                                 QApplication::activeWindow());
}
