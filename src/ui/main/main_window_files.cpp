// The main window's budget file commands: the File menu, the budget file manager, backup
// settings, "Delete Transactions" and the transaction list of the Categories tab.

#include "ui/main/main_window.h"

#include "app/data_module.h"
#include "ledger/period_queries.h"
#include "store/backup_service.h"
#include "ui/dialogs/form_backup_setup.h"
#include "ui/dialogs/form_budget_file_manager.h"
#include "ui/dialogs/form_bulk_delete.h"
#include "ui/dialogs/form_protect_database.h"
#include "ui/dialogs/form_restore_backup.h"
#include "ui/dialogs/form_view_transactions.h"
#include "ui/dialogs/form_welcome.h"
#include "ui/main/grid_view.h"
#include "i18n/date_texts.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFileInfo>
#include <QMenu>

namespace {

// Looks up the text with this id in the window's "TfmMain" section.
QString fileText(int id)
{
    return TranslatedText(QStringLiteral("TfmMain"), id);
}

QString shortDate(const QDate &date)
{
    return ShortDateText(date);
}

} // namespace

// A fixed list of text ids. It includes the ones for the messages shown by this file's commands
// and the category errors 29151 and 29152.
QList<int> TfmMain::FileCommandTextIds()
{
    return {29087, 29089, 29090, 29099, 29101, 29142, 29143, 29144, 29145, 29108, 29111, 29112, 29113,
            29114, 29115, 29116, 29127, 29150, 29151, 29152};
}

