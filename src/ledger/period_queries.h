#pragma once

#include "ledger/memory_table.h"
#include "ledger/transaction_row.h"
#include "model/money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class Database;

// One row of a category summary: a category with its month and window sums. Rows for
// transactions whose category is missing carry their own catid (possibly null) and no name,
// group or colour.
struct CategorySummaryRow {
    std::optional<int> catid;
    std::optional<int> ctypeid;
    QString groupname; // null where the query gives none
    QString name;
    QString backcolor;
    int tcount = 0;
    Money inflow;
    Money outflow;
    Money inflowYTD;
    Money outflowYTD;
    Money YTDNet;

    enum Field { Catid, Ctypeid, Groupname, Name, Backcolor, Tcount, Inflow, Outflow, InflowYTD, OutflowYTD, YtdNet, FieldCount };
    static const std::vector<TableField<CategorySummaryRow>> &fields();
};

using CategorySummaryTable = TMemoryTable<CategorySummaryRow>;

// The four category summaries. They differ in the type codes, the group column and the order.
enum class SummaryKind {
    Categories,        // the category grid: types 1 and 2, group "" for none, by catid
    CategoriesColor,   // by colour report: no group, by backcolor then catid
    MonthlyReport,     // group reports: types 10 and 20 (2 without a category row)
    Last12MonthsReport // as MonthlyReport, over the last twelve months
};

// The months a summary covers: month columns from monthStart, window columns over
// [windowStart, windowEnd). All three are first days of months.
struct SummaryWindow {
    QDate monthStart;
    QDate windowStart;
    QDate windowEnd;
};

// The summary windows of the shown period [fromDate, toDate): the month columns are the month of
// fromDate, the window runs from 1 January (year to date) or from twelve months back.
SummaryWindow SummaryWindowFor(SummaryKind kind, const QDate &fromDate, const QDate &toDate);

// One row per category of the file, plus one per missing category that has transactions in the
// window.
std::vector<CategorySummaryRow> RunCategorySummary(Database &db, SummaryKind kind, const SummaryWindow &window);

// Transactions of [fromDate, toDate) with their category names, in date order.
std::vector<TransactionRow> LoadPeriodTransactions(Database &db, const QDate &fromDate, const QDate &toDate);
// Transactions of one category in [fromDate, toDate), in date order (no names).
std::vector<TransactionRow> LoadCategoryTransactions(Database &db, int catid, const QDate &fromDate, const QDate &toDate);
// The transaction list window: every transaction of [fromDate, toDate] (both days included);
// categoryId < 0 any category, 0 none or empty, > 0 that category.
std::vector<TransactionRow> LoadTransactionView(Database &db, const QDate &fromDate, const QDate &toDate, int categoryId);

// One month of a month series: index year * 12 + month - 1.
struct MonthAmount {
    int ym = 0;
    Money inflow;
    Money outflow;
    Money amount() const { return inflow - outflow; }
};
// Month sums of one category (quCategoriesReport) or of all transactions (catid empty,
// quRunTotalReport) in [fromDate, toDate), ascending by month; months without rows are absent.
std::vector<MonthAmount> MonthSeries(Database &db, std::optional<int> catid, const QDate &fromDate, const QDate &toDate);

// The balance (inflow - outflow) of every transaction dated before `fromDate`.
Money InitialRunningTotal(Database &db, const QDate &fromDate);

// The type names of the category grid (1 "Expense", 2 "Income") and of the reports
// (10 "Income", 20 "Expense"); empty for any other code.
QString GetCTypeIdName(std::optional<int> ctypeid);
QString GetCTypeIdNameInReport(std::optional<int> ctypeid);
