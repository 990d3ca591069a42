/*
 * Approves without asking: DMProc's offers are first collected in full, then each kept offer goes
 * to AddTransProc in offered order. With no date set, every offer is kept.
 */
#include "recurring/schedule_approval.h"

int AutoApprover::ShowForApprove(const TProcessScheduleProc &DMProc,
                                 const TAddTransactionProc &AddTransProc, int atid)
{
    m_offered.clear();
    m_stored.clear();
    DMProc([this](TTransaction &t) { m_offered.push_back(std::move(t)); }, atid);
    int lastId = 0;
    for (const TTransaction &offer : m_offered) {
        if (m_onlyDates && !m_onlyDates->contains(offer.Date))
            continue;
        TTransaction t = offer;
        lastId = AddTransProc(t);
        m_stored.push_back(std::move(t));
    }
    return lastId;
}
