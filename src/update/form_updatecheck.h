#pragma once

#include "i18n/translator.h"
#include "update/update_schedule.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// Asks whether to check for a newer version now, with the two choices about later checks.
class TfmUpdateCheck : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    explicit TfmUpdateCheck(QWidget *parent = nullptr);
    ~TfmUpdateCheck() override;

    // Shows the dialog with the check boxes set from `settings` and copies them back when it
    // closes; answers true only for "Check".
    static bool CheckForUpdate(TUpdateSettings &settings, QWidget *parent = nullptr);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmUpdateCheck"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static QList<int> TranslatedTextIds();

    QLabel *laMessage;
    QCheckBox *ckDoQuietly;
    QCheckBox *ckDoChecks;
    QPushButton *btCheck;
    QPushButton *btClose;
};
