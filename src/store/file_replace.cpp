/*
 * Replaces and copies files so that a crash leaves either the old content or the new. A copy is
 * written to a work file beside the target and flushed to disk. It is then renamed over the
 * target, or onto a free name, and the folder is synced so the rename itself lasts. Work and save
 * names are derived from the target name, and RecoverInterruptedReplace uses them to clean up
 * after an interrupted replace. POSIX uses fsync, link and rename; Windows uses FlushFileBuffers
 * and MoveFileExW.
 */
#include "store/file_replace.h"

#include "store/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef Q_OS_WIN
// The file is opened only to fsync it; a folder needs O_DIRECTORY. A failure to open or to sync
// answers false.
bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
#endif

bool copyContent(const QString &source, const QString &target);

void syncFolderOf(const QString &fileName)
{
#ifndef Q_OS_WIN
    // The result is ignored; a rename has already happened by then.
    syncPath(QFileInfo(fileName).absolutePath(), O_RDONLY | O_DIRECTORY);
#else
    Q_UNUSED(fileName);
#endif
}

} // namespace

bool CopyAndSync(const QString &source, const QString &target)
{
    return copyContent(source, target) && SyncFile(target);
}

namespace {

// The target is opened through OpenPrivateFile and truncated. On failure a partial target is left
// behind, which CopyFileSafely removes.
bool copyContent(const QString &source, const QString &target)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !OpenPrivateFile(out, QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The copy goes in 1 MiB chunks: a read of -1 fails, 0 ends the loop, and a short write fails.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            return false;
    }
    // flush only hands Qt's buffer to the system; SyncFile then puts it on disk.
    return out.flush();
}

// Gives `from` the name `to` only when `to` does not exist yet.
bool renameNoReplace(const QString &from, const QString &to)
{
#ifndef Q_OS_WIN
    // link() refuses an existing target, so no other writer can be overwritten in between
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        ::unlink(QFile::encodeName(from).constData());
        syncFolderOf(to);
        return true;
    }
    // EEXIST means the target exists; other link errors, such as a file system without hard links,
    // fall back to checking and renaming.
    if (errno == EEXIST)
        return false;
#endif
    if (QFileInfo::exists(to))
        return false;
    return ReplaceFileAtomically(from, to);
}

} // namespace

QString WorkFileName(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    // "budget.db" gives "budget.~db". Both "notes" and "notes." give "notes.~", since a trailing
    // dot with an empty suffix is dropped.
    const QString stem = suffix.isEmpty() && !fileName.endsWith(u'.') ? fileName
                                                                      : fileName.left(fileName.size() - suffix.size() - 1);
    return stem + QStringLiteral(".~") + suffix;
}

QString SaveFileName(const QString &fileName)
{
    return WorkFileName(fileName) + u'_';
}

void RemoveWorkFile(const QString &fileName)
{
    QFile::remove(fileName);
    // The rollback journal, WAL and shared-memory files SQLite keeps beside a database go too;
    // names that do not exist are ignored.
    for (const char16_t *side : {u"-journal", u"-wal", u"-shm"})
        QFile::remove(fileName + QString::fromUtf16(side));
}

bool SyncFile(const QString &fileName)
{
#ifndef Q_OS_WIN
    return syncPath(fileName, O_RDONLY);
#else
    // FlushFileBuffers needs write access, so the file is opened read-write.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(f.handle())));
#endif
}

bool ReplaceFileAtomically(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    // Write-through makes the call return only once the move is on disk.
    const bool ok = MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                                reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    const bool ok = std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
    if (ok)
        syncFolderOf(to);
    return ok;
}

bool CopyFileSafely(const QString &source, const QString &target, bool overwrite)
{
    // This early check spares the copy; renameNoReplace still refuses a target that appears in the
    // meantime.
    if (!overwrite && QFileInfo::exists(target))
        return false;
    const QString work = WorkFileName(target);
    RemoveWorkFile(work);
    if (!CopyAndSync(source, work)) {
        RemoveWorkFile(work);
        return false;
    }
    // The target is touched only by this rename, so it is never half-written.
    const bool ok = overwrite ? ReplaceFileAtomically(work, target) : renameNoReplace(work, target);
    if (!ok)
        RemoveWorkFile(work);
    return ok;
}

bool KeepSecondName(const QString &fileName, const QString &link)
{
#ifndef Q_OS_WIN
    // A hard link shares the content; the copy fallback makes an independent file.
    if (::link(QFile::encodeName(fileName).constData(), QFile::encodeName(link).constData()) == 0) {
        syncFolderOf(link);
        return true;
    }
#endif
    return CopyAndSync(fileName, link);
}

bool IsSameFile(const QString &a, const QString &b)
{
#ifndef Q_OS_WIN
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Same device and inode, so two hard links to one file count as the same.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    return QFileInfo(a).canonicalFilePath().compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#endif
}

void RecoverInterruptedReplace(const QString &fileName)
{
    const QString work = WorkFileName(fileName);
    const QString save = SaveFileName(fileName);
    // A work file or its journal left over is a half-written copy and is discarded.
    if (QFileInfo(work).isFile() || QFileInfo::exists(work + QStringLiteral("-journal")))
        RemoveWorkFile(work);
    if (!QFileInfo(save).isFile())
        return;
    // When the target is missing, the save file takes its name.
    if (!QFileInfo::exists(fileName)) {
        ReplaceFileAtomically(save, fileName);
        return;
    }
    // A save name that links to the target is removed, which only drops a name; different content
    // goes to the trash instead of being deleted.
    if (IsSameFile(save, fileName))
        QFile::remove(save);
    else
        MoveToTrash(save);
}

bool MoveToTrash(const QString &fileName)
{
    // The home trash lives in the data folder, which a fresh account may not have yet; without it
    // the trash would be made next to the file.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QFile::moveToTrash(fileName);
}
