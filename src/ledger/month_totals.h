#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

class Database;
class IProgressReport;

// Per-month sums of the transactions for each category and transaction type (count, inflow,
// outflow; the type, not the category's, tells income from spending) in the budget file's
// table "monthtotals", and per-month balances in "monthbalance", kept by triggers on
// "transactions" so that every write keeps them exact whoever makes it (the stores, the import,
// recurring processing, a bulk delete). Running balances and year or twelve-month summaries then
// read a few hundred rows instead of every earlier transaction.
namespace MonthTotals {

// Creates the table and its triggers when any is missing or of an older layout (a new file, a
// file from an older version, or a table rebuilt by the schema check) and then recomputes the
// sums from the transactions, in one database transaction; the indexes the summaries read are
// made too.
// Nothing happens when all are in place. On a large file that first preparation takes seconds:
// `progress`, when given, is told how far it has come under `progressText`.
void Ensure(Database &db, IProgressReport *progress = nullptr, const QString &progressText = QString());
// Recomputes every sum from the transactions.
void Rebuild(Database &db);

// For many inserts into "transactions" inside one database transaction (an import): the
// per-row triggers are set aside while it lives, and finish() recomputes the sums of the months
// that rows were added to, then puts the triggers back. Without finish() (an error) the database
// transaction must roll back, which also brings the triggers back.
class BulkInsert
{
public:
    explicit BulkInsert(Database &db);
    void finish();

private:
    Database &m_db;
    int64_t m_lastTidBefore = 0;
    bool m_active = false;
};

// SQL for the month index of the day column "tdate" of the table or row named `alias`.
QString MonthIndexSql(const QString &alias);

// The month index year * 12 + month - 1 of a day.
constexpr int MonthIndex(int year, int month) { return year * 12 + month - 1; }
inline int MonthIndex(const QDate &d) { return MonthIndex(d.year(), d.month()); }
inline QDate MonthStart(int monthIndex) { return QDate(monthIndex / 12, monthIndex % 12 + 1, 1); }

} // namespace MonthTotals
