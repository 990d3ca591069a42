#pragma once

#include <QByteArray>
#include <QString>

class BudgetConnection;
class Database;
class IMessenger;

// Operations on a whole budget file. Each ends with the connection closed; the caller opens the
// file again. A file that is replaced (compact, password, restore) is replaced in one step, so a
// crash leaves either the old or the new content under the file's name.

// Writes the open database into the new file `target`, encrypted with `key` (none when empty).
// The key travels as a bound parameter, never in SQL text.
void ExportDatabase(Database &db, const QString &target, const QByteArray &key);

// Rewrites the open file without free space, keeping its password. Errors are shown through
// `messenger` with their message; the file then stays as it was.
bool CompactDatabase(BudgetConnection &connection, IMessenger *messenger);

// Protects the open file with `newPassword`, changes its password, or (when empty) removes the
// protection. On success the connection keeps the new password for the next opening.
bool SetDBPassword(BudgetConnection &connection, const QString &newPassword, IMessenger *messenger);

// Puts the content of `backup` in place of `dbFileName`; the replaced file goes to the trash. A
// backup that is not a budget file, or cannot be copied, leaves the current file untouched.
bool RestoreDatabase(BudgetConnection &connection, const QString &backup, const QString &dbFileName);

// Copies `dbFileName` to `target`; a file already there goes to the trash first.
bool SaveDatabaseCopyTo(BudgetConnection &connection, const QString &dbFileName, const QString &target);
