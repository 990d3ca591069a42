// The pictures of the help pages, taken from the real windows on a small sample budget. Skipped
// unless TALLOWEN_HELP_SCREENSHOTS names the folder to write them to (scripts/help-screenshots.sh).

#include "app/data_module.h"
#include "model/clock.h"
#include "store/backup_service.h"
#include "store/budget_registry.h"
#include "support/budget_file.h"
#include "support/test_home.h"
#include "ui/dialogs/form_approve_transactions.h"
#include "ui/dialogs/form_backup_setup.h"
#include "ui/dialogs/form_budget_file_manager.h"
#include "ui/dialogs/form_category.h"
#include "ui/dialogs/form_import_transactions.h"
#include "ui/dialogs/form_protect_database.h"
#include "ui/dialogs/form_restore_backup.h"
#include "ui/dialogs/transaction.h"
#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Shows the window, lets it lay itself out and writes it as a small palette PNG.
void Save(QWidget &window, const QString &folder, const char *name)
{
    // The window is shown first so that it is laid out and exposed; the short wait and the event
    // pass let pending layout and paint events run, so the grab does not catch a half-drawn
    // window.
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    QApplication::processEvents();
    // Converting to an 8-bit indexed image with threshold dithering limits the picture to a
    // palette without dither noise, which keeps the written PNG small.
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    const QString file = folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".png");
    EXPECT_TRUE(image.save(file, "PNG", 9)) << file.toStdString();
    // Hiding the window afterwards leaves at most one of these windows shown while the next one is
    // grabbed.
    window.hide();
}

} // namespace

