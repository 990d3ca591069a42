/*
 * Tests the data module's operations on the budget file itself: backups and their rotation,
 * automatic backups, setting and removing a password, compaction, restoring, copying, and recovery
 * from work files that an interrupted replace left behind. Each fixture test opens a fresh budget
 * file in a temporary home with one transaction, and reopen checks that the change left a file the
 * module can load again. The crash test runs the command-line program, kills it partway through an
 * operation and then opens the file to count its rows.
 */
#include "app/data_module.h"
#include "model/clock.h"
#include "store/backup_service.h"
#include "store/database.h"
#include "store/file_replace.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/test_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT_TRUE here ends only this helper, not the calling test, which goes on after a
// failed open.
void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Inserts straight through SQL and then calls MarkFileChanged, so the module sees the file as
// changed as it would after an edit in the program; the automatic backup test depends on that
// mark.
void addTransaction(Tdm &dm, const QString &notes)
{
    Statement insert(*dm.db(), QStringLiteral("INSERT INTO transactions (tdate, outflow, typeid, notes) VALUES ('2024-02-05', 125000, 1, ?1)"));
    insert.bind(1, notes);
    insert.execute();
    dm.MarkFileChanged();
}

QStringList notesIn(Tdm &dm)
{
    QStringList notes;
    Statement s(*dm.db(), QStringLiteral("SELECT notes FROM transactions ORDER BY tid"));
    while (s.step())
        notes << s.columnText(0);
    return notes;
}

QStringList trashFiles(const TestHome &home)
{
    return QDir(home.trashFilesDir()).entryList(QDir::Files);
}

// A budget file in a temporary home, opened through the data module.
class BudgetFileOperations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = home.path() + QStringLiteral("/budget.tlwf");
        CreateTestBudgetFile(file);
        dm = OpenTestDataModule(file, &prompt, &messenger);
        ASSERT_TRUE(dm->Connected());
        addTransaction(*dm, QStringLiteral("groceries"));
    }

    // Loads the current budget file again through the same module, which still knows a password
    // set earlier.
    void reopen()
    {
        dm->LoadDatabase();
        ASSERT_TRUE(dm->Connected());
    }

    TestHome home;
    QString file;
    RecordingMessenger messenger;
    ScriptedPasswordPrompt prompt;
    std::unique_ptr<Tdm> dm;
};

} // namespace

TEST_F(BudgetFileOperations, BackupRotationKeepsTheConfiguredNumberOfOlderCopies)
{
    // histories is the configured number of older copies, earlier is how many listed older copies
    // exist before the backup, and deleted is how many of the oldest of them the backup must
    // remove.
    struct Case {
        int histories;
        int earlier;
        int deleted;
    };
    int round = 0;
    // For {3, 5, 2}: five older copies plus the new one make six, so the two oldest go and the
    // list keeps old2 to old4 and the new copy; with 0 histories both older copies go; with one
    // older copy and 3 allowed nothing goes.
    for (const Case c : {Case{3, 5, 2}, Case{0, 2, 2}, Case{3, 1, 0}}) {
        SCOPED_TRACE(c.histories);
        const QString folder = home.path() + QStringLiteral("/backups%1/").arg(++round);
        QDir().mkpath(folder);
        dm->Storage().writeString(QStringLiteral("Backup\\Location"), folder);
        dm->Storage().writeInteger(QStringLiteral("Backup\\Histories"), c.histories);
        dm->ReadBackupSettings(true);
        QStringList earlier;
        for (int i = 0; i < c.earlier; ++i) {
            earlier << folder + QStringLiteral("old%1.tlwf").arg(i);
            writeFile(earlier.back(), "old");
        }
        const QString listPath = TBackupService::HistoryListPath(dm->CurrentBudgetFile->Alias);
        // The history list is kept in the settings under the budget's alias, and the backup
        // removes entries from its front.
        dm->Storage().writeStringList(listPath, earlier);

        ASSERT_TRUE(dm->DoBackup(true));
        const QString copy = dm->LastBackupFileName();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/budget_backup_\\d{8}_\\d{6}\\.tlwf$")).match(copy).hasMatch()) << copy.toStdString();
        EXPECT_EQ(readFile(copy), readFile(file));
        const QStringList kept = earlier.mid(c.deleted) << copy;
        EXPECT_EQ(dm->Storage().readStringList(listPath), kept);
        for (int i = 0; i < c.earlier; ++i)
            EXPECT_EQ(QFileInfo::exists(earlier[i]), i >= c.deleted) << i;
        dm->Storage().deleteSection(listPath);
    }
}

