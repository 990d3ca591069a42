// The File menu, the budget file dialog and manager, backup settings and "Delete Transactions"
// as a user reaches them: through the window's actions, answering the dialogs they open.

#include "app/data_module.h"
#include "model/clock.h"
#include "store/settings_store.h"
#include "store/application_schema.h"
#include "store/backup_service.h"
#include "store/budget_connection.h"
#include "store/budget_registry.h"
#include "store/database.h"
#include "store/db_schema.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/test_home.h"
#include "ui/dialogs/form_backup_setup.h"
#include "ui/dialogs/form_budget_file_manager.h"
#include "ui/dialogs/form_bulk_delete.h"
#include "ui/dialogs/form_protect_database.h"
#include "ui/dialogs/form_restore_backup.h"
#include "ui/dialogs/form_view_transactions.h"
#include "ui/dialogs/form_welcome.h"
#include "ui/main/main_window.h"
#include "ui/main/search_box.h"
#include "modal_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh home and a today fixed at 15 June 2024, so defaults derived from today,
// such as a bulk-delete range ending on 31 December 2024, stay the same on every run.
class FileCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override { SetTodayOverride(QDate(2024, 6, 15)); }
    void TearDown() override
    {
        // The window is made over *dm, so it goes first; the date override is cleared only after
        // both are gone.
        window.reset();
        dm.reset();
        SetTodayOverride({});
    }

    // The data module as the desktop program makes it, over the registry of the test's home.
    void start()
    {
        // Launch counting and automatic backups are off, so the backups and settings a test checks
        // are only the ones its own steps make.
        Tdm::Options options;
        options.messenger = &messenger;
        options.passwordPrompt = &prompt;
        options.budgetFileDialog = &fileDialog;
        options.countLaunch = false;
        options.automaticBackup = false;
        dm = std::make_unique<Tdm>(options);
        // In a fresh home this creates and opens the default file, the one defaultFile() names,
        // unless a test has registered other files beforehand.
        ASSERT_EQ(dm->DataModuleCreate(), Tdm::CreateResult::Ready);
        window = std::make_unique<TfmMain>(*dm);
    }

    QAction *action(const char *name) const
    {
        auto *a = window->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    // Triggers a command while `steps` answer the windows it opens. Without `strict`, windows
    // after the last step are closed unchecked (a new file may offer its first categories).
    void run(const char *command, std::deque<ModalDriver::Step> steps, bool strict = true)
    {
        // The driver exists before the trigger so its timer already runs inside the nested event
        // loop of each dialog the command opens; trigger() returns only when every one of them has
        // closed.
        ModalDriver driver(std::move(steps));
        action(command)->trigger();
        // done() is true only when every step was given a window, so a command that opened fewer
        // windows than expected fails here.
        EXPECT_TRUE(driver.done()) << command << " left steps: handled " << driver.handled.join(u',').toStdString();
        if (strict) {
            EXPECT_TRUE(driver.unexpected.isEmpty()) << command << ": " << driver.unexpected.join(u',').toStdString();
        }
    }

    // An expense of `cents` on `date`, returning what AddTransactionToDB returns.
    int addTransaction(const QDate &date, int64_t cents, const char *notes = "")
    {
        TTransaction t;
        t.Date = date;
        t.TransactionType = ttExpense;
        t.AmountOut = Money::fromCents(cents);
        t.Notes = QString::fromLatin1(notes);
        return dm->AddTransactionToDB(t);
    }

    // The range from 1900 to 2100 covers every date the tests use, so this is the file's total.
    int count() const { return dm->GetTransactionCount(QDate(1900, 1, 1), QDate(2100, 1, 1)); }
    QString defaultFile() const { return home.dataFolder() + QStringLiteral("marrowby.tlwf"); }
    // Expected messages are looked up by section and id, so the checks follow the translation
    // table rather than fixed wording.
    QString text(const char *section, int id) const { return TranslatedText(QString::fromLatin1(section), id); }

    TestHome home;
    RecordingMessenger messenger;
    ScriptedPasswordPrompt prompt;
    // fileDialog keeps a pointer to messenger; messenger is declared first, so it outlives
    // fileDialog.
    DialogBudgetFilePrompt fileDialog{&messenger};
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfmMain> window;
};

