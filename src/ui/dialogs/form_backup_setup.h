#pragma once

#include "i18n/translator.h"
#include "store/backup_service.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class IMessenger;

// Where backup copies go, the suffix in their names and how many older copies are kept.
class TfmBackupSetup : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    explicit TfmBackupSetup(IMessenger *messenger, QWidget *parent = nullptr);

    // Shows the dialog on `Settings`; on Save with an existing folder puts the new settings in
    // `Settings` and answers true, otherwise leaves them as they were.
    static bool GetSettings(TBackupSettings &Settings, IMessenger *messenger, QWidget *parent = nullptr);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmBackupSetup"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static const QList<int> &TranslatedTextIds();

    void Button1Click();

    QLabel *Label1;
    QLineEdit *edLocation;
    QToolButton *btLocation;
    QLabel *Label2;
    QLineEdit *edSuffix;
    QLabel *Label3;
    QSpinBox *edNumber;
    QPushButton *Button1;
    QPushButton *Button2;

private:
    IMessenger *m_messenger;
};
