#pragma once

#include "i18n/translator.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a new password twice. Two empty boxes are a match: the answer is an empty password,
// which removes the protection.
class TfmSetDBPassword : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    explicit TfmSetDBPassword(QWidget *parent = nullptr);

    // Shows the dialog; on "Set" with matching boxes puts the new password in `password` and
    // answers true, otherwise leaves it as it was.
    static bool GetPassword(QString &password, QWidget *parent = nullptr);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmSetDBPassword"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}

    void Button1Click();

    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
    QLabel *Label3;
    QPushButton *Button1;
    QPushButton *Button2;

private:
    QString m_mismatchText;
};