// Answers the backup settings dialog with a folder, a suffix and a number of copies.
ModalDriver::Step backupSettings(const QString &folder, const QString &suffix, int copies)
{
    // Captures by value, since the step runs long after this function has returned.
    return [=](QWidget *w) {
        auto *d = As<TfmBackupSetup>(w);
        ASSERT_NE(d, nullptr);
        d->edLocation->setText(folder);
        d->edSuffix->setText(suffix);
        d->edNumber->setValue(copies);
        d->Button1->click();
    };
}

} // namespace

TEST_F(FileCommandsTest, NewBudgetFileFromTheDialogIsRegisteredAndOpened)
{
    start();
    const QString created = home.path() + QStringLiteral("/second.tlwf");
    // The manager comes back after the welcome dialog it opened closes, and the driver counts that
    // return as the third window.
    run("mnOpenManager",
        {[](QWidget *w) { As<TfmBudgetFileManager>(w)->btAdd->click(); },
         [&](QWidget *w) {
             auto *d = As<TfmWelcome>(w);
             ASSERT_NE(d, nullptr);
             // a new entry proposes the next free file name and alias
             EXPECT_EQ(d->edDatabase->text(), home.dataFolder() + QStringLiteral("marrowby2.tlwf"));
             EXPECT_EQ(d->edAlias->text(), QStringLiteral("My Finances 2"));
             EXPECT_TRUE(d->rbCreate->isChecked());
             EXPECT_FALSE(d->edBackup->isVisibleTo(d));
             // An empty alias is refused with a message and the dialog stays open; that refusal is
             // the one message checked after the run.
             d->edAlias->setText(QString());
             d->btProceed->click(); // refused: stays open
             // The surrounding spaces are trimmed: the stored entry below holds exactly `created`
             // and "Second".
             d->edDatabase->setText(QStringLiteral("  ") + created + QStringLiteral(" "));
             d->edAlias->setText(QStringLiteral(" Second "));
             d->btProceed->click();
         },
         [&](QWidget *w) {
             auto *d = As<TfmBudgetFileManager>(w);
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(d->ListView1->topLevelItemCount(), 2);
             // The new entry is appended after the default one and becomes the selection.
             EXPECT_EQ(d->selectedIndex(), 1);
             d->btOpenSelected->click();
         }},
        false);
    EXPECT_EQ(messenger.messages, QStringList{text("TfmWelcome", 26001)});
    ASSERT_TRUE(dm->CurrentBudgetFile.has_value());
    EXPECT_EQ(*dm->CurrentBudgetFile, (TBudgetFile{created, QStringLiteral("Second")}));
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(dm->GetDBFileName(), created);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Second - Tallowen Pro"));
    // Reading the settings file afresh shows the new entry was written to disk, not only held in
    // memory.
    SettingsStore reread(home.settingsFile());
    TBudgetFileRegistry registry(reread);
    registry.LoadBudgetFiles();
    ASSERT_EQ(registry.GetBudgetFileList().size(), 2u);
    EXPECT_EQ(registry.GetBudgetFileList().back().FileName, created);
}

