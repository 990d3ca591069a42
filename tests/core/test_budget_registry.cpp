/*
 * Tests the budget file registry kept in the settings and how the data module uses it at start:
 * saving and loading entries, choosing new aliases and file names, checking a choice made in the
 * budget file dialog, and carrying that choice out. A socket at the settings path gives a file
 * that exists but cannot be read, to check that failed saves leave it in place and are reported. A
 * scripted dialog answers with a fixed action, so each branch of AskForDatabase can be run without
 * a user. The command-line file commands run as a separate program against a temporary home.
 */
#include "app/data_module.h"
#include "store/app_paths.h"
#include "store/budget_registry.h"
#include "store/settings_store.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The file name defaults to one path, since most cases compare only aliases.
TBudgetFile entry(const char16_t *alias, const QString &file = QStringLiteral("/x.tlwf"))
{
    return {file, QString::fromUtf16(alias)};
}

// Puts a socket at `path`: a file that exists and that opening for reading refuses, whoever runs
// the test (permissions would not stop an administrator).
bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The path must fit sun_path with room for its terminating zero, which the zero-initialized
    // address already holds; a longer path returns false.
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket file on disk, and closing the descriptor afterwards leaves that
    // file in place.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

} // namespace

TEST(BudgetRegistry, ASettingsFileThatCannotBeReadIsNeverWrittenOverAndTheFailedSaveIsTold)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("marrowby.ini"));
    ASSERT_TRUE(makeSocket(file));
    SettingsStore storage(file);
    // The store already knows right after construction that the file cannot be read.
    EXPECT_TRUE(storage.unreadable());
    RecordingMessenger messenger;
    TBudgetFileRegistry registry(storage, &messenger);
    registry.GetBudgetFileList() = {entry(u"Home", QStringLiteral("/a/b.tlwf"))};
    // The two failed registry saves account for the two messages below; the plain write of
    // launches that follows goes through the store, which has no messenger, and adds none.
    EXPECT_FALSE(registry.SaveBudgetFiles());
    EXPECT_FALSE(registry.SetDefaultBudgetFileName(&registry.GetBudgetFileList().front()));
    storage.writeInteger(QStringLiteral("launches"), 3);
    EXPECT_FALSE(QFileInfo(file).isFile()); // what could not be read is still there, unchanged
    ASSERT_EQ(messenger.messages.size(), 2);
    EXPECT_TRUE(messenger.messages.front().contains(file)) << messenger.messages.front().toStdString();
}

TEST(BudgetRegistry, NewAliasIsCountedInOnePassOverTheRegistryOrder)
{
    TestHome home;
    SettingsStore storage(home.settingsFile());
    TBudgetFileRegistry registry(storage);
    struct Case {
        std::vector<const char16_t *> aliases;
        const char16_t *expected;
    };
    // Counting is one pass in registry order: the candidate starts at My Finances and moves to the
    // next number each time an alias equals it, so {My Finances 2, My Finances} gives My Finances
    // 2, because My Finances 2 came before the bump; the comparison is case-sensitive.
    const Case cases[] = {
        {{}, u"My Finances"},
        {{u"Household"}, u"My Finances"},
        {{u"My Finances"}, u"My Finances 2"},
        {{u"My Finances", u"My Finances 2"}, u"My Finances 3"},
        {{u"My Finances 2", u"My Finances"}, u"My Finances 2"},
        {{u"my finances"}, u"My Finances"},
    };
    for (const Case &c : cases) {
        registry.GetBudgetFileList().clear();
        for (const char16_t *alias : c.aliases)
            registry.GetBudgetFileList().push_back(entry(alias));
        EXPECT_EQ(registry.GetNewBudgetAlias(), QString::fromUtf16(c.expected));
    }
}

TEST(BudgetRegistry, NewFileNameSkipsTakenNamesOfEitherExtension)
{
    TestHome home;
    const QString folder = GetDataFolder(QStringLiteral("Tallowen"), QString());
    // With false, a name already taken on disk is skipped; with no files there yet, the first name
    // is marrowby.tlwf.
    EXPECT_EQ(TBudgetFileRegistry::GetNewBudgetFileName(false), folder + QStringLiteral("marrowby.tlwf"));
    QFile(folder + QStringLiteral("marrowby.tlwf")).open(QIODevice::WriteOnly);
    QFile(folder + QStringLiteral("marrowby2.mdb")).open(QIODevice::WriteOnly);
    // marrowby.tlwf and marrowby2.mdb are both taken, so the number goes to 3: a name counts as
    // taken under either extension.
    EXPECT_EQ(TBudgetFileRegistry::GetNewBudgetFileName(false), folder + QStringLiteral("marrowby3.tlwf"));
    // With true, the first name is returned even though marrowby.tlwf exists.
    EXPECT_EQ(TBudgetFileRegistry::GetNewBudgetFileName(true), folder + QStringLiteral("marrowby.tlwf"));
}

