// The data module's recurring operations: each opens the stores on the current budget file and
// hands over. Kept out of data_module.cpp so that every area's façade stays in its own file.

#include "app/data_module.h"

#include "ledger/ledger_views.h"
#include "ledger/search_filter.h"
#include "model/clock.h"
#include "recurring/schedule_processing.h"

// Builds a fresh store on each call over the open database, the Dirty member and a callback into
// FixTransactionType; the optional is empty without a database, and every caller below then does
// nothing or returns 0.
std::optional<ScheduleStore> Tdm::scheduleStore()
{
    std::optional<ScheduleStore> store;
    if (Database *database = db())
        store.emplace(*database, Dirty, [this](TBaseTransaction &t) { FixTransactionType(t); });
    return store;
}

void Tdm::CreateRecurringTable()
{
    // The recurring list's search box filters by the same rule as the transaction list.
    m_recurring.tmSchedule.setFilter([this](const ScheduleRow &r) {
        // The filter text is read at each test, so a changed schedule filter applies without
        // installing the lambda again.
        return ::TestFilter(Filters()[veSchedule], r.name, r.notes, r.inflow, r.outflow);
    });
    // Lets the views turn filtering of the schedule table on and off through this callback.
    ledger().SetFilterSwitch(veSchedule, [this](bool on) { m_recurring.tmSchedule.setFiltered(on); });
}

namespace {

// The callback captures dm by reference; each caller uses the processor only within the expression
// that builds it, while its local store is alive.
ScheduleProcessor processorFor(ScheduleStore &store, Tdm &dm)
{
    return ScheduleProcessor(store, [&dm](TTransaction &t) { return dm.AddTransactionToDB(t); });
}

} // namespace

int Tdm::AddScheduleToDB(TSchedule &s)
{
    auto store = scheduleStore();
    return store ? store->AddScheduleToDB(s) : 0;
}

void Tdm::UpdateScheduleInDB(const TSchedule &s)
{
    if (auto store = scheduleStore())
        store->UpdateScheduleInDB(s);
}

void Tdm::DeleteSchedule(int atId)
{
    if (auto store = scheduleStore())
        store->DeleteSchedule(atId);
}

// Empty when no database is open; otherwise whatever the store returns.
std::optional<TSchedule> Tdm::GetSchedule(int atid)
{
    auto store = scheduleStore();
    return store ? store->GetSchedule(atid) : std::nullopt;
}

// Copies the schedule table's current row into s; returns false and leaves s untouched when there
// is none.
bool Tdm::FillSchedule(TSchedule &s) const
{
    const ScheduleRow *row = m_recurring.tmSchedule.current();
    if (!row)
        return false;
    s = row->toSchedule();
    return true;
}

void Tdm::AssignSchedule(TSchedule &s, const QDate &aDate, const QDate &anEndDate, int aType,
                         int aScheduleType, int aCategoryId, Money anAmount,
                         const QString &aNotes, bool aHold) const
{
    // An id not found among the categories of aType is stored as UnknownCategoryId, e.g. an
    // unknown id 42 becomes UnknownCategoryId.
    const int categoryId = GetCategoryById(aType, aCategoryId) ? aCategoryId : UnknownCategoryId;
    ::AssignSchedule(s, aDate, anEndDate, aType, aScheduleType, categoryId, anAmount, aNotes, aHold);
}

void Tdm::LoadrecurringToMemoryTable(int atid)
{
    if (auto store = scheduleStore())
        m_recurring.LoadrecurringToMemoryTable(*store, atid);
}

void Tdm::SortMemoryDatasetRecurring(const QString &fieldname, int sortorder)
{
    m_recurring.SortMemoryDatasetRecurring(fieldname, sortorder);
}

// Counts from the in-memory schedule table against today's date without opening a store, so it
// reflects the last load.
int Tdm::getDueScheduleCount() const
{
    return m_recurring.getDueScheduleCount(Today());
}

// Each processing call from here on returns 0 without a database, else the processor's result.
int Tdm::TryProcessSchedule(const TScheduleItemCallback &ViewCallback, int atid)
{
    auto store = scheduleStore();
    return store ? processorFor(*store, *this).TryProcessSchedule(ViewCallback, atid) : 0;
}

int Tdm::AddScheduledTransaction(TTransaction &t)
{
    auto store = scheduleStore();
    return store ? processorFor(*store, *this).AddScheduledTransaction(t) : 0;
}

int Tdm::ApproveDueSchedules(IApproveTransactions &approver, int atid)
{
    auto store = scheduleStore();
    return store ? processorFor(*store, *this).RunApprovalPass(approver, atid) : 0;
}

int Tdm::SaveAndProcessSchedule(TSchedule &s, IApproveTransactions &approver)
{
    auto store = scheduleStore();
    return store ? processorFor(*store, *this).SaveAndProcess(s, approver) : 0;
}

int Tdm::ProcessSchedule(const TSchedule &s, const QDate &asDate, IApproveTransactions &approver)
{
    auto store = scheduleStore();
    return store ? processorFor(*store, *this).ProcessSchedule(s, asDate, approver) : 0;
}