TEST_F(FileCommandsTest, ManagerMarksTheDefaultRefusesADuplicateAliasAndRemovesOnlyTheEntry)
{
    start();
    const QString other = home.path() + QStringLiteral("/other.tlwf");
    CreateTestBudgetFile(other);
    // The second file is registered directly and saved, bypassing the dialogs.
    dm->BudgetFiles().GetBudgetFileList().push_back({other, QStringLiteral("Other")});
    dm->BudgetFiles().SaveBudgetFiles();

    // The manager is built and its click handlers called directly, so only the edit step below
    // needs a driver.
    TfmBudgetFileManager manager(*dm);
    // Passing a file name selects its entry, here the second one.
    manager.UpdateBudgetFilesView(other);
    ASSERT_EQ(manager.selectedIndex(), 1);
    EXPECT_FALSE(manager.cbMarkDefault->isChecked());
    manager.cbMarkDefault->click();
    // The default is stored under the key "DB" as the file's full path.
    EXPECT_EQ(dm->Storage().readString(QStringLiteral("DB")), other);
    manager.ListView1->setCurrentItem(manager.ListView1->topLevelItem(0));
    EXPECT_FALSE(manager.cbMarkDefault->isChecked()); // follows the selection, marks nothing
    EXPECT_EQ(dm->Storage().readString(QStringLiteral("DB")), other);
    manager.ListView1->setCurrentItem(manager.ListView1->topLevelItem(1));
    EXPECT_TRUE(manager.cbMarkDefault->isChecked());

    // editing "Other" to the alias of the first entry is refused and changes nothing
    {
        ModalDriver driver({[](QWidget *w) {
            auto *d = As<TfmWelcome>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->rbUse->isChecked());
            d->edAlias->setText(QStringLiteral("My Finances"));
            d->btProceed->click();
            d->btExit->click();
        }});
        // Editing opens the welcome dialog in "use" mode; the duplicate alias is refused with one
        // message, and Exit then closes it without changes.
        manager.btEditClick();
        EXPECT_TRUE(driver.done());
    }
    EXPECT_EQ(messenger.messages, QStringList{text("TfmWelcome", 26014)});
    EXPECT_EQ(dm->BudgetFiles().GetBudgetFileList()[1].Alias, QStringLiteral("Other"));

    // removing asks whether to delete the file too; No keeps it, and the default mark goes
    messenger.answer = MessageAnswer::No;
    manager.btDeleteClick();
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_FALSE(dm->Storage().valueStored(QStringLiteral("DB")));
    EXPECT_EQ(manager.ListView1->topLevelItemCount(), 1);
    SettingsStore reread(home.settingsFile());
    TBudgetFileRegistry registry(reread);
    registry.LoadBudgetFiles();
    ASSERT_EQ(registry.GetBudgetFileList().size(), 1u);
    EXPECT_EQ(registry.GetBudgetFileList().front().FileName, defaultFile());
    EXPECT_TRUE(dm->Connected()); // the open file was not the one removed
}

TEST_F(FileCommandsTest, RemovingTheFileInUseClosesItAndMovesTheFileToTheTrash)
{
    start();
    TfmBudgetFileManager manager(*dm);
    manager.UpdateBudgetFilesView(defaultFile());
    // Yes deletes the file as well; as it is the open one, it is closed first and moved to the
    // trash folder of the test home.
    messenger.answer = MessageAnswer::Yes;
    manager.btDeleteClick();
    EXPECT_FALSE(dm->Connected());
    EXPECT_FALSE(dm->CurrentBudgetFile.has_value());
    EXPECT_FALSE(QFileInfo::exists(defaultFile()));
    EXPECT_FALSE(QDir(home.trashFilesDir())
                     .entryList({QStringLiteral("marrowby*.tlwf")}, QDir::Files)
                     .isEmpty());
    // With the last entry gone there is nothing to mark as default.
    EXPECT_FALSE(manager.cbMarkDefault->isEnabled());
    manager.btOpenSelectedClick(); // nothing to open: stays
    // 0 is QDialog::Rejected: the manager was never accepted.
    EXPECT_EQ(manager.result(), 0);
}

