/*
 * Creates the files and folders the program keeps owner-only. The owner-only permission set is
 * passed to the call that creates the file or folder, so no chmod step follows. WritePrivateFile
 * is the one path that replaces an existing file: it writes a fresh work file under a random name
 * and hands it to SyncFile and ReplaceFileAtomically, so the file left under the name is the new
 * owner-only one. PreparePrivateFile gets the same mode on an existing name by deleting the old
 * file and creating an empty one.
 */
#include "store/private_files.h"

#include "store/file_replace.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Folders also need the owner's execute bit, or the owner could not enter them or open anything
// inside.
constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

} // namespace

bool OpenPrivateFile(QFile &file, QIODevice::OpenMode mode)
{
    return file.open(mode, kOwnerOnlyFile);
}

bool MakePrivateFolder(const QString &path)
{
    const QString folder = QDir::cleanPath(QDir().absoluteFilePath(path));
    if (QFileInfo(folder).isDir())
        return true;
    // Only the last folder gets the owner-only mode; the parents made here keep the usual mode.
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        return false;
    // another program may make the folder in the meantime
    return QDir().mkdir(folder, kOwnerOnlyFolder) || QFileInfo(folder).isDir();
}

bool PreparePrivateFile(const QString &fileName)
{
    // The old file goes first so that the NewOnly open creates a new file with the owner-only mode
    // instead of keeping the old file's mode; if the name reappears in between, the open fails.
    QFile::remove(fileName);
    QFile file(fileName);
    return OpenPrivateFile(file, QIODevice::WriteOnly | QIODevice::NewOnly);
}

bool WritePrivateFile(const QString &fileName, const QByteArray &content, QString *error)
{
    const QFileInfo info(fileName);
    // A symbolic link is resolved so that the rename replaces the file it leads to and the link
    // stays. A link whose canonical path is empty (one that leads nowhere) is written under its
    // own name.
    const QString target = info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : fileName;
    // A name of its own for every write, so that two programs saving the same file at once (the
    // desktop program and the command line) never write into one work file.
    QFile work;
    for (int attempt = 0; attempt < 16 && !work.isOpen(); ++attempt) {
        // A random number in base 36 makes each work name different; a name already taken makes
        // the NewOnly open fail, and the loop tries another, at most 16 times.
        work.setFileName(target + QStringLiteral(".~") + QString::number(QRandomGenerator::global()->generate(), 36));
        OpenPrivateFile(work, QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!work.isOpen()) {
        if (error)
            *error = work.errorString();
        return false;
    }
    // Every failure after the work file exists deletes it, so a failed write leaves only the old
    // target.
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        work.close();
        QFile::remove(work.fileName());
        return false;
    };
    // A short write counts as a failure, as does a failed flush.
    if (work.write(content) != content.size() || !work.flush())
        return fail(work.errorString());
    work.close();
    // The work file is closed and synced before the rename, so the target's name never leads to
    // content that has not reached the disk.
    if (!SyncFile(work.fileName()) || !ReplaceFileAtomically(work.fileName(), target))
        return fail(QStringLiteral("The file \"%1\" cannot be written.").arg(QDir::toNativeSeparators(target)));
    return true;
}
