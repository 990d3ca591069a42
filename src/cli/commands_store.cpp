// Budget file commands: create, check, and (with the file operations) back up, compact, restore,
// copy and protect.

#include "store/app_paths.h"
#include "store/settings_store.h"
#include "cli/cli.h"
#include "store/budget_file_operations.h"
#include "store/budget_registry.h"
#include "store/database.h"
#include "store/db_schema.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

int runInit(CliContext &ctx, CommandArgs &args)
{
    // Made absolute before anything else, so the error and the printed result name the same full
    // path whatever the working directory is.
    const QString path = QFileInfo(args.positional(QStringLiteral("PATH"))).absoluteFilePath();
    args.finish();
    QString error;
    if (!CreateBudgetFileWithSchema(path, &error))
        throw CommandError(QStringLiteral("cannot create %1: %2").arg(QDir::toNativeSeparators(path), error));
    // JSON mode prints {"file": path}; text mode prints "created" and the path with native
    // separators.
    if (ctx.json())
        ctx.printJson({{QStringLiteral("file"), path}});
    else
        ctx.out() << "created " << QDir::toNativeSeparators(path) << '\n';
    return 0;
}

int runCheck(CliContext &ctx, CommandArgs &args)
{
    args.finish();
    Tdm &dm = ctx.dm(); // opening checks and upgrades the schema
    // The structures are read from the opened database, so the listing shows the tables the file
    // holds after opening.
    const TSchema file = TSQLiteDBSchema(*dm.db()).GetTableStructures();
    // JSON mode returns right after printing one object, with the file name and a tables array of
    // name, column clauses and "name (definition)" index strings; the text lines below run only
    // without --json.
    if (ctx.json()) {
        QJsonArray tables;
        for (const TTableStructure &t : file.Tables) {
            QJsonArray columns;
            for (const TFieldDescription &f : t.Fields)
                columns.append(TSQLiteDBSchema::ColumnClause(f));
            QJsonArray indexes;
            for (const TIndexDescription &i : t.Indexes)
                indexes.append(QStringLiteral("%1 (%2)").arg(i.Name, i.Definition));
            tables.append(QJsonObject{{QStringLiteral("name"), t.Name},
                                      {QStringLiteral("columns"), columns},
                                      {QStringLiteral("indexes"), indexes}});
        }
        ctx.printJson({{QStringLiteral("file"), dm.GetDBFileName()}, {QStringLiteral("tables"), tables}});
        return 0;
    }
    ctx.out() << QDir::toNativeSeparators(dm.GetDBFileName()) << ": schema up to date\n";
    for (const TTableStructure &t : file.Tables) {
        ctx.out() << t.Name << '\n';
        for (const TFieldDescription &f : t.Fields)
            ctx.out() << "  " << TSQLiteDBSchema::ColumnClause(f) << '\n';
        for (const TIndexDescription &i : t.Indexes)
            ctx.out() << "  index " << i.Name << " (" << i.Definition << ")\n";
    }
    return 0;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Prints "<what> <path>" or {"file": path}.
void report(CliContext &ctx, const char *what, const QString &path)
{
    if (ctx.json())
        ctx.printJson({{QStringLiteral("file"), path}});
    else
        ctx.out() << what << ' ' << native(path) << '\n';
}

// The core's own message when it showed one, else `fallback`.
[[noreturn]] void fail(CliContext &ctx, const QString &fallback)
{
    // For example, the fallback "X could not be compacted" and a shown message "disk full" give "X
    // could not be compacted: disk full". When no message was shown, the fallback alone is thrown.
    const QString shown = ctx.lastMessage();
    throw CommandError(shown.isEmpty() ? fallback : fallback + QStringLiteral(": ") + shown);
}

int runFiles(CliContext &ctx, CommandArgs &args)
{
    args.finish();
    // The list comes from the settings file; this command never calls ctx.dm(), so it reads no
    // budget file.
    SettingsStore storage(SettingsFileName());
    TBudgetFileRegistry registry(storage);
    registry.LoadBudgetFiles();
    QJsonArray list;
    for (const TBudgetFile &f : registry.GetBudgetFileList()) {
        const bool isDefault = registry.IsBudgetFileDefault(f);
        // JSON rows are collected and printed once after the loop, while text rows are printed as
        // they come, with "* " before the default file.
        if (ctx.json())
            list.append(QJsonObject{{QStringLiteral("alias"), f.Alias},
                                    {QStringLiteral("file"), f.FileName},
                                    {QStringLiteral("default"), isDefault}});
        else
            ctx.out() << (isDefault ? "* " : "  ") << f.Alias << '\t' << native(f.FileName) << '\n';
    }
    if (ctx.json())
        ctx.printJson({{QStringLiteral("files"), list}});
    return 0;
}

int runBackup(CliContext &ctx, CommandArgs &args)
{
    args.finish();
    Tdm &dm = ctx.dm();
    if (!dm.DoBackup(true))
        fail(ctx, QStringLiteral("the backup of %1 could not be made").arg(native(dm.GetDBFileName())));
    // Printed only after DoBackup succeeds; the path shown is whatever LastBackupFileName() then
    // returns.
    report(ctx, "backup", dm.LastBackupFileName());
    return 0;
}

int runCompact(CliContext &ctx, CommandArgs &args)
{
    args.finish();
    Tdm &dm = ctx.dm();
    // On failure, the message tells the user the file was left unchanged; on success the same file
    // name is reported.
    if (!dm.CompactDatabase())
        fail(ctx, QStringLiteral("%1 could not be compacted; it was left as it was").arg(native(dm.GetDBFileName())));
    report(ctx, "compacted", dm.GetDBFileName());
    return 0;
}

int runRestore(CliContext &ctx, CommandArgs &args)
{
    const QString backup = QFileInfo(args.positional(QStringLiteral("BACKUP"))).absoluteFilePath();
    args.finish();
    // The file to replace need not open (a damaged file is what a restore is for): it is named
    // by --budget or is the default budget file.
    QString target = ctx.options().budget;
    if (target.isEmpty())
        target = SettingsStore(SettingsFileName()).readString(QStringLiteral("DB"));
    if (target.isEmpty())
        throw CommandError(QStringLiteral("no budget file to restore into: name one with --budget"));
    target = QFileInfo(target).absoluteFilePath();
    // The backup is checked before anything is done to the target, so a mistyped path fails with a
    // clear message.
    if (!QFileInfo::exists(backup))
        throw CommandError(QStringLiteral("backup not found: ") + native(backup));
    // A separate connection is used here, and ctx.dm() is never called, so the target file does
    // not have to open.
    BudgetConnection connection;
    if (!RestoreDatabase(connection, backup, target))
        throw CommandError(QStringLiteral("%1 could not be restored from %2 (not a budget file, or not copied); "
                                          "the budget file was left as it was")
                               .arg(native(target), native(backup)));
    report(ctx, "restored", target);
    return 0;
}

int runCopyTo(CliContext &ctx, CommandArgs &args)
{
    const QString target = QFileInfo(args.positional(QStringLiteral("PATH"))).absoluteFilePath();
    args.finish();
    Tdm &dm = ctx.dm();
    // The target is an absolute path, so the copy lands at the same place the message names.
    if (!dm.SaveDatabaseCopyTo(target))
        throw CommandError(QStringLiteral("%1 could not be copied to %2").arg(native(dm.GetDBFileName()), native(target)));
    report(ctx, "copied to", target);
    return 0;
}

int runSetPassword(CliContext &ctx, CommandArgs &args)
{
    args.finish();
    Tdm &dm = ctx.dm(); // reads the current password first when --password-stdin is given
    // The new password is the next line of standard input; with --password-stdin, the first line
    // was already read as the current password. No line at all is a usage error (exit 2); an empty
    // line removes the password.
    const std::optional<QString> newPassword = ctx.readStdinLine();
    if (!newPassword)
        throw UsageError(QStringLiteral("set-password reads the new password from standard input "
                                        "(an empty line removes the password)"));
    if (!dm.SetDBPassword(*newPassword))
        fail(ctx, QStringLiteral("the password of %1 was not changed").arg(native(dm.GetDBFileName())));
    // The wording shows whether the password was set or removed, based on whether the new line was
    // empty.
    report(ctx, newPassword->isEmpty() ? "password removed from" : "password set for", dm.GetDBFileName());
    return 0;
}

// Each entry gives the command word, its argument synopsis (empty braces when it takes none), the
// one-line summary shown in help, and its handler.
const CommandRegistrar registrar({
    {QStringLiteral("init"), QStringLiteral("PATH"),
     QStringLiteral("create a new budget file with every table"), runInit},
    {QStringLiteral("check"), {},
     QStringLiteral("open the budget file, bring its tables up to date and list them"), runCheck},
    {QStringLiteral("files"), {}, QStringLiteral("list the known budget files; * marks the default"), runFiles},
    {QStringLiteral("backup"), {}, QStringLiteral("back up the budget file now and print the copy's path"), runBackup},
    {QStringLiteral("compact"), {}, QStringLiteral("compact the budget file (keeps its password)"), runCompact},
    {QStringLiteral("restore"), QStringLiteral("BACKUP"),
     QStringLiteral("replace the budget file with a backup; the replaced file goes to the trash"), runRestore},
    {QStringLiteral("copy-to"), QStringLiteral("PATH"), QStringLiteral("save a copy of the budget file"), runCopyTo},
    {QStringLiteral("set-password"), {},
     QStringLiteral("set the password from a line of stdin (after the --password-stdin line); empty removes it"),
     runSetPassword},
});

} // namespace