TEST_F(FileCommandsTest, ACancelledPasswordAtStartLeavesTheWindowAbleToOpenAnotherFile)
{
    // The data folder must exist before the protected file can be made inside it.
    QDir().mkpath(home.dataFolder());
    {
        // a protected default file and a second, plain one in the registry
        auto made = Database::open(defaultFile(), QByteArrayLiteral("secret"), true);
        // Applying the schema makes the new protected file a valid budget file.
        TSQLiteDBSchema(*made).PerformCheck(ApplicationSchema());
    }
    const QString plain = home.path() + QStringLiteral("/plain.tlwf");
    CreateTestBudgetFile(plain);
    {
        auto plainDm = OpenTestDataModule(plain);
        TCategory food;
        food.Name = QStringLiteral("Food");
        // The plain file gets a category, so the strict run below is expected to meet only the
        // manager and the editor.
        plainDm->AddCategory(food, false);
    }
    {
        SettingsStore storage(home.settingsFile());
        TBudgetFileRegistry registry(storage);
        registry.GetBudgetFileList() = {{defaultFile(), QStringLiteral("Protected")}, {plain, QStringLiteral("Plain")}};
        registry.SaveBudgetFiles();
        // The protected file is listed first and marked as default, so start() opens it and asks
        // for its password.
        registry.SetDefaultBudgetFileName(&registry.GetBudgetFileList().front());
    }
    start(); // the prompt has no answer: cancelled
    ASSERT_FALSE(dm->Connected());
    EXPECT_EQ(prompt.asked, 1);
    // Emitting aboutToShow by hand lets the menu update its actions as it would when opened.
    window->findChild<QMenu *>(QStringLiteral("File1"))->aboutToShow();
    EXPECT_FALSE(action("Backup1")->isEnabled());
    EXPECT_TRUE(action("Connect1")->isVisible());
    EXPECT_TRUE(action("mnOpenManager")->isEnabled());

    // a command that creates something offers the manager; the transaction editor follows
    run("sbAddNewTransaction",
        {[](QWidget *w) {
             auto *d = As<TfmBudgetFileManager>(w);
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(d->selectedIndex(), 0);
             d->ListView1->setCurrentItem(d->ListView1->topLevelItem(1));
             d->btOpenSelected->click();
         },
         [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }});
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(dm->GetDBFileName(), plain);
    window->findChild<QMenu *>(QStringLiteral("File1"))->aboutToShow();
    EXPECT_TRUE(action("Backup1")->isEnabled());
    EXPECT_FALSE(action("Connect1")->isVisible());
}

TEST_F(FileCommandsTest, FirstBackupAsksForSettingsThatTheBackupThenUses)
{
    start();
    const QString folder = home.path() + QStringLiteral("/copies");
    run("Backup1", {[&](QWidget *w) {
                        auto *d = As<TfmBackupSetup>(w);
                        ASSERT_NE(d, nullptr);
                        // The number of copies is limited to 20.
                        EXPECT_EQ(d->edNumber->maximum(), 20);
                        // A missing folder is refused with message 26018 and the dialog stays open
                        // until the folder exists.
                        d->edLocation->setText(folder); // not there yet: refused
                        d->Button1->click();
                        QDir().mkpath(folder);
                        d->edSuffix->setText(QStringLiteral("_copy"));
                        d->edNumber->setValue(1);
                        d->Button1->click();
                    }});
    EXPECT_EQ(messenger.messages, (QStringList{text("TfmWelcome", 26018), text("TfmMain", 29111)}));
    // The copy is named from the file's base name, the suffix and an underscore, then further
    // text.
    const QStringList copies = QDir(folder).entryList({QStringLiteral("marrowby_copy_*.tlwf")}, QDir::Files);
    EXPECT_EQ(copies.size(), 1);
    EXPECT_TRUE(dm->Connected());
    SettingsStore reread(home.settingsFile());
    // The number of copies is stored under Backup\Histories.
    EXPECT_EQ(reread.readInteger(QStringLiteral("Backup\\Histories"), -1), 1);

    // the settings are stored now: the next backup asks nothing
    messenger.messages.clear();
    // With no steps, any window this backup opened would be rejected and fail the strict run.
    run("Backup1", {});
    EXPECT_EQ(messenger.messages, QStringList{text("TfmMain", 29111)});
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.tlwf")}, QDir::Files).size(), 2);
}

