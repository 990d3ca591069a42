#pragma once

#include "model/money.h"

#include <QString>

class QLocale;

// The lists whose search texts the data module keeps (`Filters`).
enum TViewEntity : int {
    veTransactions = 0,   // transactions working table
    veCategories = 1,     // category summary grid
    veTransCat = 2,       // transactions of the selected category (no rule: every row passes)
    veSchedule = 3,       // recurring working table
    veTransactionsView = 4, // the transaction list window keeps its own text
    ViewEntityCount = 5,
};

// The search rule of the transaction and recurring lists. `sfilter` is expected trimmed and
// lower-case. A row passes when the filter occurs in "name_@_notes_@_" (lower-cased), or, when
// the filter reads as a number, when that number written as "0.##" begins the inflow or the
// outflow written the same way.
bool TestFilter(const QString &sfilter, const QString &name, const QString &notes, Money inflow,
                Money outflow, const QLocale &locale);
bool TestFilter(const QString &sfilter, const QString &name, const QString &notes, Money inflow,
                Money outflow);

// The category grid's rule: the filter occurs in the lower-cased name, or, as a number, begins
// the month's inflow or outflow.
bool TestCategoryFilter(const QString &sfilter, const QString &name, Money inflow, Money outflow,
                        const QLocale &locale);

// An amount in the "0.##" form: no groups, at most two decimals, no trailing zeros ("12.5",
// "0", "-3").
QString FormatShortAmount(Money amount, const QLocale &locale);