TEST(BudgetRegistry, SavedEntriesLoadBackAndGapsAreFilled)
{
    TestHome home;
    SettingsStore storage(home.settingsFile());
    {
        TBudgetFileRegistry registry(storage);
        registry.GetBudgetFileList() = {entry(u"Ünïcødé ✓ 家計簿", QStringLiteral("/a/b.tlwf")),
                                        entry(u"second", QStringLiteral("/a/c.tlwf")),
                                        entry(u"third", QStringLiteral("/a/d.tlwf"))};
        registry.SaveBudgetFiles();
    }
    // Entry 1 loses its alias and entry 2 its file name.
    storage.deleteValue(QStringLiteral("BudgetFile\\1\\Alias"));
    storage.writeString(QStringLiteral("BudgetFile\\2\\FileName"), QString());
    SettingsStore reread(home.settingsFile());
    TBudgetFileRegistry registry(reread);
    registry.LoadBudgetFiles();
    // An entry without an alias gets File plus its index, and an entry with an empty file name is
    // dropped; the Unicode alias loads back unchanged.
    EXPECT_EQ(registry.GetBudgetFileList(),
              (std::vector<TBudgetFile>{entry(u"Ünïcødé ✓ 家計簿", QStringLiteral("/a/b.tlwf")),
                                        entry(u"File1", QStringLiteral("/a/c.tlwf"))}));
}

TEST(BudgetRegistry, StartOpensTheDefaultOrRegistersTheDataFolderFileAgain)
{
    TestHome home;
    const QString marrowby = home.dataFolder() + QStringLiteral("marrowby.tlwf");
    QDir().mkpath(home.dataFolder());
    CreateTestBudgetFile(marrowby);
    {
        SettingsStore storage(home.settingsFile());
        TBudgetFileRegistry registry(storage);
        registry.GetBudgetFileList().push_back({marrowby, QStringLiteral("My Finances")});
        registry.SaveBudgetFiles();
    }
    // no default marked: the same file is registered again under a new alias and made default
    {
        Tdm dm({});
        ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
        // The same file gets a second entry, My Finances 2, since its first entry is not matched
        // as the default.
        EXPECT_EQ(*dm.CurrentBudgetFile, (TBudgetFile{marrowby, QStringLiteral("My Finances 2")}));
        EXPECT_EQ(dm.BudgetFiles().GetBudgetFileList().size(), 2u);
        EXPECT_TRUE(dm.Connected());
    }
    // a default that exists but is not registered is registered under the next alias
    const QString other = home.path() + QStringLiteral("/Other.tlwf");
    CreateTestBudgetFile(other);
    SettingsStore(home.settingsFile()).writeString(QStringLiteral("DB"), other);
    {
        Tdm dm({});
        ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
        // My Finances and My Finances 2 are taken, so the new entry gets My Finances 3 and is
        // marked as default.
        EXPECT_EQ(*dm.CurrentBudgetFile, (TBudgetFile{other, QStringLiteral("My Finances 3")}));
        EXPECT_TRUE(dm.BudgetFiles().IsBudgetFileDefault(*dm.CurrentBudgetFile));
    }
    // a default that no longer exists: the data folder's file becomes the default again
    QFile::remove(other);
    Tdm dm({});
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    EXPECT_EQ(dm.CurrentBudgetFile->FileName, marrowby);
    // The DB setting is rewritten to the data folder's file.
    EXPECT_EQ(SettingsStore(home.settingsFile()).readString(QStringLiteral("DB")), marrowby);
}