TEST_F(BudgetFileOperations, BackupsInTheSameSecondGetNumberedNames)
{
    dm->Storage().writeString(QStringLiteral("Backup\\Location"), home.path() + QStringLiteral("/b"));
    dm->ReadBackupSettings(true);
    // Fixes the program's clock at the given date and time, so each backup gets a predictable
    // name.
    const auto backupAt = [&](const QTime &time) {
        SetTodayOverride(QDate(2024, 6, 15), time);
        EXPECT_TRUE(dm->DoBackup(true));
        return QFileInfo(dm->LastBackupFileName()).fileName();
    };
    const QTime second(10, 20, 30);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << backupAt(second);
    // The next second starts without a number again.
    names << backupAt(second.addSecs(1));
    SetTodayOverride({});
    // The second and third backup in the same second get _1 and _2 after the time stamp.
    EXPECT_EQ(names, (QStringList{QStringLiteral("budget_backup_20240615_102030.tlwf"), QStringLiteral("budget_backup_20240615_102030_1.tlwf"),
                                  QStringLiteral("budget_backup_20240615_102030_2.tlwf"), QStringLiteral("budget_backup_20240615_102031.tlwf")}));
}

TEST_F(BudgetFileOperations, AutomaticBackupOnlyAfterChangesAndAFailedCopyIsTriedAgain)
{
    const QString listPath = TBackupService::HistoryListPath(dm->CurrentBudgetFile->Alias);
    // A plain file where the backup folder should be makes the copy fail.
    const QString notAFolder = home.path() + QStringLiteral("/plainfile");
    writeFile(notAFolder, "x");
    dm->Storage().writeString(QStringLiteral("Backup\\Location"), notAFolder);
    dm->ReadBackupSettings(true);
    // A listed copy that does not exist; it must stay in the list, since a failed backup rotates
    // nothing.
    dm->Storage().writeStringList(listPath, {QStringLiteral("/nowhere/a.tlwf")});
    // false asks for an automatic backup, which runs only when the file changed; SetUp's
    // transaction marked it changed, so this is a real attempt, and it fails.
    EXPECT_FALSE(dm->DoBackup(false));
    // The file stays marked changed, so the next automatic backup tries again.
    EXPECT_TRUE(dm->Dirty);
    EXPECT_EQ(dm->Storage().readStringList(listPath), QStringList{QStringLiteral("/nowhere/a.tlwf")});

    dm->Storage().writeString(QStringLiteral("Backup\\Location"), home.path() + QStringLiteral("/ok"));
    dm->ReadBackupSettings(true);
    EXPECT_TRUE(dm->DoBackup(false));
    EXPECT_FALSE(dm->Dirty);
    EXPECT_FALSE(dm->DoBackup(false)); // nothing changed since
}

