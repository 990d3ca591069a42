// Budget file commands: create, check, and (with the file operations) back up, compact, restore,
// copy and protect.

#include "cli/cli.h"
#include "store/database.h"
#include "store/db_schema.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

int runInit(CliContext &ctx, CommandArgs &args)
{
    const QString path = QFileInfo(args.positional(QStringLiteral("PATH"))).absoluteFilePath();
    args.finish();
    QString error;
    if (!CreateBudgetFileWithSchema(path, &error))
        throw CommandError(QStringLiteral("cannot create %1: %2").arg(QDir::toNativeSeparators(path), error));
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
    const TSchema file = TSQLiteDBSchema(*dm.db()).GetTableStructures();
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

const CommandRegistrar registrar({
    {QStringLiteral("init"), QStringLiteral("PATH"),
     QStringLiteral("create a new budget file with every table"), runInit},
    {QStringLiteral("check"), {},
     QStringLiteral("open the budget file, bring its tables up to date and list them"), runCheck},
});

} // namespace