TEST(BudgetRegistry, CommandLineFileCommands)
{
    TestHome home;
    const QString cli = QStringLiteral(TALLOWEN_CLI_PATH);
    const QString file = home.path() + QStringLiteral("/b.tlwf");
    CreateTestBudgetFile(file);
    const QStringList budget = {QStringLiteral("--budget"), file};

    const ProcessResult backup = RunProgram(cli, budget + QStringList{QStringLiteral("backup")}, home);
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    // backup prints the word backup followed by the copy's path, and the path is cut out after
    // that word.
    const QString copy = backup.out.trimmed().mid(QStringLiteral("backup ").size());
    EXPECT_TRUE(QFileInfo::exists(copy)) << copy.toStdString();

    // set-password reads the new password from standard input.
    EXPECT_EQ(RunProgram(cli, budget + QStringList{QStringLiteral("set-password")}, home, "pw\n").exitCode, 0);
    // Without --password-stdin the now protected file cannot be checked.
    EXPECT_EQ(RunProgram(cli, budget + QStringList{QStringLiteral("check")}, home).exitCode, 1);
    const QStringList withPassword = budget + QStringList{QStringLiteral("--password-stdin")};
    EXPECT_EQ(RunProgram(cli, withPassword + QStringList{QStringLiteral("compact")}, home, "pw\n").exitCode, 0);
    // With --password-stdin, the first line opens the file and the empty second line, taken as the
    // new password, removes the protection, so check works again without one.
    EXPECT_EQ(RunProgram(cli, withPassword + QStringList{QStringLiteral("set-password")}, home, "pw\n\n").exitCode, 0);
    EXPECT_EQ(RunProgram(cli, budget + QStringList{QStringLiteral("check")}, home).exitCode, 0);

    EXPECT_EQ(RunProgram(cli, budget + QStringList{QStringLiteral("restore"), copy}, home).exitCode, 0);
    const QString target = home.path() + QStringLiteral("/copy.tlwf");
    EXPECT_EQ(RunProgram(cli, budget + QStringList{QStringLiteral("copy-to"), target}, home).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(target));

    RunProgram(cli, {QStringLiteral("check")}, home); // the first start registers the default file
    const ProcessResult files = RunProgram(cli, {QStringLiteral("files")}, home);
    EXPECT_EQ(files.exitCode, 0);
    // Only the registered default file is listed, as asterisk, alias, tab and path; the files
    // opened with --budget were not registered.
    EXPECT_EQ(files.out, QStringLiteral("* My Finances\t") + home.dataFolder() + QStringLiteral("marrowby.tlwf\n"));
}

namespace {

// Answers the budget file dialog with a fixed action, putting in a file name and a backup.
class ScriptedBudgetFileDialog : public IBudgetFileDialog
{
public:
    // Ignores its first argument and the check function, so any choice, even one the check would
    // refuse, reaches the data module.
    BudgetFileAction GetBudgetFile(int, QString &fileName, QString &alias, QString &backupFile,
                                   const BudgetFileCheck &) override
    {
        fileName = file;
        alias = QStringLiteral("Chosen");
        backupFile = backup;
        return action;
    }
    // Cancelled until a test sets another action.
    BudgetFileAction action = BudgetFileAction::Cancelled;
    QString file;
    QString backup;
};

} // namespace

TEST(BudgetRegistry, AskForDatabaseCarriesOutTheDialogsChoiceAndChangeDatabaseToReopens)
{
    TestHome home;
    ScriptedBudgetFileDialog dialog;
    Tdm::Options options;
    options.budgetFileDialog = &dialog;
    options.countLaunch = false;
    options.automaticBackup = false;
    Tdm dm(options);
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    const QString created = home.path() + QStringLiteral("/created.tlwf");
    const QString copy = home.path() + QStringLiteral("/copy.tlwf");
    // The copy serves as the backup the restore case below reads from.
    ASSERT_TRUE(dm.SaveDatabaseCopyTo(copy));
    ASSERT_TRUE(dm.LoadDatabase());

    struct Case {
        BudgetFileAction action;
        QString file;
        QString backup;
        bool result;
    };
    // Using a file that does not exist yet fails; Create then makes it, and a second Create fails
    // because the file exists; restoring from the copy succeeds, and restoring from a missing
    // backup fails.
    const Case cases[] = {
        {BudgetFileAction::Cancelled, created, {}, false},
        {BudgetFileAction::UseExisting, created, {}, false},
        {BudgetFileAction::Create, created, {}, true},
        {BudgetFileAction::Create, created, {}, false}, // exists now: not overwritten
        {BudgetFileAction::UseExisting, created, {}, true},
        {BudgetFileAction::RestoreFromBackup, home.path() + QStringLiteral("/restored.tlwf"), copy, true},
        {BudgetFileAction::RestoreFromBackup, created, home.path() + QStringLiteral("/missing.tlwf"), false},
    };
    for (const Case &c : cases) {
        dialog.action = c.action;
        dialog.file = c.file;
        dialog.backup = c.backup;
        TBudgetFile entry;
        EXPECT_EQ(dm.AskForDatabase(entry, 2), c.result) << int(c.action) << ' ' << c.file.toStdString();
        // The dialog's file and alias are handed back in entry whatever the result.
        EXPECT_EQ(entry, (TBudgetFile{c.file, QStringLiteral("Chosen")}));
    }
    // creating or restoring another file leaves the open one open
    EXPECT_TRUE(dm.Connected());

    const TBudgetFile restored{home.path() + QStringLiteral("/restored.tlwf"), QStringLiteral("Chosen")};
    dm.BudgetFiles().GetBudgetFileList().push_back(restored);
    // Switching closes the open file and makes the new entry current; InitData then opens it.
    dm.ChangeDatabaseTo(restored);
    EXPECT_FALSE(dm.Connected());
    EXPECT_EQ(*dm.CurrentBudgetFile, restored);
    ASSERT_TRUE(dm.InitData());
    EXPECT_TRUE(dm.Connected());
    SettingsStore reread(home.settingsFile());
    TBudgetFileRegistry registry(reread);
    registry.LoadBudgetFiles();
    // By now the registry is saved with the restored entry last.
    EXPECT_EQ(registry.GetBudgetFileList().back(), restored);
}