TEST_F(BudgetFileOperations, PasswordIsSetChangedAndRemovedAndNeverLeaksAnywhere)
{
    // Non-ASCII characters check that the password survives encoding; the settings file is
    // searched for its UTF-8 bytes and the messages for the text itself.
    const QString secret = QStringLiteral("Tr0ub4dor&3 ü");
    ASSERT_TRUE(dm->SetDBPassword(secret));
    EXPECT_FALSE(dm->Connected());
    EXPECT_TRUE(dm->Dirty); // the earlier change still waits for its backup
    const QByteArray bytes = readFile(file);
    EXPECT_FALSE(bytes.contains("groceries"));
    // With a password set, neither the note nor the plain SQLite header can be read in the file's
    // bytes.
    EXPECT_FALSE(bytes.contains("SQLite format 3"));
    // The rewrite goes through a work file, which must be gone once it succeeds.
    EXPECT_FALSE(QFileInfo::exists(WorkFileName(file)));

    // a fresh start needs the password; the running module keeps it
    {
        ScriptedPasswordPrompt none;
        auto other = OpenTestDataModule(file, &none, &messenger);
        EXPECT_FALSE(other->Connected());
        EXPECT_EQ(none.asked, 1);
    }
    reopen();
    EXPECT_EQ(notesIn(*dm), QStringList{QStringLiteral("groceries")});

    ASSERT_TRUE(dm->SetDBPassword(QStringLiteral("second")));
    reopen();
    // An empty password removes the protection, and the file is a plain SQLite file again.
    ASSERT_TRUE(dm->SetDBPassword(QString()));
    EXPECT_TRUE(readFile(file).startsWith("SQLite format 3"));
    ScriptedPasswordPrompt none;
    auto plain = OpenTestDataModule(file, &none, &messenger);
    EXPECT_TRUE(plain->Connected());
    EXPECT_EQ(none.asked, 0);
    EXPECT_EQ(notesIn(*plain), QStringList{QStringLiteral("groceries")});

    EXPECT_FALSE(readFile(home.settingsFile()).contains(secret.toUtf8()));
    EXPECT_FALSE(messenger.messages.join(u'\n').contains(secret));
}

TEST_F(BudgetFileOperations, CompactKeepsRowsIdsAndPasswordAndAFailureLeavesTheFile)
{
    addTransaction(*dm, QStringLiteral("rent"));
    // Leaves a deleted row behind, which gives the compaction something to reclaim and later shows
    // that its id is not reused.
    Statement(*dm->db(), QStringLiteral("DELETE FROM transactions WHERE notes = 'rent'")).execute();
    ASSERT_TRUE(dm->SetDBPassword(QStringLiteral("pw")));
    reopen();
    ASSERT_TRUE(dm->CompactDatabase());
    // Compaction keeps the file protected: the note is still unreadable in its bytes.
    EXPECT_FALSE(readFile(file).contains("groceries"));
    reopen();
    EXPECT_EQ(notesIn(*dm), QStringList{QStringLiteral("groceries")});
    addTransaction(*dm, QStringLiteral("next"));
    // groceries got id 1 and rent got 2 before it was deleted, so the next row gets 3.
    EXPECT_EQ(dm->db()->lastInsertRowId(), 3); // the deleted row's id is not handed out again

    // a work name that cannot be written: the compaction fails and the file stays in place
    QDir().mkpath(WorkFileName(file));
    const QByteArray before = readFile(file);
    EXPECT_FALSE(dm->CompactDatabase());
    EXPECT_EQ(messenger.messages.size(), 1);
    EXPECT_EQ(readFile(file), before);
    reopen();
    EXPECT_EQ(notesIn(*dm).size(), 2);
}

TEST_F(BudgetFileOperations, RestoreReplacesTheFileAndTrashesTheOldOne)
{
    ASSERT_TRUE(dm->DoBackup(true));
    const QString backup = dm->LastBackupFileName();
    reopen();
    addTransaction(*dm, QStringLiteral("after the backup"));
    dm->DBConnectionClose();
    const QByteArray replaced = readFile(file);

    const QString notABackup = home.path() + QStringLiteral("/notes.txt");
    writeFile(notABackup, QByteArray("just text\n").repeated(100));
    // Three refusals: a text file that is not a budget file, a backup that does not exist, and the
    // budget file given as its own backup; the file's bytes must stay as they were.
    EXPECT_FALSE(dm->RestoreDatabase(notABackup, file));
    EXPECT_FALSE(dm->RestoreDatabase(home.path() + QStringLiteral("/missing.tlwf"), file));
    EXPECT_FALSE(dm->RestoreDatabase(file, file));
    EXPECT_EQ(readFile(file), replaced);

    ASSERT_TRUE(dm->RestoreDatabase(backup, file));
    reopen();
    EXPECT_EQ(notesIn(*dm), QStringList{QStringLiteral("groceries")});
    // Under the budget file's own name: put back from the trash, it is a budget file again.
    EXPECT_EQ(trashFiles(home), QStringList{QFileInfo(file).fileName()});
    EXPECT_EQ(readFile(home.trashFilesDir() + u'/' + QFileInfo(file).fileName()), replaced);
    // Neither the work file nor the saved copy of the replaced content may be left behind.
    EXPECT_FALSE(QFileInfo::exists(WorkFileName(file)));
    EXPECT_FALSE(QFileInfo::exists(SaveFileName(file)));
}

