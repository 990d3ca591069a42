#include "store/budget_file_operations.h"

#include "model/user_interaction.h"
#include "store/budget_connection.h"
#include "store/database.h"
#include "store/file_replace.h"
#include "store/private_files.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kExportSchema = QStringLiteral("tallowen_export");

void showError(IMessenger *messenger, const QString &text)
{
    if (messenger)
        messenger->ShowMessage(text, MessageIcon::Information);
}

// Writes the open file anew into its work file with `key` and puts it in the file's place.
bool rewriteOpenFile(BudgetConnection &connection, const QByteArray &key, IMessenger *messenger)
{
    if (!connection.IsOpen())
        return false;
    const QString fileName = connection.fileName();
    const QString work = WorkFileName(fileName);
    RemoveWorkFile(work);
    try {
        ExportDatabase(*connection.db(), work, key);
    } catch (const DatabaseError &e) {
        connection.Close();
        RemoveWorkFile(work);
        showError(messenger, e.message());
        return false;
    }
    connection.Close();
    if (QFileInfo(work).size() == 0 || !SyncFile(work) || !ReplaceFileAtomically(work, fileName)) {
        RemoveWorkFile(work);
        return false;
    }
    return true;
}

} // namespace

void ExportDatabase(Database &db, const QString &target, const QByteArray &key)
{
    {
        // An attached file is opened with the main file's flags, which do not create files; an
        // empty file is an empty database.
        QFile file(target);
        if (!OpenPrivateFile(file, QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DatabaseError(0, QStringLiteral("cannot create %1: %2").arg(target, file.errorString()));
    }
    {
        Statement attach(db, QStringLiteral("ATTACH DATABASE ?1 AS ") + kExportSchema + QStringLiteral(" KEY ?2"));
        attach.bind(1, target);
        attach.bind(2, QString::fromUtf8(key));
        attach.execute();
    }
    try {
        Statement exporter(db, QStringLiteral("SELECT sqlcipher_export(?1)"));
        exporter.bind(1, kExportSchema);
        exporter.execute();
        // the copy keeps the file's own version mark
        Statement version(db, QStringLiteral("PRAGMA main.user_version"));
        version.step();
        db.exec(QStringLiteral("PRAGMA ") + kExportSchema + QStringLiteral(".user_version = ")
                + QString::number(version.columnInt(0)));
    } catch (...) {
        try {
            db.exec(QStringLiteral("DETACH DATABASE ") + kExportSchema);
        } catch (const DatabaseError &) {
        }
        throw;
    }
    db.exec(QStringLiteral("DETACH DATABASE ") + kExportSchema);
}

bool CompactDatabase(BudgetConnection &connection, IMessenger *messenger)
{
    return rewriteOpenFile(connection, BudgetConnection::KeyFor(connection.password()), messenger);
}

bool SetDBPassword(BudgetConnection &connection, const QString &newPassword, IMessenger *messenger)
{
    if (!rewriteOpenFile(connection, BudgetConnection::KeyFor(newPassword), messenger))
        return false;
    connection.setPassword(newPassword);
    return true;
}

bool RestoreDatabase(BudgetConnection &connection, const QString &backup, const QString &dbFileName)
{
    connection.Close();
    if (IsSameFile(backup, dbFileName))
        return false;
    const BudgetFileKind kind = ProbeBudgetFile(backup);
    if (kind == BudgetFileKind::Missing || kind == BudgetFileKind::NotADatabase || kind == BudgetFileKind::JetDatabase)
        return false;
    RecoverInterruptedReplace(dbFileName);
    const QString work = WorkFileName(dbFileName);
    const QString save = SaveFileName(dbFileName);
    if (!CopyAndSync(backup, work)) {
        RemoveWorkFile(work);
        return false;
    }
    const bool replacing = QFileInfo::exists(dbFileName);
    // The replaced content keeps a second name until the new content has the file's name: an
    // interrupted restore then gives it its name back on the next opening.
    if (replacing && !KeepSecondName(dbFileName, save)) {
        RemoveWorkFile(work);
        QFile::remove(save);
        return false;
    }
    // The replaced file goes to the trash under its own name, so that putting it back from there
    // gives a budget file again.
    const bool trashed = replacing && MoveToTrash(dbFileName);
    if (!ReplaceFileAtomically(work, dbFileName)) {
        RemoveWorkFile(work);
        if (trashed)
            ReplaceFileAtomically(save, dbFileName);
        else
            QFile::remove(save);
        return false;
    }
    if (trashed)
        QFile::remove(save);
    else if (replacing)
        MoveToTrash(save); // when this fails, the next opening tries again
    return true;
}

bool SaveDatabaseCopyTo(BudgetConnection &connection, const QString &dbFileName, const QString &target)
{
    connection.Close();
    if (IsSameFile(dbFileName, target))
        return false;
    if (QFileInfo::exists(target) && !MoveToTrash(target))
        return false;
    return CopyFileSafely(dbFileName, target, false);
}
