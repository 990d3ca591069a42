// The registry of budget files and the backup settings from the command line: what the budget
// file manager and the backup settings dialog do, for scripts.

#include "store/app_paths.h"
#include "store/settings_store.h"
#include "cli/cli.h"
#include "store/backup_service.h"
#include "store/budget_connection.h"
#include "store/budget_registry.h"
#include "store/file_replace.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Paths shown as text use the platform's separators; JSON output keeps the stored form.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Relative paths are resolved against the current folder, so the registry stores full paths; the
// file need not exist.
QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The registry as the desktop program keeps it; no budget file is opened.
struct Registry {
    // storage is declared before files because files is built from it, and members are initialized
    // in declaration order. The list is loaded at once.
    SettingsStore storage{SettingsFileName()};
    TBudgetFileRegistry files{storage};
    Registry() { files.LoadBudgetFiles(); }

    // Stops the command when the settings were not saved.
    void saved(bool ok) const
    {
        // Each save result goes through here, so a failed write stops the command and names the
        // settings file.
        if (!ok)
            throw CommandError(QStringLiteral("the list of budget files could not be saved in %1")
                                   .arg(QDir::toNativeSeparators(storage.fileName())));
    }

    int indexOf(const QString &alias) const
    {
        const TBudgetFile *entry = files.GetBudgetFileByAlias(alias);
        if (!entry)
            throw CommandError(QStringLiteral("no budget file with the alias \"%1\" (see tallowen-cli files)").arg(alias));
        // The position is counted from the start of the list GetBudgetFileList returns, which the
        // callers then index or erase by.
        return int(entry - files.GetBudgetFileList().data());
    }
};

void refuseUnless(BudgetFileRefusal refusal)
{
    // Any refusal stops the command with the translated text for that refusal, before anything is
    // created or saved.
    if (refusal != BudgetFileRefusal::None)
        throw CommandError(TranslatedText(QStringLiteral("TfmWelcome"), BudgetFileRefusalTextId(refusal)));
}

void reportEntry(CliContext &ctx, const char *what, const TBudgetFile &entry)
{
    if (ctx.json())
        ctx.printJson({{QStringLiteral("alias"), entry.Alias}, {QStringLiteral("file"), entry.FileName}});
    else
        ctx.out() << what << ' ' << entry.Alias << '\t' << native(entry.FileName) << '\n';
}

int runFilesAdd(CliContext &ctx, CommandArgs &args)
{
    const bool create = args.flag(QStringLiteral("--create"));
    // The flag is taken first; then the first two remaining words are ALIAS and PATH, in that
    // order.
    const QString alias = args.positional(QStringLiteral("ALIAS")).trimmed();
    const QString path = absolute(args.positional(QStringLiteral("PATH")).trimmed());
    args.finish();
    Registry registry;
    // The choice is checked before the file is created, so a refused alias or path leaves no new
    // file behind.
    refuseUnless(registry.files.CheckBudgetFileChoice(
        nullptr, create ? BudgetFileAction::Create : BudgetFileAction::UseExisting, path, alias, {}));
    QString error;
    // If creating fails, nothing has been saved, so the registry is unchanged.
    if (create && !CreateBudgetFileWithSchema(path, &error))
        throw CommandError(QStringLiteral("cannot create %1: %2").arg(native(path), error));
    const TBudgetFile entry{path, alias};
    registry.files.GetBudgetFileList().push_back(entry);
    registry.saved(registry.files.SaveBudgetFiles());
    reportEntry(ctx, "added", entry);
    return 0;
}

int runFilesEdit(CliContext &ctx, CommandArgs &args)
{
    // Options are read before the positional, so in "files edit --path new.db home" ALIAS is
    // "home", not "new.db".
    const std::optional<QString> newAlias = args.option(QStringLiteral("--alias"));
    const std::optional<QString> newPath = args.option(QStringLiteral("--path"));
    const QString alias = args.positional(QStringLiteral("ALIAS"));
    args.finish();
    if (!newAlias && !newPath)
        throw UsageError(QStringLiteral("files edit needs --alias NEW or --path PATH"));
    Registry registry;
    const int index = registry.indexOf(alias);
    std::vector<TBudgetFile> &list = registry.files.GetBudgetFileList();
    // A copy, because list[index] is overwritten below while the old default status and path are
    // still needed.
    const TBudgetFile original = list[index];
    TBudgetFile edited = original;
    if (newAlias)
        edited.Alias = newAlias->trimmed();
    if (newPath)
        edited.FileName = absolute(newPath->trimmed());
    refuseUnless(registry.files.CheckBudgetFileChoice(&list[index], BudgetFileAction::UseExisting, edited.FileName,
                                                      edited.Alias, {}));
    // Asked before the slot is replaced, since the question is about the original entry.
    const bool wasDefault = registry.files.IsBudgetFileDefault(original);
    list[index] = edited;
    registry.saved(registry.files.SaveBudgetFiles());
    // Only a changed path re-points the default; an alias-only change leaves the default setting
    // as it was.
    if (wasDefault && edited.FileName != original.FileName)
        registry.saved(registry.files.SetDefaultBudgetFileName(&list[index]));
    reportEntry(ctx, "changed", edited);
    return 0;
}

