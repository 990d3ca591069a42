// The main window's recurring commands: the Recurring tab and its popup, "Recur" on a
// transaction and the sidebar's "Add Recurring".

#include "ui/main/main_window.h"

#include "app/data_module.h"
#include "model/clock.h"
#include "recurring/schedule_kinds.h"
#include "recurring/schedule_store.h"
#include "ui/dialogs/form_approve_transactions.h"
#include "ui/dialogs/schedule.h"
#include "ui/main/grid_view.h"
#include "ui/main/table_models.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>

namespace {

QString mainText(int id)
{
    return TranslatedText(QStringLiteral("TfmMain"), id);
}

} // namespace

// Enables the recurring actions and the Add button, then wires each command. The button, the
// grid's double-click and its Delete key all fire the actions' trigger, so the connection checks
// in the action handlers apply to every path.
void TfmMain::ConnectRecurringCommands()
{
    for (QAction *a : {sbAddNewSchedule, sbEditSchedule, sbDeleteSchedule, sbScheduleProcess, sbScheduleProcessToday,
                       sbMakeRecurring})
        a->setEnabled(true);
    btAddSchedule->setEnabled(true);

    // Only the add command goes through EnsureConnected; edit and delete just return when
    // connected() is false.
    connect(sbAddNewSchedule, &QAction::triggered, this, [this] {
        if (EnsureConnected())
            EditSchedule(true);
    });
    connect(btAddSchedule, &QPushButton::clicked, sbAddNewSchedule, &QAction::trigger);
    connect(sbEditSchedule, &QAction::triggered, this, [this] {
        if (connected())
            EditSchedule(false);
    });
    connect(grSchedule, &TMainGrid::rowDoubleClicked, sbEditSchedule, &QAction::trigger);
    connect(sbDeleteSchedule, &QAction::triggered, this, [this] {
        if (connected())
            DeleteSelectedSchedule();
    });
    connect(grSchedule, &TMainGrid::deletePressed, sbDeleteSchedule, &QAction::trigger);
    // Passes an empty QDate, unlike the Today command below, which passes Today().
    connect(sbScheduleProcess, &QAction::triggered, this, [this] { ProcessSchedule(QDate()); });
    // Asks before processing; with no messenger, or any answer but Yes (No is the default),
    // nothing is processed.
    connect(sbScheduleProcessToday, &QAction::triggered, this, [this] {
        IMessenger *messenger = m_dm.messenger();
        if (messenger
            && messenger->ShowMessage(mainText(29110), MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No)
                   == MessageAnswer::Yes)
            ProcessSchedule(Today());
    });
    // Opens a new item prefilled from the current transaction; nothing opens when no row is
    // current or its data can't be read.
    connect(sbMakeRecurring, &QAction::triggered, this, [this] {
        if (!connected())
            return;
        const TransactionRow *row = m_dm.tmTransactions().current();
        TTransaction t;
        if (row && m_dm.GetTransactionData(row->tid, t))
            EditSchedule(true, &t);
    });
}

// Returns the injected approver when one is set; otherwise it returns a DialogApprover that is
// created on first use and then kept, so later processing reuses the same instance.
IApproveTransactions &TfmMain::Approver()
{
    if (m_approver)
        return *m_approver;
    if (!m_dialogApprover)
        m_dialogApprover = std::make_unique<DialogApprover>(m_dm, this, [this](int type) { return AddCategory(type); });
    return *m_dialogApprover;
}

// With isNew false, the item comes from FillSchedule, and the method returns if that fails. With
// isNew and a source, the item is prefilled from the transaction; otherwise a default TSchedule is
// edited.
void TfmMain::EditSchedule(bool isNew, const TTransaction *source)
{
    TSchedule s;
    if (!isNew) {
        if (!m_dm.FillSchedule(s))
            return;
    } else if (source) {
        FillScheduleFromTransaction(*source, s);
    }
    // A Random item has its date set to today before the dialog opens.
    if (s.ScheduleType == skRandom)
        s.Date = Today();

    // On Accepted, an Id above zero means an existing row to update, and zero or below means a new
    // row to add.
    const int answer = TfmSchedule::EditSchedule(s, m_dm, this, [this](int type) { return AddCategory(type); });
    if (answer == QDialog::Accepted) {
        if (s.Id > 0)
            m_dm.UpdateScheduleInDB(s);
        else
            m_dm.AddScheduleToDB(s);
        ChangeViewForSchedule(s);
        return;
    }
    // Any answer other than Accepted or SaveAndProcess leaves nothing saved.
    if (answer != TfmSchedule::SaveAndProcess)
        return;

    // Held and Random items give one transaction at once; the others go through the approval.
    const bool direct = s.Hold || s.ScheduleType == skRandom;
    // A positive tid stands for a transaction that was created; zero or below means none came
    // back.
    const int tid = m_dm.SaveAndProcessSchedule(s, Approver());
    ChangeViewForSchedule(s);
    // Held and Random items switch to the Transactions tab even without a tid. Other items switch
    // only on a positive tid, so a regular item that returns 0 keeps the current tab.
    if (direct || tid > 0) {
        m_pcMain->setCurrentIndex(tabTransactions);
        pcMainChange(tabTransactions);
    }
    TTransaction t;
    // Only a created transaction that can be read back is selected, and only then are the list and
    // totals marked for refresh.
    if (tid > 0 && m_dm.GetTransactionData(tid, t)) {
        ChangeViewForTransaction(t);
        MarkDirty(dfRecurring | dfScheduleTotals);
    }
}

// Processes the current item as of asDate. The item is then re-read by its Id, so the list shows
// its stored state after processing.
void TfmMain::ProcessSchedule(const QDate &asDate)
{
    if (!connected())
        return;
    TSchedule s;
    if (!m_dm.FillSchedule(s))
        return;
    const int tid = m_dm.ProcessSchedule(s, asDate, Approver());
    if (std::optional<TSchedule> stored = m_dm.GetSchedule(s.Id))
        ChangeViewForSchedule(*stored);
    if (tid <= 0)
        return;
    // After a transaction is created, everything is marked dirty and the Transactions tab is
    // shown. Its month is shown before locate, so that locate looks among that month's rows.
    MarkDirty(dfAll);
    m_pcMain->setCurrentIndex(tabTransactions);
    pcMainChange(tabTransactions);
    TTransaction t;
    if (m_dm.GetTransactionData(tid, t))
        ShowMonthOf(t.Date);
    m_dm.tmTransactions().locate([tid](const TransactionRow &row) { return row.tid == tid; });
}

// Nothing happens when no row is current, its atid is zero or below, there is no messenger, or the
// answer is not Yes.
void TfmMain::DeleteSelectedSchedule()
{
    ScheduleTable &table = m_dm.tmSchedule();
    const ScheduleRow *row = table.current();
    const int atid = row ? row->atid : 0;
    IMessenger *messenger = m_dm.messenger();
    if (atid <= 0 || !messenger
        || messenger->ShowMessage(mainText(29088), MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No)
               != MessageAnswer::Yes)
        return;
    // The view is held for the scope. The neighbour's atid is read before the delete, because the
    // current row is gone afterwards; the cursor moves there only when the neighbour's atid is
    // above zero.
    const MemoryTableBase::ViewHold hold(table);
    const int neighbour = table.neighborValue(QStringLiteral("atid")).toInt();
    m_dm.DeleteSchedule(atid);
    // The expected totals counted the item too.
    MarkDirty(dfRecurring | dfScheduleTotals);
    if (neighbour > 0)
        table.locate([neighbour](const ScheduleRow &r) { return r.atid == neighbour; });
}
