#include "recurring/schedule_processing.h"

#include "model/clock.h"
#include "recurring/schedule_approval.h"
#include "recurring/schedule_kinds.h"
#include "recurring/schedule_store.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <optional>

namespace {

// Long collections keep the interface responsive. Asking the event loop after every occurrence
// would cost more than the collection itself, so it is asked a few times a second.
class ResponsivenessTimer
{
public:
    ResponsivenessTimer() { m_timer.start(); }
    void tick()
    {
        if (m_timer.elapsed() < 50)
            return;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        m_timer.restart();
    }

private:
    QElapsedTimer m_timer;
};

bool notAfterEnd(const TSchedule &s)
{
    return !s.EndDate.isValid() || s.Date <= s.EndDate;
}

} // namespace

bool IsScheduleEnded(const QDate &next, const QDate &end)
{
    return end.isValid() && next.isValid() && end < next;
}

bool IsScheduleDue(const TSchedule &s, const QDate &today)
{
    return s.Hold && s.ScheduleType != skRandom && s.Date.isValid() && s.Date <= today
        && !IsScheduleEnded(s.Date, s.EndDate);
}

int ProcessScheduleItem(const TSchedule &s, const TScheduleItemCallback &ViewCallback,
                        const QDate &today)
{
    if (s.ScheduleType == skRandom || s.Hold)
        return 0;
    ResponsivenessTimer responsiveness;
    TTransaction occurrence;
    FillTransactionFromSchedule(s, occurrence);
    QDate d = s.Date;
    int count = 0;
    while (count < MaxOccurrencesPerPass) {
        if (!d.isValid() || d > today || (s.EndDate.isValid() && d > s.EndDate))
            break;
        const QDate next = GetNextScheduleDate(s.ScheduleType, d);
        if (!next.isValid())
            break;
        if (ViewCallback) {
            TTransaction t = occurrence;
            t.Date = d;
            ViewCallback(t);
        }
        responsiveness.tick();
        ++count;
        if (next <= d)
            break;
        d = next;
    }
    return count;
}

ScheduleProcessor::ScheduleProcessor(ScheduleStore &store, TAddTransactionProc AddTransactionToDB)
    : m_store(store)
    , m_addTransaction(std::move(AddTransactionToDB))
{
}

int ScheduleProcessor::TryProcessSchedule(const TScheduleItemCallback &ViewCallback, int atid)
{
    const QDate today = Today();
    if (atid > 0) {
        const std::optional<TSchedule> s = m_store.GetSchedule(atid);
        return s ? ProcessScheduleItem(*s, ViewCallback, today) : 0;
    }
    int count = 0;
    for (const TSchedule &s : m_store.GetSchedules())
        count += ProcessScheduleItem(s, ViewCallback, today);
    return count;
}

int ScheduleProcessor::AddScheduledTransaction(TTransaction &t)
{
    // A crash must never leave the transaction stored without its item moved on, or the reverse.
    Transaction tx(m_store.database());
    const int id = m_addTransaction(t);
    if (id <= 0)
        return id;
    m_store.MoveNextDateForward(t.AutoId, GetNextScheduleDate(t.AutoScheduleId, t.Date));
    tx.commit();
    return id;
}

int ScheduleProcessor::RunApprovalPass(IApproveTransactions &approver, int atid)
{
    // The chosen occurrences go into the file as one database transaction, begun at the first of
    // them (not while the user is still choosing): a crash during the pass leaves all of them
    // stored or none. An occurrence that fails ends the walk; the ones before it are kept.
    std::optional<Transaction> pass;
    int last = 0;
    try {
        last = approver.ShowForApprove(
            [this](const TScheduleItemCallback &callback, int id) { return TryProcessSchedule(callback, id); },
            [this, &pass](TTransaction &t) {
                if (!pass)
                    pass.emplace(m_store.database());
                return AddScheduledTransaction(t);
            },
            atid);
    } catch (...) {
        if (pass)
            pass->commit();
        throw;
    }
    if (pass)
        pass->commit();
    return last;
}

void ScheduleProcessor::saveSchedule(TSchedule &s)
{
    if (s.Id > 0)
        m_store.UpdateScheduleInDB(s);
    else
        m_store.AddScheduleToDB(s);
}

int ScheduleProcessor::addOccurrence(const TSchedule &s, const QDate &date)
{
    TTransaction t;
    FillTransactionFromSchedule(s, t);
    t.Date = date;
    return m_addTransaction(t);
}

int ScheduleProcessor::SaveAndProcess(TSchedule &s, IApproveTransactions &approver)
{
    if (!s.Hold && s.ScheduleType != skRandom) {
        saveSchedule(s);
        return RunApprovalPass(approver, s.Id);
    }
    const QDate occurrence = s.Date;
    if (s.Hold && s.ScheduleType != skRandom && notAfterEnd(s)) {
        const QDate next = GetNextScheduleDate(s.ScheduleType, s.Date);
        if (next.isValid())
            s.Date = next;
    }
    Transaction tx(m_store.database());
    // Stored first so that a new item's transaction carries the item's id.
    saveSchedule(s);
    const int id = addOccurrence(s, occurrence);
    if (id > 0)
        tx.commit();
    return id;
}

int ScheduleProcessor::ProcessSchedule(TSchedule s, const QDate &asDate, IApproveTransactions &approver)
{
    const QDate today = Today();
    if (s.ScheduleType == skRandom || !s.Date.isValid())
        s.Date = today;
    if (asDate.isValid())
        s.Date = asDate;

    if (s.ScheduleType == skRandom)
        return addOccurrence(s, s.Date);

    if (!s.Hold) {
        m_store.UpdateScheduleInDB(s);
        return RunApprovalPass(approver, s.Id);
    }

    if (s.Date > today || !notAfterEnd(s))
        return 0;
    const QDate occurrence = s.Date;
    const QDate next = GetNextScheduleDate(s.ScheduleType, s.Date);
    if (next.isValid())
        s.Date = next;
    Transaction tx(m_store.database());
    m_store.UpdateScheduleInDB(s);
    const int id = addOccurrence(s, occurrence);
    if (id > 0)
        tx.commit();
    return id;
}