TEST_F(BudgetFileOperations, CopyToTrashesAnExistingTargetAndRefusesTheFileItself)
{
    const QString target = home.path() + QStringLiteral("/copy.tlwf");
    writeFile(target, "previous content");
    ASSERT_TRUE(dm->SaveDatabaseCopyTo(target));
    EXPECT_EQ(readFile(target), readFile(file));
    // The target's earlier content goes to the trash under its own name instead of being
    // overwritten.
    EXPECT_EQ(trashFiles(home), QStringList{QStringLiteral("copy.tlwf")});
    // Copying onto the open budget file itself is refused, and the reopen below shows the file
    // still holds its row.
    EXPECT_FALSE(dm->SaveDatabaseCopyTo(file));
    reopen();
    EXPECT_EQ(notesIn(*dm), QStringList{QStringLiteral("groceries")});
}

TEST_F(BudgetFileOperations, WorkFilesLeftByAnInterruptedReplaceAreCleanedUpOnOpening)
{
    dm->DBConnectionClose();
    const QByteArray current = readFile(file);
    // Fakes what an interrupted replace leaves: a half-written work file and the saved content of
    // the file it was replacing.
    writeFile(WorkFileName(file), "half a copy");
    writeFile(SaveFileName(file), "the content a restore replaced");
    reopen();
    EXPECT_FALSE(QFileInfo::exists(WorkFileName(file)));
    EXPECT_FALSE(QFileInfo::exists(SaveFileName(file)));
    // The work file is deleted, but the saved content is only moved to the trash, so it can still
    // be recovered.
    EXPECT_EQ(trashFiles(home), QStringList{QFileInfo(SaveFileName(file)).fileName()});

    // the file itself gone, its saved content still there: the content takes its name back
    dm->DBConnectionClose();
    ASSERT_TRUE(QFile::rename(file, SaveFileName(file)));
    reopen();
    EXPECT_EQ(notesIn(*dm), QStringList{QStringLiteral("groceries")});
    EXPECT_EQ(readFile(file), current);
}

// The work name puts a tilde before the last extension only, and the save name adds an underscore
// to the work name; a name without an extension gets a dot and a tilde.
TEST(BudgetFileNames, WorkAndSaveNames)
{
    EXPECT_EQ(WorkFileName(QStringLiteral("/d/budget.tlwf")), QStringLiteral("/d/budget.~tlwf"));
    EXPECT_EQ(SaveFileName(QStringLiteral("/d/budget.tlwf")), QStringLiteral("/d/budget.~tlwf_"));
    EXPECT_EQ(WorkFileName(QStringLiteral("/d/old.budget.mdb")), QStringLiteral("/d/old.budget.~mdb"));
    EXPECT_EQ(WorkFileName(QStringLiteral("/d/budget")), QStringLiteral("/d/budget.~"));
}

