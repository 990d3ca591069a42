/*
 * Shows a window with two password boxes and answers the first box's text once both hold the same
 * text. The Set button gets an action role instead of the accept role, so its click runs
 * Button1Click, which accepts only on a match. A mismatch shows a message and leaves the window
 * open for another try.
 */
#include "ui/dialogs/form_protect_database.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfmSetDBPassword::TfmSetDBPassword(QWidget *parent)
    : QDialog(parent)
    , Label1(new QLabel(this))
    , Edit1(new QLineEdit(this))
    , Label2(new QLabel(this))
    , Edit2(new QLineEdit(this))
    , Label3(new QLabel(this))
    , Button1(new QPushButton(this))
    , Button2(new QPushButton(this))
{
    setObjectName(QStringLiteral("fmSetDBPassword"));
    Label1->setWordWrap(true);
    Label3->setWordWrap(true);
    Label3->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit2->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    Button1->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(Button1, QDialogButtonBox::ActionRole);
    buttons->addButton(Button2, QDialogButtonBox::RejectRole);
    connect(Button1, &QPushButton::clicked, this, &TfmSetDBPassword::Button1Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(Label2);
    layout->addWidget(Edit2);
    layout->addWidget(Label3);
    layout->addWidget(buttons);

    // Keys 22001 to 22007 are loaded at once; 22007 is not shown but kept as the mismatch message.
    for (int id = 22001; id <= 22007; ++id)
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
    PostTranslate();
}

void TfmSetDBPassword::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 22001:
        setWindowTitle(value);
        break;
    case 22002:
        Label1->setText(value);
        break;
    case 22003:
        Label2->setText(value);
        break;
    case 22004:
        Label3->setText(value);
        break;
    case 22005:
        Button1->setText(value);
        break;
    case 22006:
        Button2->setText(value);
        break;
    case 22007:
        m_mismatchText = value;
        break;
    default:
        break;
    }
}

void TfmSetDBPassword::Button1Click()
{
    // Two empty boxes also match, so an empty password can be returned.
    if (Edit1->text() == Edit2->text()) {
        accept();
        return;
    }
    QMessageBox box(QMessageBox::Information, QString(), m_mismatchText, QMessageBox::Ok, this);
    box.exec();
}

bool TfmSetDBPassword::GetPassword(QString &password, QWidget *parent)
{
    TfmSetDBPassword dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog object still exists here, so the box's text can be read after exec returns.
    password = dialog.Edit1->text();
    return true;
}