int runFilesRemove(CliContext &ctx, CommandArgs &args)
{
    const bool trash = args.flag(QStringLiteral("--trash"));
    const QString alias = args.positional(QStringLiteral("ALIAS"));
    args.finish();
    Registry registry;
    const int index = registry.indexOf(alias);
    std::vector<TBudgetFile> &list = registry.files.GetBudgetFileList();
    const TBudgetFile entry = list[index];
    // A file already gone is just forgotten; a failed move stops the command before the registry
    // changes.
    if (trash && QFileInfo::exists(entry.FileName) && !MoveToTrash(entry.FileName))
        throw CommandError(FormatText(TranslatedText(QStringLiteral("TfmBudgetFileManager"), 13011),
                                      {native(entry.FileName)}));
    // The default is cleared first when it named this entry.
    if (registry.files.IsBudgetFileDefault(entry))
        registry.saved(registry.files.SetDefaultBudgetFileName(nullptr));
    // entry is a copy, so it can still be reported after the erase.
    list.erase(list.begin() + index);
    registry.saved(registry.files.SaveBudgetFiles());
    reportEntry(ctx, trash ? "removed (file in the trash)" : "removed (file kept)", entry);
    return 0;
}

int runFilesDefault(CliContext &ctx, CommandArgs &args)
{
    const QString alias = args.positional(QStringLiteral("ALIAS"));
    args.finish();
    Registry registry;
    const int index = registry.indexOf(alias);
    const TBudgetFile &entry = registry.files.GetBudgetFileList()[index];
    // A registered file that no longer exists cannot become the default.
    if (!QFileInfo::exists(entry.FileName))
        throw CommandError(TranslatedText(QStringLiteral("TfmBudgetFileManager"), 13012));
    registry.saved(registry.files.SetDefaultBudgetFileName(&entry));
    reportEntry(ctx, "default", entry);
    return 0;
}

int runBackupSettings(CliContext &ctx, CommandArgs &args)
{
    const std::optional<QString> location = args.option(QStringLiteral("--location"));
    const std::optional<QString> suffix = args.option(QStringLiteral("--suffix"));
    const std::optional<QString> copies = args.option(QStringLiteral("--copies"));
    args.finish();
    SettingsStore storage(SettingsFileName());
    TBackupService backups(storage);
    backups.ReadBackupSettings(true);
    // Changes go to a copy, so a rejected option writes nothing.
    TBackupSettings settings = backups.BackupSettings;
    if (location) {
        settings.Location = absolute(*location);
        // The location must be an existing folder; it is not created.
        if (!QFileInfo(settings.Location).isDir())
            throw CommandError(TranslatedText(QStringLiteral("TfmWelcome"), 26018) + u' ' + native(settings.Location));
    }
    if (suffix)
        settings.Suffix = *suffix;
    if (copies) {
        bool ok = false;
        const int n = copies->toInt(&ok);
        // Whole numbers from 0 to 20 inclusive pass; "21", "-1", "3.5" and "x" are refused.
        if (!ok || n < 0 || n > 20)
            throw UsageError(QStringLiteral("--copies must be a whole number from 0 to 20: ") + *copies);
        settings.Histories = n;
    }
    // Without any option the command only shows the current settings.
    if (location || suffix || copies) {
        backups.BackupSettings = settings;
        backups.WriteBackupSettings();
    }
    if (ctx.json()) {
        ctx.printJson({{QStringLiteral("location"), settings.Location},
                       {QStringLiteral("suffix"), settings.Suffix},
                       {QStringLiteral("copies"), settings.Histories},
                       {QStringLiteral("set"), backups.BackupSettingsSet}});
        return 0;
    }
    ctx.out() << "location\t" << native(settings.Location) << (backups.BackupSettingsSet ? "" : " (not set yet)")
              << "\nsuffix\t" << settings.Suffix << "\ncopies\t" << settings.Histories << '\n';
    return 0;
}

// Building this static object at startup adds the five commands to the shared list.
const CommandRegistrar registrar({
    {QStringLiteral("files add"), QStringLiteral("ALIAS PATH [--create]"),
     QStringLiteral("register a budget file under an alias (--create makes a new one)"), runFilesAdd},
    {QStringLiteral("files edit"), QStringLiteral("ALIAS [--alias NEW] [--path PATH]"),
     QStringLiteral("rename a registered budget file or point it at another file"), runFilesEdit},
    {QStringLiteral("files remove"), QStringLiteral("ALIAS [--trash]"),
     QStringLiteral("forget a budget file; the file stays unless --trash moves it to the trash"), runFilesRemove},
    {QStringLiteral("files default"), QStringLiteral("ALIAS"),
     QStringLiteral("open this budget file at the next start"), runFilesDefault},
    {QStringLiteral("backup-settings"), QStringLiteral("[--location DIR] [--suffix S] [--copies N]"),
     QStringLiteral("show or change where backups go, their name suffix and the older copies kept (0-20)"),
     runBackupSettings},
});

} // namespace
