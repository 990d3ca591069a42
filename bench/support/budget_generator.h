#pragma once

#include <QDate>
#include <QString>

// A budget file that looks like one kept for twenty years: about sixty categories in groups,
// a few recurring items next due in the month after GeneratedBudgetToday(), and
// `transactionCount` transactions spread over 2006 to that day in date order (most people enter
// them as they happen), with notes and, for imported ones, bank references. Deterministic for a
// seed. Written in one database transaction with prepared statements.
struct GeneratedBudget {
    QString fileName;
    int categories = 0;
    int transactions = 0;
};
GeneratedBudget GenerateBudgetFile(const QString &fileName, int transactionCount, unsigned seed = 42);

// The last day of the generated transactions: the "today" of every run on a generated file, on
// which no recurring item is due yet (a window would otherwise ask to approve them).
QDate GeneratedBudgetToday();
