// tallowen-cli files add/edit/remove/default and backup-settings: the registry and the backup
// settings scripted, with the budget file dialog's refusals.

#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Runs the CLI in the test home with exactly the given words; nothing is prepended, since these
// commands act on the file registry and the backup settings.
ProcessResult cli(const TestHome &home, const QStringList &args)
{
    return RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), args, home);
}

} // namespace

// Each step builds on the registry left by the one before, so the order of the steps matters.
TEST(CliFiles, RegistryIsScriptedAndRefusalsAreTheDialogsOwn)
{
    TestHome home;
    const QString first = home.path() + QStringLiteral("/first.tlwf");
    const QString second = home.path() + QStringLiteral("/second.tlwf");
    // Returns stdout of a bare "files": one line per entry with alias, tab and path, "* " marking
    // the default and two spaces marking the others.
    const auto files = [&] { return cli(home, {QStringLiteral("files")}).out; };

    // The path does not exist yet, so it is refused with 1 and not registered.
    EXPECT_EQ(cli(home, {QStringLiteral("files"), QStringLiteral("add"), QStringLiteral("First"), first}).exitCode, 1)
        << "a missing file is not registered without --create";
    // --create makes the file as well as registering it, which the next check confirms.
    const ProcessResult added = cli(home, {QStringLiteral("files"), QStringLiteral("add"), QStringLiteral("First"),
                                           first, QStringLiteral("--create")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(first));
    ASSERT_EQ(cli(home, {QStringLiteral("files"), QStringLiteral("add"), QStringLiteral("Second"), second,
                         QStringLiteral("--create")})
                  .exitCode,
              0);

    // A files subcommand and a fragment its stderr must contain; contains() lets the message carry
    // a prefix and a newline.
    struct Refusal {
        QStringList args;
        const char *message;
    };
    // Each row clashes with the registry built above: First is taken as an alias, first's path is
    // taken, the "no" folder is absent, Second cannot be renamed to First, and Nobody was never
    // added.
    const Refusal refusals[] = {
        {{QStringLiteral("add"), QStringLiteral("First"), home.path() + QStringLiteral("/x.tlwf"), QStringLiteral("--create")},
         "This alias is already used for another file."},
        {{QStringLiteral("add"), QStringLiteral("Third"), first}, "This file name is already used for another file."},
        {{QStringLiteral("add"), QStringLiteral("Third"), home.path() + QStringLiteral("/no/x.tlwf"), QStringLiteral("--create")},
         "Directory does not exist."},
        {{QStringLiteral("edit"), QStringLiteral("Second"), QStringLiteral("--alias"), QStringLiteral("First")},
         "This alias is already used for another file."},
        {{QStringLiteral("default"), QStringLiteral("Nobody")}, "no budget file with the alias"},
    };
    for (const Refusal &r : refusals) {
        // "files" is prepended, so each row holds only its subcommand.
        const ProcessResult result = cli(home, QStringList{QStringLiteral("files")} + r.args);
        EXPECT_EQ(result.exitCode, 1) << r.args.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(r.message))) << result.err.toStdString();
    }

    // The default mark moves to Second.
    ASSERT_EQ(cli(home, {QStringLiteral("files"), QStringLiteral("default"), QStringLiteral("Second")}).exitCode, 0);
    EXPECT_EQ(files(), QStringLiteral("  First\t%1\n* Second\t%2\n").arg(first, second));
    // renaming keeps the default mark; a new path carries it along
    const QString moved = home.path() + QStringLiteral("/moved.tlwf");
    // A real copy is made so the new path exists when edit is given it.
    ASSERT_TRUE(QFile::copy(second, moved));
    ASSERT_EQ(cli(home, {QStringLiteral("files"), QStringLiteral("edit"), QStringLiteral("Second"),
                         QStringLiteral("--alias"), QStringLiteral("Household"), QStringLiteral("--path"), moved})
                  .exitCode,
              0);
    // Alias and path change in one edit and the star stays on the renamed entry.
    EXPECT_EQ(files(), QStringLiteral("  First\t%1\n* Household\t%2\n").arg(first, moved));

    // Without --trash only the registry entry goes.
    ASSERT_EQ(cli(home, {QStringLiteral("files"), QStringLiteral("remove"), QStringLiteral("Household")}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(moved)) << "the file stays";
    EXPECT_EQ(files(), QStringLiteral("  First\t%1\n").arg(first));
    // With --trash the file itself is removed too, as the next check shows.
    ASSERT_EQ(cli(home, {QStringLiteral("files"), QStringLiteral("remove"), QStringLiteral("First"),
                         QStringLiteral("--trash")})
                  .exitCode,
              0);
    EXPECT_FALSE(QFileInfo::exists(first));
}

TEST(CliFiles, BackupSettingsAreShownChangedAndUsedByTheNextBackup)
{
    TestHome home;
    const QString budget = home.path() + QStringLiteral("/budget.tlwf");
    ASSERT_EQ(cli(home, {QStringLiteral("init"), budget}).exitCode, 0);
    // Reads the backup settings as JSON. ASSERT cannot be used in a lambda that returns a value,
    // so EXPECT records a failed run and an empty object comes back, which makes the checks after
    // it fail.
    const auto settings = [&] {
        const ProcessResult r = cli(home, {QStringLiteral("--json"), QStringLiteral("backup-settings")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    };
    QJsonObject shown = settings();
    // Defaults before any change: suffix "_backup", 3 copies, and "set" false.
    EXPECT_EQ(shown.value(QStringLiteral("suffix")).toString(), QStringLiteral("_backup"));
    EXPECT_EQ(shown.value(QStringLiteral("copies")).toInt(), 3);
    EXPECT_FALSE(shown.value(QStringLiteral("set")).toBool());

    const QString folder = home.path() + QStringLiteral("/copies");
    // The folder does not exist yet, so --location is refused with 1; "--copies 21" is a usage
    // error, 2.
    EXPECT_EQ(cli(home, {QStringLiteral("backup-settings"), QStringLiteral("--location"), folder}).exitCode, 1);
    EXPECT_EQ(cli(home, {QStringLiteral("backup-settings"), QStringLiteral("--copies"), QStringLiteral("21")}).exitCode, 2);
    // Once the folder exists, the same --location is accepted.
    QDir().mkpath(folder);
    // All three options are changed in one call; 0 copies is accepted.
    ASSERT_EQ(cli(home, {QStringLiteral("backup-settings"), QStringLiteral("--location"), folder,
                         QStringLiteral("--suffix"), QStringLiteral("_s"), QStringLiteral("--copies"), QStringLiteral("0")})
                  .exitCode,
              0);
    shown = settings();
    EXPECT_EQ(shown.value(QStringLiteral("location")).toString(), folder);
    EXPECT_EQ(shown.value(QStringLiteral("copies")).toInt(), 0);
    // "set" turns true once settings have been changed.
    EXPECT_TRUE(shown.value(QStringLiteral("set")).toBool());

    // The next backup uses the new folder and suffix: budget.tlwf yields exactly one file matching
    // "budget_s_*.tlwf", the "*" covering whatever the CLI adds after the suffix.
    const ProcessResult backup = cli(home, {QStringLiteral("--budget"), budget, QStringLiteral("backup")});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("budget_s_*.tlwf")}, QDir::Files).size(), 1);
}
