#pragma once

#include "ledger/daily_totals.h"
#include "model/money.h"

#include <QDate>

class CategoryStore;
class Database;

// The money picture of the shown month that the sidebar shows.
struct ActualTotals {
    Money TotalIn;
    Money TotalOut;
    Money NetIncome;
    Money RunningTotal; // balance of everything before the first day of the next month
    TDailyTotals DailyTotals;
};

// Recomputes the totals of the month of [fromDate, toDate) (from the first day of fromDate's
// month to the end of the month of the day before toDate). The fields hold the sums reached so
// far when reading fails.
void RefreshActualTotals(Database &db, const CategoryStore &categories, const QDate &fromDate,
                         const QDate &toDate, ActualTotals &totals);

// The inflow and outflow of the occurrences of every recurring item (held or not, Random
// excepted) that fall in aDate's calendar month, walking each item from its next date.
void GetExpectedTotals(Database &db, const QDate &aDate, Money &ExpectedInResult, Money &ExpectedOutResult);
