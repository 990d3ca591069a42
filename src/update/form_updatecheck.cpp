/*
 * Shows a fixed-size dialog that asks whether to check for updates now, with two check boxes for
 * the update settings. CheckForUpdate loads the boxes from a TUpdateSettings, runs the dialog
 * modally, writes the boxes back and reports whether Check was pressed.
 */
#include "update/form_updatecheck.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmUpdateCheck::TfmUpdateCheck(QWidget *parent)
    : QDialog(parent)
    , laMessage(new QLabel(this))
    , ckDoQuietly(new QCheckBox(this))
    , ckDoChecks(new QCheckBox(this))
    , btCheck(new QPushButton(this))
    , btClose(new QPushButton(this))
{
    setObjectName(QStringLiteral("fmUpdateCheck"));
    laMessage->setWordWrap(true);
    laMessage->setMinimumWidth(420);
    btCheck->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(btCheck, QDialogButtonBox::AcceptRole);
    buttons->addButton(btClose, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(laMessage);
    layout->addSpacing(8);
    layout->addWidget(ckDoQuietly);
    layout->addWidget(ckDoChecks);
    layout->addWidget(buttons);
    // With a fixed size constraint the dialog takes the layout's size hint. The word-wrapped
    // message, at least 420 pixels wide, then wraps instead of stretching the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Every id is first set from the language file's section, and then the translator is asked to
    // translate the dialog.
    for (const int id : TranslatedTextIds())
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
}

TfmUpdateCheck::~TfmUpdateCheck()
{
    GetTranslator().RemoveForm(this);
}

QList<int> TfmUpdateCheck::TranslatedTextIds()
{
    return {64001, 64002, 64003, 64004, 64005, 64006};
}

void TfmUpdateCheck::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 64001:
        setWindowTitle(value);
        break;
    case 64002:
        laMessage->setText(value);
        break;
    case 64003:
        ckDoQuietly->setText(value);
        break;
    case 64004:
        ckDoChecks->setText(value);
        break;
    case 64005:
        btCheck->setText(value);
        break;
    case 64006:
        btClose->setText(value);
        break;
    default:
        break;
    }
}

bool TfmUpdateCheck::CheckForUpdate(TUpdateSettings &settings, QWidget *parent)
{
    TfmUpdateCheck dialog(parent);
    dialog.ckDoQuietly->setChecked(settings.DoQuietly);
    dialog.ckDoChecks->setChecked(settings.DoChecks);
    const bool check = dialog.exec() == QDialog::Accepted;
    // The boxes are written back whichever button closed the dialog, so a box changed before
    // pressing Close or Escape is still saved. The return value only tells whether to check now.
    settings.DoQuietly = dialog.ckDoQuietly->isChecked();
    settings.DoChecks = dialog.ckDoChecks->isChecked();
    return check;
}
