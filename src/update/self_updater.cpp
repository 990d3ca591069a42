/*
 * Does the file work of replacing the running program. SelfUpdaterCopy hashes the running copy
 * once, then waits and calls replaceOnce, repeating until a try succeeds or the tries run out.
 * replaceOnce reserves a uniquely named file beside the target, copies into it, checks its
 * SHA-256, makes it owner-readable and executable, and renames it over the target.
 * SelfUpdaterStart then waits and launches the replaced program detached. CanReplaceProgram
 * answers beforehand whether both the file and its folder can be written.
 */
#include "update/self_updater.h"

#include "store/file_replace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

namespace {

QByteArray sha256Of(const QString &fileName)
{
    QFile file(fileName);
    // An empty array marks a failure; SelfUpdaterCopy then gives up before trying anything.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

// One try: a copy beside the target, checked against the source, then renamed over the target.
bool replaceOnce(const QString &source, const QString &target, const QByteArray &sourceHash)
{
    QString beside;
    {
        // The temporary file only reserves a unique name in the target's folder, so the final
        // rename stays on one file system. Autoremove is turned off so the name survives when the
        // object closes at the end of this scope.
        QTemporaryFile reserve(target + QStringLiteral(".update-XXXXXX"));
        if (!reserve.open())
            return false;
        reserve.setAutoRemove(false);
        beside = reserve.fileName();
    }
    // The chain stops at the first failing step. A hash mismatch means the copy on disk differs
    // from the source, so the target is never replaced by a damaged copy.
    const bool ok = CopyAndSync(source, beside) && sha256Of(beside) == sourceHash
                    && QFile::setPermissions(beside, QFile::permissions(source) | QFileDevice::ExeOwner | QFileDevice::ReadOwner)
                    && ReplaceFileAtomically(beside, target);
    // With autoremove off, the leftover would otherwise stay beside the target.
    if (!ok)
        QFile::remove(beside);
    return ok;
}

} // namespace

bool CanReplaceProgram(const QString &programPath)
{
    const QFileInfo program(programPath);
    const QFileInfo folder(program.absolutePath());
    return program.isFile() && program.isWritable() && folder.isDir() && folder.isWritable();
}

bool SelfUpdaterCopy(const QString &runningProgram, const QString &target, int attempts, int waitMs)
{
    // Stands in for the elevation check: only a folder this user may write is touched.
    const QFileInfo folder(QFileInfo(target).absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return false;
    const QByteArray sourceHash = sha256Of(runningProgram);
    if (sourceHash.isEmpty())
        return false;
    // The wait comes before every try, including the first. With the defaults that is 4 tries,
    // spending at least 4 seconds before the copy fails.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        QThread::msleep(static_cast<unsigned long>(waitMs));
        if (replaceOnce(runningProgram, target, sourceHash))
            return true;
    }
    return false;
}

bool SelfUpdaterStart(const QString &target, int waitMs)
{
    QThread::msleep(static_cast<unsigned long>(waitMs));
    if (!QFileInfo(target).isFile())
        return false;
    return QProcess::startDetached(target, {});
}

QStringList SetupArguments(const QString &runningProgram)
{
    return {QStringLiteral("setup"), QDir::toNativeSeparators(runningProgram)};
}

ProgramStarter DefaultProgramStarter()
{
    return [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
}
