#pragma once

#include "model/money.h"

#include <vector>

// The money of one day of the shown month, split the way the sidebar shows it.
class TDailyTotal
{
public:
    explicit TDailyTotal(int day) : FDay(day) {}
    int Day() const { return FDay; }
    Money Income() const { return FIncome; }   // inflows to income categories
    Money Expense() const { return FExpense; } // outflows to expense or unknown categories
    Money Refund() const { return FRefund; }   // inflows to expense or unknown categories

    int FDay;
    Money FIncome;
    Money FExpense;
    Money FRefund;
};

// Per-day totals of one month, at most one item per day in the order they were added.
class TDailyTotals
{
public:
    TDailyTotal &Add(int aDay);
    void Clear() { m_items.clear(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    const std::vector<TDailyTotal> &Items() const { return m_items; }

    // The first item of the day, or null.
    TDailyTotal *GetTotal(int aDay);
    const TDailyTotal *GetTotal(int aDay) const;
    Money GetTotalIncome(int aDay) const;
    Money GetTotalExpense(int aDay) const;
    Money GetTotalRefund(int aDay) const;

private:
    std::vector<TDailyTotal> m_items;
};
