/*
 * Keeps backup settings in the settings store and makes and lists timestamped backup copies.
 * ReadBackupSettings loads the location, suffix and history count once, and MakeBackup and
 * ListBackupCopies call it before use. MakeBackup also keeps a per-alias list of the copies it
 * made and deletes the oldest ones past the history count. ListBackupCopies instead scans the
 * backup folder, newest first.
 */
#include "store/backup_service.h"

#include "model/clock.h"
#include "store/app_paths.h"
#include "store/file_replace.h"
#include "store/private_files.h"
#include "store/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {
// Setting keys use backslash-separated paths.
const QString kLocation = QStringLiteral("Backup\\Location");
const QString kSuffix = QStringLiteral("Backup\\Suffix");
const QString kHistories = QStringLiteral("Backup\\Histories");
} // namespace

TBackupService::TBackupService(SettingsStore &storage)
    : m_storage(storage)
{
}

QString TBackupService::HistoryListPath(const QString &alias)
{
    return QStringLiteral("Backup\\HistoryList\\") + alias;
}

void TBackupService::ReadBackupSettings(bool forceRead)
{
    // Values read earlier stay in place unless forceRead asks for a reload.
    if (BackupSettingsRead && !forceRead)
        return;
    if (m_storage.valueStored(kLocation)) {
        BackupSettings.Location = m_storage.readString(kLocation);
        // Only a stored, non-empty location counts as set; the default location below leaves
        // BackupSettingsSet as it was.
        BackupSettingsSet = !BackupSettings.Location.isEmpty();
    } else {
        BackupSettings.Location = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  + u'/' + ApplicationName() + QStringLiteral("/Backup/");
        MakePrivateFolder(BackupSettings.Location);
    }
    BackupSettings.Suffix = m_storage.readString(kSuffix, QStringLiteral("_backup"));
    BackupSettings.Histories = m_storage.readInteger(kHistories, 3);
    BackupSettingsRead = true;
}

void TBackupService::WriteBackupSettings()
{
    // All three writes go through one Batch that lives until the function returns.
    SettingsStore::Batch batch(m_storage);
    m_storage.writeString(kLocation, BackupSettings.Location);
    m_storage.writeString(kSuffix, BackupSettings.Suffix);
    m_storage.writeInteger(kHistories, BackupSettings.Histories);
    BackupSettingsSet = true;
}

QString TBackupService::MakeBackup(const QString &fileName, const QString &alias)
{
    QStringList history = m_storage.readStringList(HistoryListPath(alias));
    ReadBackupSettings(false);

    // Pruning happens before the new copy is added. With Histories = 3, the list reaches 4 entries
    // after each backup, and a negative count clears the list entirely.
    while (history.size() > std::max(BackupSettings.Histories, 0)) {
        QFile::remove(history.takeFirst()); // a copy that cannot be deleted is forgotten all the same
    }

    QString folder = BackupSettings.Location;
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    MakePrivateFolder(folder);
    // Names follow "<base><suffix>_yyyyMMdd_HHmmss"; completeBaseName keeps inner dots, so
    // "a.b.tlwf" gives "a.b".
    const QString base = folder + QFileInfo(fileName).completeBaseName() + BackupSettings.Suffix + u'_'
                         + Now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString target = base + QStringLiteral(".tlwf");
    // Two backups in the same second become "..._1.tlwf", "..._2.tlwf" and so on.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = base + QStringLiteral("_%1.tlwf").arg(n);

    // When the copy fails, the history is not written back and an empty text reports the failure.
    if (!CopyFileSafely(fileName, target, false))
        return {};
    history << target;
    m_storage.writeStringList(HistoryListPath(alias), history);
    return target;
}

std::vector<TBackupCopy> TBackupService::ListBackupCopies()
{
    ReadBackupSettings(false);
    std::vector<TBackupCopy> copies;
    if (BackupSettings.Location.isEmpty())
        return copies;
    // Lists both .tlwf and .mdb files in the folder, including copies that MakeBackup did not
    // record.
    const QFileInfoList files = QDir(BackupSettings.Location)
                                    .entryInfoList({QStringLiteral("*.tlwf"), QStringLiteral("*.mdb")}, QDir::Files);
    for (const QFileInfo &file : files)
        copies.push_back({file.absoluteFilePath(), file.lastModified()});
    // copies of the same second are told apart by their numbered names
    std::sort(copies.begin(), copies.end(), [](const TBackupCopy &a, const TBackupCopy &b) {
        // Newest modification time comes first; with equal times, the greater name comes first.
        return a.Made != b.Made ? a.Made > b.Made : a.FileName > b.FileName;
    });
    return copies;
}