// The command line is killed at different moments of a compaction or a password change: every
// time, the budget file opens afterwards (with the old or the new password) with all its rows, and
// the next opening leaves no work files behind. Each kill waits for the operation's work file and
// then a growing delay, so kills land while the file is being rewritten whatever the speed of the
// machine; a work file still there after the kill proves that the kill landed inside.
TEST(BudgetFileCrashSafety, KilledFileOperationsLeaveAFileThatOpensWithEveryRow)
{
    TestHome home;
    const QString file = home.path() + QStringLiteral("/budget.tlwf");
    CreateTestBudgetFile(file);
    // Enough rows, each with a note repeated eight times, that rewriting the file lasts long
    // enough for a kill to land while it is going on.
    constexpr int kRows = 20000;
    {
        auto db = Database::open(file);
        Transaction tx(*db);
        Statement insert(*db, QStringLiteral("INSERT INTO transactions (tdate, outflow, typeid, notes) VALUES ('2024-01-01', ?1, 1, ?2)"));
        for (int i = 0; i < kRows; ++i) {
            insert.bindAll(int64_t(i), QStringLiteral("row %1 ").arg(i).repeated(8));
            insert.execute();
            insert.reset();
        }
        tx.commit();
    }
    // Opens the file as the program would, answering a password prompt with the given password;
    // returns -1 when the file does not open, so the row check below fails.
    const auto rowsAfterOpening = [&](const QString &password) {
        ScriptedPasswordPrompt prompt({password});
        RecordingMessenger messenger;
        auto dm = OpenTestDataModule(file, &prompt, &messenger);
        if (!dm->Connected())
            return -1;
        Statement count(*dm->db(), QStringLiteral("SELECT count(*) FROM transactions"));
        count.step();
        return count.columnInt(0);
    };

    const QString cli = QStringLiteral(TALLOWEN_CLI_PATH);
    const QString work = WorkFileName(file);
    constexpr int kRounds = 8;
    int killedInside[2] = {0, 0}; // compactions, password changes
    int delayMs = 0;
    // delayMs grows as 0, 1, 3, 7, 15, 31, 63, 127 over the eight rounds, so kills fall at ever
    // later points of the rewrite.
    for (int round = 0; round < kRounds; ++round, delayMs = delayMs * 2 + 1) {
        SCOPED_TRACE(delayMs);
        QProcess p;
        p.setProcessEnvironment(ProgramEnvironment(home));
        // Even rounds compact and odd rounds set a password, four of each; the password is sent on
        // standard input.
        const bool protect = round % 2 == 1;
        p.start(cli, {QStringLiteral("--budget"), file, protect ? QStringLiteral("set-password") : QStringLiteral("compact")});
        ASSERT_TRUE(p.waitForStarted());
        if (protect)
            p.write("pw\n");
        p.closeWriteChannel();
        QElapsedTimer waiting;
        waiting.start();
        // QProcess writes the password to the process and notices its end only while it waits;
        // a plain sleep here left the password change waiting for its password until the timeout.
        while (!QFileInfo::exists(work) && p.state() == QProcess::Running && waiting.elapsed() < 30000)
            p.waitForFinished(1);
        QThread::msleep(delayMs);
        p.kill();
        p.waitForFinished();
        if (QFileInfo::exists(work))
            ++killedInside[protect ? 1 : 0];

        // Every round answers pw: a killed password change may have left either the old
        // unprotected file or the new protected one.
        const int rows = rowsAfterOpening(QStringLiteral("pw"));
        EXPECT_EQ(rows, kRows);
        EXPECT_FALSE(QFileInfo::exists(WorkFileName(file)));
        // A journal of the work file left by the killed process must also be cleaned up by the
        // opening.
        EXPECT_FALSE(QFileInfo::exists(WorkFileName(file) + QStringLiteral("-journal")));
        // back to an unprotected file for the next round
        ScriptedPasswordPrompt prompt({QStringLiteral("pw")});
        auto dm = OpenTestDataModule(file, &prompt, nullptr);
        ASSERT_TRUE(dm->Connected());
        ASSERT_TRUE(dm->SetDBPassword(QString()));
    }
    RecordProperty("compactions_killed_inside", killedInside[0]);
    RecordProperty("password_changes_killed_inside", killedInside[1]);
    std::printf("kills inside the operation: %d of %d compactions, %d of %d password changes\n", killedInside[0],
                kRounds / 2, killedInside[1], kRounds / 2);
    // How many land inside depends on the machine's load; one of each kind is enough to show that
    // both operations were tested, and the counts are reported.
    EXPECT_GE(killedInside[0], 1);
    EXPECT_GE(killedInside[1], 1);
}
