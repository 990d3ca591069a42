/*
 * Works out the sidebar's money straight from the database. RefreshActualTotals sums one month's
 * transactions per day and adds the balance of all months through it. GetExpectedTotals walks each
 * recurring item's dates into a month.
 */
#include "ledger/totals.h"

#include "ledger/category_store.h"
#include "ledger/month_totals.h"
#include "recurring/schedule_kinds.h"
#include "store/database.h"

#include <QSet>

void RefreshActualTotals(Database &db, const CategoryStore &categories, const QDate &fromDate,
                         const QDate &toDate, ActualTotals &totals)
{
    totals.RunningTotal = totals.NetIncome = totals.TotalIn = totals.TotalOut = Money();
    totals.DailyTotals.Clear();
    const QDate first(fromDate.year(), fromDate.month(), 1);
    const QDate lastDay = toDate.addDays(-1);
    // `next` is the first day after the range. If fromDate is the 15th of a month and toDate is
    // the 1st of the following month, `first` and `next` bound that whole month.
    const QDate next = QDate(lastDay.year(), lastDay.month(), 1).addMonths(1);

    QSet<int> incomeCategories;
    for (const TCategory *c : *categories.GetCategoryList(ctIncomeCategory)) {
        // This leaves out ids 0 and -1, the Unknown and Add new pseudo categories.
        if (c->Id > 0)
            incomeCategories.insert(c->Id);
    }
    // Each day and category gives one row, so a day with several categories adds into the same
    // daily item several times.
    Statement q(db, QStringLiteral("SELECT CAST(substr(tdate, 9, 2) AS INTEGER), catid, sum(inflow), sum(outflow) FROM transactions"
                                   " WHERE tdate >= ? AND tdate < ? GROUP BY tdate, catid"));
    q.bindAll(first, next);
    while (q.step()) {
        const int day = q.columnInt(0);
        const Money inflow = q.columnMoney(2);
        const Money outflow = q.columnMoney(3);
        TDailyTotal *item = totals.DailyTotals.GetTotal(day);
        if (!item)
            item = &totals.DailyTotals.Add(day);
        // Rows with no category or a non-income category count their inflow as refund and their
        // outflow as expense. Every row still goes into TotalIn and TotalOut.
        if (!q.isNull(1) && incomeCategories.contains(q.columnInt(1))) {
            item->FIncome += inflow;
        } else {
            item->FExpense += outflow;
            item->FRefund += inflow;
        }
        totals.TotalIn += inflow;
        totals.TotalOut += outflow;
    }
    totals.NetIncome = totals.TotalIn - totals.TotalOut;

    // Every earlier month from the per-month totals, not from every earlier transaction.
    Statement balance(db, QStringLiteral("SELECT sum(inflow) - sum(outflow) FROM monthbalance WHERE ym < ?"));
    // Only months before next's month count, so the running balance includes the shown month.
    balance.bindAll(MonthTotals::MonthIndex(next));
    if (balance.step())
        totals.RunningTotal = balance.columnMoney(0);
}

void GetExpectedTotals(Database &db, const QDate &aDate, Money &ExpectedInResult, Money &ExpectedOutResult)
{
    ExpectedInResult = ExpectedOutResult = Money();
    const QDate monthStart(aDate.year(), aDate.month(), 1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    Statement q(db, QStringLiteral("SELECT tnext, tend, stype, inflow, outflow FROM schedule"));
    while (q.step()) {
        const QDate next = q.columnDate(0);
        const QDate end = q.columnDate(1); // null: no end date
        const int kind = q.columnInt(2);
        if (kind == skRandom || !next.isValid())
            continue;
        const Money inflow = q.columnMoney(3);
        const Money outflow = q.columnMoney(4);
        // Dates before monthStart are stepped over without being counted. An item recurring
        // monthly whose next date is the 20th of the previous month counts once, on this month's
        // 20th, and the walk stops past monthEnd.
        for (QDate d = next; d <= monthEnd && !(end.isValid() && d > end);) {
            if (d >= monthStart) {
                ExpectedInResult += inflow;
                ExpectedOutResult += outflow;
            }
            const QDate n = GetNextScheduleDate(kind, d);
            // The walk stops when there is no later date, when the date does not move forward
            // (which would loop forever), or when the end date is reached.
            if (!n.isValid() || d >= n || (end.isValid() && d >= end))
                break;
            d = n;
        }
    }
}