void TfmMain::ConnectFileCommands()
{
    // Looks up the action by object name, enables it, connects it to the handler and returns it.
    // Each name must be present in m_actions.
    const auto command = [this](const char *name, auto handler) {
        QAction *action = m_actions.value(QString::fromLatin1(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    command("mnOpenManager", &TfmMain::mnOpenManagerClick);
    command("Connect1", &TfmMain::ReloadAfterFileChange);
    command("Backup1", &TfmMain::Backup1Click);
    command("Compact1", &TfmMain::Compact1Click);
    command("SetPassword1", &TfmMain::SetPassword1Click);
    command("Restore1", &TfmMain::Restore1Click);
    command("SaveAs1", &TfmMain::SaveAs1Click);
    command("mnBackupSettings", &TfmMain::mnBackupSettingsClick);
    command("DeleteAllTransactions1", &TfmMain::DeleteAllTransactions1Click);
    // Both the toolbar and the menu items of a pair share one handler: 1 shows the month, 2 shows
    // the year.
    for (const char *name : {"sbShowTransactionsThisMonth", "Showallforthismonth1"})
        command(name, [this] { ShowCategoryTransactions(1); });
    for (const char *name : {"sbShowTransactionsThisYear", "Showallforthisyear1"})
        command(name, [this] { ShowCategoryTransactions(2); });
    connect(File1, &QMenu::aboutToShow, this, &TfmMain::File1Popup);
    // Called once here so the File actions have their right state before the menu is first opened.
    File1Popup();
}

void TfmMain::File1Popup()
{
    const bool isConnected = connected();
    // Backup, Compact, Save As and Set Password are enabled only while a file is open.
    for (const char *name : {"Backup1", "Compact1", "SaveAs1", "SetPassword1"})
        m_actions.value(QString::fromLatin1(name))->setEnabled(isConnected);
    // "Open current" tries the file in use again, for instance after a cancelled password prompt.
    m_actions.value(QStringLiteral("Connect1"))->setVisible(!isConnected && m_dm.CurrentBudgetFile.has_value());
}

void TfmMain::ShowFileMessage(int id, MessageIcon icon, const QStringList &args)
{
    // Without a messenger the message is dropped silently. args fill the text's placeholders in
    // order.
    if (IMessenger *messenger = m_dm.messenger())
        messenger->ShowMessage(FormatText(fileText(id), args), icon);
}

// --- the bracket of every file operation ---

void TfmMain::DisableAllViews()
{
    // Stops the four grids from painting. Only ReloadAfterFileChange turns painting back on, so
    // every call here must be followed by a call to it.
    for (TMainGrid *grid : {grTransactions, grSchedule, grCategories, grTransCat})
        grid->setUpdatesEnabled(false);
}

void TfmMain::ReloadAfterFileChange()
{
    // The views come back and show the file as it is now, also when opening it fails.
    const auto resume = [this] {
        RefreshAllCombos(nullptr, 0);
        for (TMainGrid *grid : {grTransactions, grSchedule, grCategories, grTransCat})
            grid->setUpdatesEnabled(true);
        UpdateCaption();
        File1Popup();
        MarkDirty(dfAll);
    };
    try {
        // When a file is open, the calendar's date loads either its days or its month, depending
        // on DoubleClickDay. Recurring items are loaded next, and the last transaction is restored
        // except on the first activation.
        m_dm.InitData();
        if (connected()) {
            const QDate date = mcActivityCalendar->selectedDate();
            if (DoubleClickDay)
                m_dm.UpdateDays(date);
            else
                m_dm.UpdateMonth(date);
            m_dm.LoadrecurringToMemoryTable(0);
            if (!ActiveFirstTime)
                m_dm.RestoreLastTransactionId([this](const QDate &d) { DateUpdateCallback(d); });
        } else {
            // nothing of the file that was left may stay on screen
            m_dm.LoadTransactionsToMemoryTable(0);
            // With no file open, every table is emptied.
            m_dm.quCategories().load({});
            m_dm.quTransCat().load({});
            m_dm.tmSchedule().load({});
        }
    } catch (...) {
        // resume runs before the exception is rethrown, so the grids never stay frozen.
        resume();
        throw;
    }
    resume();
}

bool TfmMain::RunFileOperation(const std::function<bool()> &operation)
{
    // The wait cursor is restored and the views are reloaded on both the normal and the exception
    // path. The exception is rethrown afterwards, and the result is the operation's own.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DisableAllViews();
    bool ok = false;
    try {
        ok = operation();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        ReloadAfterFileChange();
        throw;
    }
    QApplication::restoreOverrideCursor();
    ReloadAfterFileChange();
    return ok;
}

bool TfmMain::EnsureConnected()
{
    // Opens the file manager when no file is open. Returns true only if a file is open afterwards.
    if (!connected())
        mnOpenManagerClick();
    return connected();
}

// --- File menu ---

void TfmMain::mnOpenManagerClick()
{
    // Read before the manager opens, because the manager itself can close the open file.
    const bool wasConnected = connected();
    const std::optional<TBudgetFile> chosen = TfmBudgetFileManager::GetBudgetFile(m_dm, m_dm.CurrentBudgetFile, this);
    if (!chosen) {
        // The user removed the file in use and chose no other: there is nothing left to show.
        if (!m_dm.CurrentBudgetFile) {
            close();
            return;
        }
        // A restore into the open file from the manager closed it; alias changes show at once.
        if (wasConnected && !connected())
            ReloadAfterFileChange();
        UpdateCaption();
        return;
    }
    try {
        // Opening the chosen file runs inside the file bracket.
        RunFileOperation([this, &chosen] {
            m_dm.ChangeDatabaseTo(*chosen);
            return true;
        });
    } catch (...) {
        // Runs whether or not the switch succeeds, so a file without categories offers the initial
        // setup.
        CheckEmptyCategories();
        throw;
    }
    CheckEmptyCategories();
}

void TfmMain::Backup1Click()
{
    if (!connected())
        return;
    // Rereads the backup settings. If none are set, the settings dialog is offered, and the backup
    // is abandoned if they are still unset.
    m_dm.ReadBackupSettings(false);
    if (!m_dm.Backups().BackupSettingsSet) {
        mnBackupSettingsClick();
        if (!m_dm.Backups().BackupSettingsSet)
            return;
    }
    const bool ok = RunFileOperation([this] { return m_dm.DoBackup(true); });
    ShowFileMessage(ok ? 29111 : 29142, ok ? MessageIcon::Information : MessageIcon::Error);
}

void TfmMain::Compact1Click()
{
    if (!connected())
        return;
    const bool ok = RunFileOperation([this] { return m_dm.CompactDatabase(); });
    ShowFileMessage(ok ? 29114 : 29143, ok ? MessageIcon::Information : MessageIcon::Error);
}

void TfmMain::SetPassword1Click()
{
    if (!connected())
        return;
    QString password;
    // ok stays empty when the password dialog is cancelled. The views are still reloaded, but no
    // message is shown.
    std::optional<bool> ok;
    try {
        if (TfmSetDBPassword::GetPassword(password, this))
            ok = m_dm.SetDBPassword(password);
    } catch (...) {
        ReloadAfterFileChange();
        throw;
    }
    ReloadAfterFileChange();
    if (ok)
        ShowFileMessage(*ok ? 29099 : 29144, *ok ? MessageIcon::Information : MessageIcon::Error);
}

void TfmMain::Restore1Click()
{
    // Needs only a file name, not an open file, so a restore is possible while disconnected.
    const QString current = m_dm.GetDBFileName();
    if (current.isEmpty())
        return;
    m_dm.ReadBackupSettings(false);
    const QString backup =
        TfmRestoreBackup::ChooseBackup(m_dm.Backups().BackupSettings.Location, m_dm.BackupCopies(), this);
    if (backup.isEmpty())
        return;
    // A missing backup file skips the operation and its reload, and shows the failure text. Both
    // outcomes use the information icon.
    const bool ok = QFileInfo::exists(backup)
                    && RunFileOperation([this, &backup, &current] { return m_dm.RestoreDatabase(backup, current); });
    ShowFileMessage(ok ? 29116 : 29115, MessageIcon::Information);
}

void TfmMain::SaveAs1Click()
{
    if (!connected())
        return;
    const QString target = ChooseBudgetFileName(this, true, m_dm.GetDBFileName());
    if (target.isEmpty())
        return;
    // Saving over the open file would send the budget itself to the trash.
    if (m_dm.IsCurrentBudgetFile(target)) {
        ShowFileMessage(29108, MessageIcon::Error);
        return;
    }
    const bool ok = RunFileOperation([this, &target] { return m_dm.SaveDatabaseCopyTo(target); });
    ShowFileMessage(ok ? 29113 : 29112, ok ? MessageIcon::Information : MessageIcon::Error);
}

bool TfmMain::mnBackupSettingsClick()
{
    m_dm.ReadBackupSettings(false);
    // The dialog edits a copy. The settings are stored and written only when it is accepted, and
    // the return value reports that.
    TBackupSettings settings = m_dm.Backups().BackupSettings;
    if (!TfmBackupSetup::GetSettings(settings, m_dm.messenger(), this))
        return false;
    m_dm.Backups().BackupSettings = settings;
    m_dm.WriteBackupSettings();
    return true;
}

// --- Tools > Delete Transactions ---

void TfmMain::DeleteAllTransactions1Click()
{
    if (!connected())
        return;
    // range.ok is false when the range dialog is cancelled.
    const TBulkDeleteRange range = TfmBulkDelete::GetBulkDeleteRange(m_dm.GetEarliestDate(), this);
    if (!range.ok)
        return;
    const QStringList days{shortDate(range.fromDate), shortDate(range.toDate)};
    const int count = m_dm.GetTransactionCount(range.fromDate, range.toDate);
    IMessenger *messenger = m_dm.messenger();
    // No transactions in the range gives a message with both dates, and nothing is deleted.
    if (count <= 0) {
        ShowFileMessage(29101, MessageIcon::Information, days);
        return;
    }
    if (!messenger
        || messenger->ShowMessage(FormatText(fileText(29087), QStringList{QString::number(count)} + days),
                                  MessageIcon::Warning, MessageButtons::YesNo, MessageAnswer::No)
               != MessageAnswer::Yes)
        return;
    // A backup is offered first, with Yes as the default. If the backup fails, or the file is not
    // open again afterwards, nothing is deleted.
    if (messenger->ShowMessage(fileText(29090), MessageIcon::Information, MessageButtons::YesNo, MessageAnswer::Yes)
        == MessageAnswer::Yes) {
        // The backup closes the file; the deletion waits until it is open again.
        if (!RunFileOperation([this] { return m_dm.DoBackup(true); })) {
            ShowFileMessage(29145, MessageIcon::Error);
            return;
        }
        if (!connected())
            return;
    }
    m_dm.DeleleTransactionsInDateRange(range.fromDate, range.toDate);
    MarkDirty(dfAll);
}

// --- Categories tab: the transaction list of a category ---

void TfmMain::ShowCategoryTransactions(int viewRange)
{
    // Needs an open summary with a current row whose catid is set and not negative. A catid of 0
    // passes this check.
    const CategorySummaryRow *row = m_dm.quCategories().isOpen() ? m_dm.quCategories().current() : nullptr;
    if (!connected() || !row || !row->catid || *row->catid < 0)
        return;
    TTransactionViewCommands commands;
    // The view edits and deletes transactions through the main window's own commands.
    commands.edit = [this](TransactionTable &table) { return EditCurrentTransaction(table); };
    commands.remove = [this](TMainGrid *grid) { return DeleteSelectedTransactions(grid); };
    TfmTransactionView::ShowTransactionView(m_dm, mcActivityCalendar->selectedDate(), viewRange, *row->catid, commands,
                                            this);
}
