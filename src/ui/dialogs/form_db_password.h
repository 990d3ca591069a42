#pragma once

#include "model/user_interaction.h"
#include "i18n/translator.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the password of a protected budget file. Keeps nothing: the text goes to the caller.
class TfmDBPassword : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    explicit TfmDBPassword(QWidget *parent = nullptr);

    // Shows the dialog; on OK puts the entered text in `password` and answers true, otherwise
    // leaves `password` as it was.
    static bool GetPassword(QString &password, QWidget *parent = nullptr);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmDBPassword"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *Button1;
    QPushButton *Button2;
};

// The desktop program's answer to the core's password question: the dialog above over the
// active window.
class DialogPasswordPrompt : public IPasswordPrompt
{
public:
    bool GetPassword(const QString &fileName, QString &password) override;
};
