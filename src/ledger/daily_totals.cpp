/*
 * Keeps one month's per-day totals in a vector and finds a day by a linear search from the front.
 * The Get*Total answers fall back to a default-constructed Money when the day has no item.
 */
#include "ledger/daily_totals.h"

#include <algorithm>

TDailyTotal &TDailyTotals::Add(int aDay)
{
    // Does not check for an item of the same day, so callers add each day once. The returned
    // reference stays valid only until the next Add, which may reallocate the vector.
    return m_items.emplace_back(aDay);
}

TDailyTotal *TDailyTotals::GetTotal(int aDay)
{
    const auto it = std::find_if(m_items.begin(), m_items.end(), [aDay](const TDailyTotal &t) { return t.FDay == aDay; });
    return it == m_items.end() ? nullptr : &*it;
}

const TDailyTotal *TDailyTotals::GetTotal(int aDay) const
{
    // The const overload reuses the non-const search; the cast is harmless because the search
    // changes nothing.
    return const_cast<TDailyTotals *>(this)->GetTotal(aDay);
}

Money TDailyTotals::GetTotalIncome(int aDay) const
{
    const TDailyTotal *t = GetTotal(aDay);
    return t ? t->FIncome : Money();
}

Money TDailyTotals::GetTotalExpense(int aDay) const
{
    const TDailyTotal *t = GetTotal(aDay);
    return t ? t->FExpense : Money();
}

Money TDailyTotals::GetTotalRefund(int aDay) const
{
    const TDailyTotal *t = GetTotal(aDay);
    return t ? t->FRefund : Money();
}
