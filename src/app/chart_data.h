#pragma once

#include "model/color.h"
#include "model/money.h"

#include <QDate>
#include <QString>

#include <vector>

class Tdm;

// What the Overview tab's charts and the category trend chart show, computed from the budget
// file's maintained month sums (never from the transaction rows), so that a redraw costs the
// same whatever the size of the file.

// One month of the totals overview: actual plus expected amounts and the running total after it.
struct TotalsOverviewMonth {
    QDate month; // first day
    Money in;
    Money out;
    Money net;
    Money running;
};
// The twelve months up to the month of `calendarDate`; the running total starts from the balance
// before the first of them. Empty without an open budget file.
std::vector<TotalsOverviewMonth> TotalsOverview(const Tdm &dm, const QDate &calendarDate);

enum class PiePeriod { Month = 0, YearToDate = 1, Last12Months = 2 };

struct PieSlice {
    QString name;
    Money value;
    TColor color = colors::clWindow;
};

struct ExpensesPie {
    QString title;
    QDate from; // the period [from, to)
    QDate to;
    std::vector<PieSlice> slices;    // largest expense first; "Other" and "Net Income" last
    std::vector<PieSlice> innerRing; // "Income" and "Overspent" when expenses exceed income
    Money income;
    Money expense;
};
// The expenses of the period by category (or by group): the largest ten (nine when a net income
// slice follows) and "Other", or all of them. Categories without a colour of their own get the
// next palette colour, kept for later draws of the same run. Empty without an open budget file.
ExpensesPie BuildExpensesPie(Tdm &dm, const QDate &calendarDate, PiePeriod period, bool byGroups, bool allSlices);

struct CategoryTrend {
    TColor color = colors::clBlue;
    std::vector<std::pair<QDate, Money>> points; // six months; expenses count upward
};
// The six months up to the month of `calendarDate` of one category; no points for a negative
// id or without an open budget file.
CategoryTrend BuildCategoryTrend(const Tdm &dm, int catid, const QDate &calendarDate);
