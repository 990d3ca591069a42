#pragma once

#include "i18n/translator.h"
#include "store/backup_service.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// Chooses the backup copy to restore: the copies in the backup folder, newest first with the time
// each was made, or any other budget file through "Other File...".
class TfmRestoreBackup : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    TfmRestoreBackup(const QString &folder, const std::vector<TBackupCopy> &copies, QWidget *parent = nullptr);

    // Answers the chosen file, empty when cancelled.
    static QString ChooseBackup(const QString &folder, const std::vector<TBackupCopy> &copies,
                                QWidget *parent = nullptr);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmRestoreBackup"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static const QList<int> &TranslatedTextIds();

    QString chosenFile() const { return m_chosen; }
    void btRestoreClick();
    void btOtherClick();

    QLabel *laCopies;
    QTreeWidget *lvCopies;
    QLabel *laNote;
    QPushButton *btRestore;
    QPushButton *btOther;
    QPushButton *btCancel;

private:
    QString m_folder;
    QString m_chosen;
};