TEST(HelpScreenshots, FromTheRealWindows)
{
    const QString folder = qEnvironmentVariable("TALLOWEN_HELP_SCREENSHOTS");
    // With the variable unset or empty the whole test is skipped, so ordinary test runs never
    // write pictures.
    if (folder.isEmpty())
        GTEST_SKIP() << "TALLOWEN_HELP_SCREENSHOTS is not set";
    ASSERT_TRUE(QDir().mkpath(folder));
    TestHome home;
    // A fixed today makes the shown month, the due schedules and the dates in the pictures the
    // same on every run; it is cleared again at the end of the test.
    SetTodayOverride(QDate(2026, 3, 15));
    // A first start, as a new user meets it: "My Finances" in the documents folder.
    Tdm dm(Tdm::Options{});
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);

    // The order of this table matters: the ids list is filled in the same order, so a row's
    // category field below indexes into it, e.g. 0 is Groceries, 1 is Mortgage/Rent and 5 is
    // Opening balance.
    const struct {
        const char *name;
        const char *group;
        int type;
    } categories[] = {{"Groceries", "Food", ctExpenseCategory}, {"Mortgage/Rent", "Home", ctExpenseCategory},
                      {"Car Gas", "Transportation", ctExpenseCategory}, {"Phone", "Home", ctExpenseCategory},
                      {"Salary", "", ctIncomeCategory}, {"Opening balance", "", ctIncomeCategory}};
    QList<int> ids;
    for (const auto &c : categories) {
        TCategory category;
        category.Name = QString::fromLatin1(c.name);
        category.GroupName = QString::fromLatin1(c.group);
        category.CategoryType = c.type;
        ids << dm.AddCategory(category, false);
    }
    // Reloads the data module's categories after all the additions, before transactions and
    // dialogs refer to them.
    dm.LoadCategories();
    const struct {
        int day;
        int category;
        int type;
        int64_t cents;
        const char *notes;
    } rows[] = {{1, 5, ttIncome, 245000, "Current account"}, {1, 1, ttExpense, 95000, "March rent"},
                {2, 4, ttIncome, 310000, "Monthly salary"},  {3, 0, ttExpense, 4312, "Weekly shop"},
                {5, 2, ttExpense, 6150, "Full tank"},        {9, 0, ttRefund, 550, "Returned bottles"},
                {10, 0, ttExpense, 8124, "Weekly shop"},     {12, 3, ttExpense, 2999, "Mobile plan"}};
    // Each row is a day in March 2026 and an index into ids, e.g. {2, 4, ...} is 2 March, Salary,
    // 3,100.00 in.
    for (const auto &r : rows) {
        TTransaction t;
        t.Date = QDate(2026, 3, r.day);
        t.Category = ids.at(r.category);
        t.TransactionType = r.type;
        (r.type == ttExpense ? t.AmountOut : t.AmountIn) = Money::fromCents(r.cents);
        t.Notes = QString::fromLatin1(r.notes);
        dm.AddTransactionToDB(t);
    }
    const struct {
        int category;
        int kind;
        QDate next;
        int64_t cents;
        const char *notes;
    } items[] = {{1, skMonthly, QDate(2026, 2, 1), 95000, "Rent"}, {3, skMonthly, QDate(2026, 3, 12), 2999, "Mobile plan"}};
    for (const auto &item : items) {
        TSchedule s;
        s.Date = item.next;
        s.ScheduleType = item.kind;
        s.TransactionType = ttExpense;
        s.Category = ids.at(item.category);
        s.AmountOut = Money::fromCents(item.cents);
        s.Notes = QString::fromLatin1(item.notes);
        dm.AddScheduleToDB(s);
    }

    {
        // Each window lives in its own block so it is destroyed before the next one is built.
        TfmMain window(dm);
        window.resize(1000, 660);
        window.SetNetbookMode(false);
        window.ShowMonthOf(QDate(2026, 3, 15));
        window.MarkDirty(TfmMain::dfAll, true, true);
        Save(window, folder, "first-steps");

        // The hook must be set before the print action is triggered; it is handed the preview
        // dialog while that dialog exists, so the picture is taken from inside the hook.
        window.setReportPreviewHook([&](QPrintPreviewDialog &preview) {
            preview.resize(760, 560);
            Save(preview, folder, "report");
        });
        window.findChild<QAction *>(QStringLiteral("sbPrintTransactions"))->trigger();
    }
    {
        TfmApproveTransactions dialog(dm);
        // Each schedule item offered by the dialog is passed on to the data module's
        // TryProcessSchedule.
        dialog.Collect([&](const TScheduleItemCallback &cb, int id) { return dm.TryProcessSchedule(cb, id); }, 0);
        dialog.resize(640, 260);
        Save(dialog, folder, "approval");
    }
    {
        TfmCategory dialog(nullptr);
        // A copy of the Groceries category; the colour is changed only in this copy, which is what
        // the editor is loaded with.
        TCategory groceries = *dm.GetCategoryById(0, ids.at(0));
        groceries.BackColor = colors::rgb(0xFF, 0xE0, 0x80);
        dialog.Load(groceries, *dm.GetCategoryList(0), dm.CategoryGroups(), false);
        Save(dialog, folder, "category-editor");
    }
    {
        TfmTransaction dialog(dm);
        TTransaction refund;
        refund.Date = QDate(2026, 3, 9);
        refund.TransactionType = ttRefund;
        refund.Category = ids.at(0);
        refund.AmountIn = Money::fromCents(550);
        refund.Notes = QStringLiteral("Returned bottles");
        dialog.Load(refund);
        Save(dialog, folder, "refund");
    }
    {
        // A small QIF statement of four bank rows; a negative T amount is money out, e.g. -52.30
        // at the supermarket, and 3100.00 is the salary coming in.
        const QString qif = home.path() + QStringLiteral("/statement.qif");
        QFile file(qif);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("!Type:Bank\nD03/16/2026\nT-52.30\nPSUPERMARKET 1142\nMCard 1142 supermarket\n^\n"
                   "D03/17/2026\nT-29.99\nPMOBILE CO\nMMobile plan March\n^\n"
                   "D03/20/2026\nT3100.00\nPEMPLOYER LTD\nMSalary March\n^\n"
                   "D03/21/2026\nT-61.50\nPFUEL STATION\nMFuel station 88\n^\n");
        file.close();
        TfmImportTransactions dialog(dm);
        dialog.resize(820, 360);
        dialog.ShowFile(qif);
        Save(dialog, folder, "import");
    }
    {
        // Two backups are made so that the restore dialog lists more than one copy; waiting over a
        // second gives the second copy a different name from the first.
        ASSERT_TRUE(dm.DoBackup(true));
        QTest::qWait(1100); // the copies are named by the second they are made
        ASSERT_TRUE(dm.DoBackup(true));
        // The settings are read before their Location, Suffix and Histories are used for both
        // backup dialogs.
        dm.Backups().ReadBackupSettings(true);
        TfmRestoreBackup dialog(dm.Backups().BackupSettings.Location, dm.Backups().ListBackupCopies());
        Save(dialog, folder, "restore");

        // The setup dialog's fields are filled by hand from the stored backup settings before the
        // picture.
        TfmBackupSetup setup(nullptr);
        setup.edLocation->setText(QDir::toNativeSeparators(dm.Backups().BackupSettings.Location));
        setup.edSuffix->setText(dm.Backups().BackupSettings.Suffix);
        setup.edNumber->setValue(dm.Backups().BackupSettings.Histories);
        Save(setup, folder, "backup-settings");
    }
    {
        TfmSetDBPassword dialog;
        Save(dialog, folder, "password");
    }
    {
        // The second budget file is created, added to the list under a display name and saved, so
        // the manager shows two files.
        const QString second = home.dataFolder() + QStringLiteral("holiday.tlwf");
        CreateTestBudgetFile(second);
        dm.BudgetFiles().GetBudgetFileList().push_back({second, QStringLiteral("Holiday savings")});
        dm.BudgetFiles().SaveBudgetFiles();
        TfmBudgetFileManager dialog(dm);
        dialog.resize(560, 300);
        dialog.UpdateBudgetFilesView();
        Save(dialog, folder, "file-manager");
    }
    SetTodayOverride({});
}
