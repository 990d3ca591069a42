/*
 * A modal password prompt. GetPassword runs the dialog on the stack and copies the line edit's
 * text out only on accept. DialogPasswordPrompt routes the core's password question to it, over
 * the active window.
 */
#include "ui/dialogs/form_db_password.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmDBPassword::TfmDBPassword(QWidget *parent)
    : QDialog(parent)
    , Label1(new QLabel(this))
    , Edit1(new QLineEdit(this))
    , Button1(new QPushButton(this))
    , Button2(new QPushButton(this))
{
    setObjectName(QStringLiteral("fmDBPassword"));
    Edit1->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(Edit1);
    // As the default button, Button1 takes Enter; the button box turns its accepted and rejected
    // signals into accept and reject.
    Button1->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(Button1, QDialogButtonBox::AcceptRole);
    buttons->addButton(Button2, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // These four ids are the keys Translate handles; each text comes from TranslatedText for this
    // form's section.
    for (int id = 17001; id <= 17004; ++id)
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
    PostTranslate();
}

void TfmDBPassword::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 17001:
        setWindowTitle(value);
        break;
    case 17002:
        Label1->setText(value);
        break;
    case 17003:
        Button1->setText(value);
        break;
    case 17004:
        Button2->setText(value);
        break;
    default:
        break;
    }
}

bool TfmDBPassword::GetPassword(QString &password, QWidget *parent)
{
    TfmDBPassword dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    password = dialog.Edit1->text();
    return true;
}

bool DialogPasswordPrompt::GetPassword(const QString &fileName, QString &password)
{
    // The prompt is the same for every file.
    Q_UNUSED(fileName);
    return TfmDBPassword::GetPassword(password, QApplication::activeWindow());
}