TEST_F(FileCommandsTest, RestoreListsTheCopiesNewestFirstAndBringsBackTheBackupsRows)
{
    start();
    const QString folder = home.path() + QStringLiteral("/copies");
    QDir().mkpath(folder);
    addTransaction(QDate(2024, 6, 1), 100);
    // Three copies with suffix "_b" into the new folder; the backup that follows holds the first
    // transaction only.
    run("mnBackupSettings", {backupSettings(folder, QStringLiteral("_b"), 3)});
    run("Backup1", {});
    const QString older = folder + QStringLiteral("/older.tlwf");
    // A second copy with the same single transaction, dated 2020 so it sorts after the real
    // backup.
    ASSERT_TRUE(QFile::copy(defaultFile(), older));
    {
        QFile file(older);
        // The file has to be open for setFileTime to change its date.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(8, 0)), QFileDevice::FileModificationTime));
    }
    // This second transaction exists only in the open file.
    addTransaction(QDate(2024, 6, 2), 200);
    ASSERT_EQ(count(), 2);

    messenger.messages.clear();
    run("Restore1", {[](QWidget *w) {
                         auto *d = As<TfmRestoreBackup>(w);
                         ASSERT_NE(d, nullptr);
                         ASSERT_EQ(d->lvCopies->topLevelItemCount(), 2);
                         EXPECT_TRUE(d->lvCopies->topLevelItem(0)->text(0).startsWith(QStringLiteral("marrowby_b_")));
                         EXPECT_EQ(d->lvCopies->topLevelItem(1)->text(0), QStringLiteral("older.tlwf"));
                         EXPECT_FALSE(d->lvCopies->topLevelItem(1)->text(1).isEmpty());
                         // Restoring the backup brings back one transaction, and the replaced file
                         // goes to the trash.
                         d->btRestore->click();
                     }});
    EXPECT_EQ(messenger.messages, QStringList{text("TfmMain", 29116)});
    ASSERT_TRUE(dm->Connected());
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(QDir(home.trashFilesDir())
                  .entryList({QStringLiteral("marrowby*")}, QDir::Files)
                  .size(),
              1);
}

TEST_F(FileCommandsTest, SaveCopyRefusesTheOpenFileAndCopiesElsewhere)
{
    start();
    addTransaction(QDate(2024, 6, 1), 100);
    const auto saveAs = [](const QString &target) {
        return [target](QWidget *w) {
            auto *d = As<QFileDialog>(w);
            ASSERT_NE(d, nullptr);
            // typed into the name box, as a user would
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(target);
            static_cast<QDialog *>(d)->done(QDialog::Accepted); // no overwrite question
        };
    };
    // another path to the open file is the open file too
    const QString sameFile = home.dataFolder() + QStringLiteral("../Tallowen/marrowby.tlwf");
    run("SaveAs1", {saveAs(sameFile)});
    // Saving a copy onto the open file is refused with 29108 and the file stays open and
    // unchanged.
    EXPECT_EQ(messenger.messages, QStringList{text("TfmMain", 29108)});
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(count(), 1);

    messenger.messages.clear();
    const QString copy = home.path() + QStringLiteral("/copy.tlwf");
    run("SaveAs1", {saveAs(copy)});
    EXPECT_EQ(messenger.messages, QStringList{text("TfmMain", 29113)});
    EXPECT_TRUE(dm->Connected());
    ASSERT_TRUE(QFileInfo::exists(copy));
    // The copy is opened separately to prove it holds the transaction.
    auto copied = OpenTestDataModule(copy);
    EXPECT_EQ(copied->GetTransactionCount(QDate(2024, 1, 1), QDate(2024, 12, 31)), 1);
}

