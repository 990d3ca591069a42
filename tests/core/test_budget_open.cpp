/*
 * Tests how the data module and the command-line program open a budget file: the first start with
 * nothing configured, a password-protected file, files that are not budget files, and the
 * program's init and check commands. The protected-file helper writes its file through the
 * database layer directly, so no data module or settings take part in making it. Many checks read
 * the raw bytes afterwards to show that a failed or cancelled open changed nothing.
 */
#include "app/data_module.h"
#include "store/application_schema.h"
#include "store/budget_registry.h"
#include "store/database.h"
#include "store/db_schema.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A protected budget file with one transaction whose notes must never show on disk.
void createProtectedFile(const QString &fileName, const QString &password)
{
    // Creates the file with the password's UTF-8 bytes and lets the schema check build the
    // application tables before the row goes in.
    auto db = Database::open(fileName, password.toUtf8(), true);
    TSQLiteDBSchema(*db).PerformCheck(ApplicationSchema());
    Statement(*db, QStringLiteral("INSERT INTO transactions (tdate, notes) VALUES ('2024-01-02', 'PLAIN-NOTE-XYZ')")).execute();
}

int countRows(Tdm &dm, const QString &table)
{
    // The table name is appended to the SQL text as it is, so only fixed names from the tests go
    // in here.
    Statement s(*dm.db(), QStringLiteral("SELECT count(*) FROM ") + table);
    s.step();
    return s.columnInt(0);
}

} // namespace

TEST(BudgetOpen, FirstStartCreatesRegistersAndOpensTheDefaultFile)
{
    TestHome home;
    // Empty options: the module finds no configured file and must make one in the data folder.
    Tdm dm({});
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    const QString expected = home.dataFolder() + QStringLiteral("marrowby.tlwf");
    ASSERT_TRUE(dm.Connected());
    EXPECT_EQ(dm.GetDBFileName(), expected);
    EXPECT_EQ(countRows(dm, QStringLiteral("catimle")), 0);
    ASSERT_EQ(dm.BudgetFiles().GetBudgetFileList().size(), 1u);
    EXPECT_EQ(dm.BudgetFiles().GetBudgetFileList().front(), (TBudgetFile{expected, QStringLiteral("My Finances")}));
    EXPECT_EQ(dm.Storage().readString(QStringLiteral("DB")), expected);
    dm.DataModuleDestroy();

    // the next start opens the same file without registering it again
    Tdm again({});
    ASSERT_EQ(again.DataModuleCreate(), Tdm::CreateResult::Ready);
    EXPECT_EQ(again.GetDBFileName(), expected);
    EXPECT_EQ(again.BudgetFiles().GetBudgetFileList().size(), 1u);
}

TEST(BudgetOpen, ProtectedFileAsksAgainUntilTheRightPasswordOrACancel)
{
    TestHome home;
    const QString file = home.path() + QStringLiteral("/locked.tlwf");
    createProtectedFile(file, QStringLiteral("s3cret äö"));
    const QByteArray bytes = readFile(file);
    EXPECT_FALSE(bytes.contains("PLAIN-NOTE-XYZ"));
    // Not even table names are readable, so the schema is protected as well as the rows.
    EXPECT_FALSE(bytes.contains("transactions"));
    EXPECT_FALSE(bytes.contains("SQLite format 3"));

    RecordingMessenger messenger;
    // The second answer differs only in case and is refused too, so the password must match
    // exactly; the third is accepted.
    ScriptedPasswordPrompt right({QStringLiteral("wrong"), QStringLiteral("S3CRET äö"), QStringLiteral("s3cret äö")});
    auto dm = OpenTestDataModule(file, &right, &messenger);
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(right.asked, 3);
    EXPECT_EQ(countRows(*dm, QStringLiteral("transactions")), 1);
    dm.reset();
    // The first open adds the ledger's month totals; a cancelled open must change nothing.
    const QByteArray opened = readFile(file);

    // Only one answer: after the wrong one the prompt is asked again, gets nothing, and that
    // counts as a cancel.
    ScriptedPasswordPrompt cancel({QStringLiteral("wrong")});
    dm = OpenTestDataModule(file, &cancel, &messenger);
    EXPECT_FALSE(dm->Connected());
    EXPECT_EQ(dm->LastOpenStatus(), BudgetConnection::OpenStatus::PasswordNotGiven);
    EXPECT_EQ(cancel.asked, 2);
    EXPECT_TRUE(messenger.messages.isEmpty());
    EXPECT_EQ(readFile(file), opened);
}

