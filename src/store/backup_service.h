#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

class SettingsStore;

// Where backup copies go and how many older copies are kept.
struct TBackupSettings {
    QString Location;  // folder of the copies
    QString Suffix;    // put between the file's name and the time stamp
    int Histories = 3; // older copies kept besides the newest
};

// A budget file copy in the backup folder and when it was written.
struct TBackupCopy {
    QString FileName;
    QDateTime Made;
};

// Backup copies of budget files, with a history list per alias ("Backup\HistoryList\<alias>",
// oldest first) and rotation.
class TBackupService
{
public:
    explicit TBackupService(SettingsStore &storage);

    // Reads "Backup\Location", "Backup\Suffix" and "Backup\Histories" once per run, or again when
    // forced. Without a stored location the documents folder's "Tallowen/Backup/" is used.
    void ReadBackupSettings(bool forceRead);
    void WriteBackupSettings();

    TBackupSettings BackupSettings;
    bool BackupSettingsSet = false;
    bool BackupSettingsRead = false;

    // Copies the closed budget file into the backup folder as
    // "<name><suffix>_<yyyyMMdd_hhmmss>.tlwf" ("..._1.tlwf", "..._2.tlwf" when taken), after
    // deleting the oldest copies beyond `Histories`. Answers the copy's path, or empty when the
    // copy failed (the history list in the settings is then left as it was).
    QString MakeBackup(const QString &fileName, const QString &alias);

    // The budget files ("*.tlwf", "*.mdb") in the backup folder, newest first.
    std::vector<TBackupCopy> ListBackupCopies();

    static QString HistoryListPath(const QString &alias);

private:
    SettingsStore &m_storage;
};