TEST_F(FileCommandsTest, CompactAndSetPasswordReopenTheFile)
{
    start();
    addTransaction(QDate(2024, 6, 1), 100);
    // Compacting asks nothing; only its result message appears.
    run("Compact1", {});
    EXPECT_EQ(messenger.messages, QStringList{text("TfmMain", 29114)});
    EXPECT_TRUE(dm->Connected());

    messenger.messages.clear();
    // Both fields must match for the password to be set.
    run("SetPassword1", {[](QWidget *w) {
                             auto *d = As<TfmSetDBPassword>(w);
                             ASSERT_NE(d, nullptr);
                             d->Edit1->setText(QStringLiteral("pw"));
                             d->Edit2->setText(QStringLiteral("pw"));
                             d->Button1->click();
                         }});
    EXPECT_EQ(messenger.messages, QStringList{text("TfmMain", 29099)});
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(count(), 1);
    // The file reopened with a password now probes as possibly encrypted.
    EXPECT_EQ(ProbeBudgetFile(defaultFile()), BudgetFileKind::MaybeEncrypted);
}

TEST_F(FileCommandsTest, BulkDeleteOffersABackupThenDeletesExactlyTheRange)
{
    start();
    // 30 April and 1 June fall just outside May; 1 and 31 May are its edges, so both bounds of the
    // range are tested.
    for (const QDate &d : {QDate(2024, 4, 30), QDate(2024, 5, 1), QDate(2024, 5, 31), QDate(2024, 6, 1)})
        addTransaction(d, 100);
    // Every question the messenger is asked during the delete is answered Yes.
    messenger.answer = MessageAnswer::Yes;
    run("DeleteAllTransactions1", {[](QWidget *w) {
                                       auto *d = As<TfmBulkDelete>(w);
                                       ASSERT_NE(d, nullptr);
                                       // The start is the earliest transaction, 30 April; the end
                                       // is 31 December of today's year.
                                       EXPECT_EQ(d->DateTimePicker1->date(), QDate(2024, 4, 30));
                                       EXPECT_EQ(d->DateTimePicker2->date(), QDate(2024, 12, 31));
                                       d->DateTimePicker1->setDate(QDate(2024, 5, 1));
                                       d->DateTimePicker2->setDate(QDate(2024, 5, 31));
                                       d->Button1->click();
                                   }});
    // The confirmation formats its dates with the default locale's short format, so the
    // expectation is built the same way.
    const QLocale locale;
    const QString may1 = locale.toString(QDate(2024, 5, 1), QLocale::ShortFormat);
    const QString may31 = locale.toString(QDate(2024, 5, 31), QLocale::ShortFormat);
    EXPECT_EQ(messenger.messages,
              (QStringList{QStringLiteral("Delete 2 transactions between %1 and %2?").arg(may1, may31),
                           text("TfmMain", 29090)}));
    ASSERT_TRUE(dm->Connected());
    // Two remain, 30 April and 1 June: both bounds were included in the deletion.
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(dm->GetTransactionCount(QDate(2024, 5, 1), QDate(2024, 5, 31)), 0);
    // The delete made a backup first, and the file it names exists.
    EXPECT_FALSE(dm->LastBackupFileName().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dm->LastBackupFileName()));

    // a range without transactions is reported and nothing is asked
    messenger.messages.clear();
    // The same range is now empty: only the "not found" message appears, with no confirmation.
    run("DeleteAllTransactions1", {[](QWidget *w) {
                                       auto *d = As<TfmBulkDelete>(w);
                                       ASSERT_NE(d, nullptr);
                                       d->DateTimePicker1->setDate(QDate(2024, 5, 1));
                                       d->DateTimePicker2->setDate(QDate(2024, 5, 31));
                                       d->Button1->click();
                                   }});
    EXPECT_EQ(messenger.messages, QStringList{QStringLiteral("No transactions found between %1 and %2.").arg(may1, may31)});
}