TEST(BudgetRegistry, BudgetFileChoicesAreRefusedForTheFirstReason)
{
    TestHome home;
    SettingsStore storage(home.settingsFile());
    TBudgetFileRegistry registry(storage);
    const QString existing = home.path() + QStringLiteral("/existing.tlwf");
    CreateTestBudgetFile(existing);
    const QString fresh = home.path() + QStringLiteral("/fresh.tlwf");
    const QString loose = home.path() + QStringLiteral("/loose.tlwf"); // on disk, not registered
    CreateTestBudgetFile(loose);
    registry.GetBudgetFileList() = {entry(u"Home", existing), entry(u"Other", QStringLiteral("/elsewhere/o.tlwf"))};
    // Pointer to the Home entry, passed as the entry being edited, so its own alias and file do
    // not count as taken.
    const TBudgetFile *home0 = &registry.GetBudgetFileList().front();

    using A = BudgetFileAction;
    using R = BudgetFileRefusal;
    struct Case {
        const char *name;
        const TBudgetFile *edited;
        A action;
        QString file;
        QString alias;
        QString backup;
        R expected;
    };
    // Each case breaks one rule: alias comparison is case-sensitive, so home is accepted next to
    // Home, and a folder given as the backup counts as missing.
    const Case cases[] = {
        {"empty alias", nullptr, A::Create, fresh, QString(), {}, R::EmptyAliasOrFileName},
        {"empty file", nullptr, A::Create, QString(), QStringLiteral("New"), {}, R::EmptyAliasOrFileName},
        {"alias of another", nullptr, A::Create, fresh, QStringLiteral("Home"), {}, R::AliasUsed},
        {"alias in other case", nullptr, A::Create, fresh, QStringLiteral("home"), {}, R::None},
        {"file of another", nullptr, A::UseExisting, existing, QStringLiteral("New"), {}, R::FileNameUsed},
        {"own entry unchanged", home0, A::UseExisting, existing, QStringLiteral("Home"), {}, R::None},
        {"create over a file", nullptr, A::Create, loose, QStringLiteral("New"), {}, R::FileExists},
        {"create in no folder", nullptr, A::Create, home.path() + QStringLiteral("/none/f.tlwf"),
         QStringLiteral("New"), {}, R::FolderMissing},
        {"use a missing file", nullptr, A::UseExisting, fresh, QStringLiteral("New"), {}, R::FileMissing},
        {"restore without backup", nullptr, A::RestoreFromBackup, fresh, QStringLiteral("New"), {}, R::BackupMissing},
        {"restore from a folder", nullptr, A::RestoreFromBackup, fresh, QStringLiteral("New"), home.path(),
         R::BackupMissing},
        {"restore", nullptr, A::RestoreFromBackup, fresh, QStringLiteral("New"), existing, R::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(registry.CheckBudgetFileChoice(c.edited, c.action, c.file, c.alias, c.backup), c.expected) << c.name;
}