TEST(BudgetOpen, FilesThatAreNotBudgetFilesAreNamedAndNeverWritten)
{
    TestHome home;
    const QString good = home.path() + QStringLiteral("/good.tlwf");
    CreateTestBudgetFile(good);
    const QByteArray budget = readFile(good);
    QByteArray jet(4096, '\0');
    // The test expects this header to be recognized as the older format and named in the message.
    jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
    struct Case {
        const char *name;
        QByteArray bytes;
        bool jetFormat = false; // the message names the older format
    };
    // Text, the older format at full and at an odd size, a budget file cut in half, one cut to 60
    // bytes, and an empty file.
    const Case cases[] = {
        {"text.tlwf", QByteArray("Date;Amount\n2024-01-01;12.50\n").repeated(64)},
        {"jet.mdb", jet, true},
        {"jet-odd-size.tlwf", jet.left(1000), true},
        {"cut.tlwf", budget.left(budget.size() / 2)},
        {"header-only.tlwf", budget.left(60)},
        {"empty.tlwf", QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = home.path() + u'/' + QString::fromLatin1(c.name);
        writeFile(file, c.bytes);
        const QDateTime modified = QFileInfo(file).lastModified();
        RecordingMessenger messenger;
        ScriptedPasswordPrompt prompt;
        auto dm = OpenTestDataModule(file, &prompt, &messenger);
        EXPECT_FALSE(dm->Connected());
        EXPECT_EQ(prompt.asked, 0);
        ASSERT_EQ(messenger.messages.size(), 1);
        EXPECT_TRUE(messenger.messages.front().contains(file));
        EXPECT_EQ(messenger.messages.front().contains(QStringLiteral("Microsoft Jet")), c.jetFormat);
        dm.reset();
        EXPECT_EQ(readFile(file), c.bytes);
        // The modification time is checked too, so even rewriting the same bytes would fail the
        // test.
        EXPECT_EQ(QFileInfo(file).lastModified(), modified);
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
    }
}

TEST(BudgetOpen, CommandLineInitCheckAndPasswordFromStdin)
{
    TestHome home;
    const QString cli = QStringLiteral(TALLOWEN_CLI_PATH);
    const QString file = home.path() + QStringLiteral("/new.tlwf");
    const ProcessResult init = RunProgram(cli, {QStringLiteral("init"), file}, home);
    EXPECT_EQ(init.exitCode, 0) << init.err.toStdString();
    const ProcessResult again = RunProgram(cli, {QStringLiteral("init"), file}, home);
    // init refuses a file that already exists, with exit code 1 and the file's name in the error.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(file));

    const ProcessResult check = RunProgram(cli, {QStringLiteral("--budget"), file, QStringLiteral("check")}, home);
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("  reference TEXT(63)\n")));
    EXPECT_TRUE(check.out.contains(QStringLiteral("catimle\n")));
    // check with --budget must not register the file in the settings.
    EXPECT_FALSE(QFileInfo::exists(home.settingsFile()) && readFile(home.settingsFile()).contains("DBFiles"));

    const QString locked = home.path() + QStringLiteral("/locked.tlwf");
    createProtectedFile(locked, QStringLiteral("pw"));
    const QStringList args = {QStringLiteral("--budget"), locked, QStringLiteral("--password-stdin"), QStringLiteral("check")};
    EXPECT_EQ(RunProgram(cli, args, home, "pw\n").exitCode, 0);
    // Only the first line is taken as the password: the right one on the second line is not tried,
    // and the error does not repeat the wrong one.
    const ProcessResult wrong = RunProgram(cli, args, home, "nope\npw\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("password is wrong")));
    EXPECT_FALSE(wrong.err.contains(QStringLiteral("nope")));
    const ProcessResult none = RunProgram(cli, {QStringLiteral("--budget"), locked, QStringLiteral("check")}, home);
    EXPECT_EQ(none.exitCode, 1);
    // Without --password-stdin a protected file fails, and the error names that option.
    EXPECT_TRUE(none.err.contains(QStringLiteral("--password-stdin")));
}