TEST_F(FileCommandsTest, AFailedBackupStopsTheBulkDeleteWithNothingDeleted)
{
    start();
    addTransaction(QDate(2024, 5, 1), 100);
    // the backup "folder" is a file: no copy can be made there
    const QString notAFolder = home.path() + QStringLiteral("/not-a-folder");
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The stored backup settings are read first so that only the location changes before they are
    // written back.
    dm->ReadBackupSettings(false);
    dm->Backups().BackupSettings.Location = notAFolder;
    dm->WriteBackupSettings();

    messenger.answer = MessageAnswer::Yes;
    run("DeleteAllTransactions1", {[](QWidget *w) { As<TfmBulkDelete>(w)->Button1->click(); }});
    // After the failed backup the command stops with message 29145 as the third message; the
    // transaction count shows nothing was deleted.
    ASSERT_EQ(messenger.messages.size(), 3);
    EXPECT_EQ(messenger.messages.last(), text("TfmMain", 29145));
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(count(), 1);
}

TEST_F(FileCommandsTest, CategoryTransactionListCoversTheMonthOrTheYearToDateAndFilters)
{
    start();
    TCategory rent;
    rent.Name = QStringLiteral("Rent");
    // AddCategory's return value is the id the transactions and the view use.
    const int rentId = dm->AddCategory(rent, true);
    const auto add = [&](const QDate &date, const char *notes) {
        TTransaction t;
        t.Date = date;
        t.Category = rentId;
        t.TransactionType = ttExpense;
        t.AmountOut = Money::fromCents(50000);
        t.Notes = QString::fromLatin1(notes);
        dm->AddTransactionToDB(t);
    };
    add(QDate(2024, 1, 10), "january");
    add(QDate(2024, 5, 2), "Flat May");
    add(QDate(2024, 5, 31), "garage");
    // An uncategorised May expense, which the Rent list must leave out.
    addTransaction(QDate(2024, 5, 20), 100, "no category");

    using Range = std::pair<QDate, QDate>;
    // Mode 2 runs from 1 January to the end of the given month: 10 March gives 1 January to 31
    // March; mode 1 is the given month alone, 29 February in the leap year 2024.
    EXPECT_EQ(TfmTransactionView::RangeOf(QDate(2024, 3, 10), 2), (Range{QDate(2024, 1, 1), QDate(2024, 3, 31)}));
    EXPECT_EQ(TfmTransactionView::RangeOf(QDate(2024, 2, 10), 1), (Range{QDate(2024, 2, 1), QDate(2024, 2, 29)}));

    TfmTransactionView view(*dm, {});
    const auto [from, to] = TfmTransactionView::RangeOf(QDate(2024, 5, 10), 1);
    ASSERT_TRUE(view.Open(from, to, rentId));
    // May gives "Flat May" and "garage"; January and the uncategorised row are left out.
    EXPECT_EQ(view.table().rowCount(), 2); // 31 May is included
    EXPECT_TRUE(view.windowTitle().startsWith(QStringLiteral("Rent ")));
    EXPECT_TRUE(view.windowTitle().endsWith(QLocale().toString(QDate(2024, 5, 31), QLocale::ShortFormat)));
    EXPECT_EQ(view.table().current()->notes, QStringLiteral("garage")); // the last row is current

    // The search box gets a focus-in event first, as a user's click would give it, before the text
    // is typed.
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(view.edSearchTransactions, &focusIn);
    // "  FLAT " finds "Flat May": the search ignores case and surrounding spaces.
    view.edSearchTransactions->setText(QStringLiteral("  FLAT "));
    ASSERT_EQ(view.table().rowCount(), 1);
    EXPECT_EQ(view.table().row(0).notes, QStringLiteral("Flat May"));

    // Category 0 lists every transaction in the range, under title text 25005.
    ASSERT_TRUE(view.Open(QDate(2024, 1, 1), QDate(2024, 5, 31), 0));
    EXPECT_TRUE(view.windowTitle().startsWith(text("TfmTransactionView", 25005)));
}
