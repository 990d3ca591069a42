/*
 * Edits the backup settings: the folder, the suffix and the number of copies kept. GetSettings
 * copies the settings into the fields, runs the dialog modally and writes the fields back only
 * when it is accepted. Button1Click accepts only when the folder exists. Otherwise it shows a
 * message and returns focus to the folder field. The folder is shown with native separators and
 * stored with '/' separators.
 */
#include "ui/dialogs/form_backup_setup.h"

#include "ui/dialogs/dialog_message.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TfmBackupSetup::TfmBackupSetup(IMessenger *messenger, QWidget *parent)
    : QDialog(parent)
    , Label1(new QLabel(this))
    , edLocation(new QLineEdit(this))
    , btLocation(new QToolButton(this))
    , Label2(new QLabel(this))
    , edSuffix(new QLineEdit(this))
    , Label3(new QLabel(this))
    , edNumber(new QSpinBox(this))
    , Button1(new QPushButton(this))
    , Button2(new QPushButton(this))
    , m_messenger(messenger)
{
    setObjectName(QStringLiteral("fmBackupSetup"));
    Label1->setBuddy(edLocation);
    Label2->setBuddy(edSuffix);
    Label3->setBuddy(edNumber);
    edLocation->setMinimumWidth(320);
    btLocation->setText(QStringLiteral("..."));
    edSuffix->setText(QStringLiteral("_backup"));
    // These defaults of 0 to 20 copies, starting at 3, hold until GetSettings puts in the stored
    // value.
    edNumber->setRange(0, 20);
    edNumber->setValue(3);
    connect(btLocation, &QToolButton::clicked, this, [this] {
        // The picker opens at the folder typed so far and takes Label1's text as its title.
        const QString folder = QFileDialog::getExistingDirectory(this, Label1->text(), edLocation->text());
        // A cancelled picker returns an empty string, which leaves the typed folder unchanged.
        if (!folder.isEmpty())
            edLocation->setText(QDir::toNativeSeparators(folder));
    });

    Button1->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    // ActionRole, not AcceptRole, so the button box never accepts by itself and Button1Click
    // decides whether the dialog closes.
    buttons->addButton(Button1, QDialogButtonBox::ActionRole);
    buttons->addButton(Button2, QDialogButtonBox::RejectRole);
    connect(Button1, &QPushButton::clicked, this, &TfmBackupSetup::Button1Click);
    // Button2 closes the dialog without changes through the box's rejected signal.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *location = new QHBoxLayout;
    location->addWidget(edLocation, 1);
    location->addWidget(btLocation);
    auto *form = new QFormLayout;
    form->addRow(Label1, location);
    form->addRow(Label2, edSuffix);
    form->addRow(Label3, edNumber);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTabOrder(edLocation, btLocation);
    setTabOrder(btLocation, edSuffix);
    setTabOrder(edSuffix, edNumber);

    for (int id : TranslatedTextIds())
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
    // Set after Translate, so the "..." button is named by the label's translated text.
    btLocation->setAccessibleName(Label1->text());
}

const QList<int> &TfmBackupSetup::TranslatedTextIds()
{
    static const QList<int> ids{12001, 12002, 12003, 12004, 12005, 12006};
    return ids;
}

void TfmBackupSetup::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 12001:
        setWindowTitle(value);
        break;
    case 12002:
        Label1->setText(value);
        break;
    case 12003:
        Label2->setText(value);
        break;
    case 12004:
        Label3->setText(value);
        break;
    case 12005:
        Button1->setText(value);
        break;
    case 12006:
        Button2->setText(value);
        break;
    default:
        break;
    }
}

void TfmBackupSetup::Button1Click()
{
    // Copies into a folder that is not there would fail at the end of the run, unseen.
    if (QFileInfo(edLocation->text().trimmed()).isDir()) {
        accept();
        return;
    }
    // Through ShowDialogMessage the text reaches the messenger when there is one, or else a box
    // over this dialog. The dialog stays open either way.
    ShowDialogMessage(m_messenger, this, TranslatedText(QStringLiteral("TfmWelcome"), 26018), MessageIcon::Information);
    edLocation->setFocus();
}

bool TfmBackupSetup::GetSettings(TBackupSettings &Settings, IMessenger *messenger, QWidget *parent)
{
    TfmBackupSetup dialog(messenger, parent);
    dialog.edLocation->setText(QDir::toNativeSeparators(Settings.Location));
    dialog.edSuffix->setText(Settings.Suffix);
    // QSpinBox clamps the value into 0..20, so a stored 25 shows as 20.
    dialog.edNumber->setValue(Settings.Histories);
    // On cancel, Settings is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Trimmed and stored with '/' separators: " C:\Backups " is stored as "C:/Backups".
    Settings.Location = QDir::fromNativeSeparators(dialog.edLocation->text().trimmed());
    Settings.Suffix = dialog.edSuffix->text();
    Settings.Histories = dialog.edNumber->value();
    return true;
}
