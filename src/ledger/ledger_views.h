#pragma once

#include "ledger/ledger_context.h"
#include "ledger/period_queries.h"
#include "ledger/search_filter.h"
#include "ledger/totals.h"
#include "ledger/transaction_row.h"

#include <QDate>

#include <array>
#include <functional>

class CategoryStore;
class IMessenger;
class TransactionStore;

// The shown period and everything the main window shows for it: the transactions working
// table, the category summary with the selected category's transactions, the search texts,
// the sort of the working table and the totals. Nothing here re-queries the database on its own:
// each Refresh* reads what its view needs for the current period.
class LedgerViews
{
public:
    LedgerViews(LedgerContext context, CategoryStore &categories, TransactionStore &transactions,
                IMessenger *messenger);

    // --- shown period: [FromDate, ToDate) ---
    QDate FromDate;
    QDate ToDate;
    void UpdateMonth(const QDate &aDate);
    // One day, or aDate through aDateEnd when that is valid.
    void UpdateDays(const QDate &aDate, const QDate &aDateEnd = {});

    // --- the transactions working table ---
    TransactionTable tmTransactions;
    QString SortMemoryDatasetBy;
    bool SortMemoryDatasetOrder = false; // descending
    // Reloads the shown period's transactions, keeping `tid` current (0: the current row).
    void RefreshTransactions(int tid);
    void LoadTransactionsToMemoryTable(int tid);
    // sortorder 1: descending.
    void SortMemoryDataset(const QString &fieldname, int sortorder);
    void SortMemoryDatasetLast();
    bool LocateDate(const QDate &aDate);
    // Asks "Delete this record?" and, on Yes, deletes the current row's transaction from the
    // file and from the table.
    bool DeleteCurrentTransactionRow();
    // Moves the current row to another category, in the table and in the file.
    void UpdateTransactionCategory(int catid);

    // --- category summary of the shown month and the selected category's transactions ---
    CategorySummaryTable quCategories;
    TransactionTable quTransCat;
    // Refills the summary (catid -1: keep the current category) and the detail list.
    void RefreshCategories(int catid);
    void RefreshTransCat(int tid);
    void LocateCategory(int catid);
    // The windows of the last RefreshCategories, for the report summaries run on demand.
    SummaryWindow SummaryWindowOf(SummaryKind kind) const;
    std::vector<CategorySummaryRow> RunSummary(SummaryKind kind) const;

    // --- search texts ---
    std::array<QString, ViewEntityCount> Filters;
    // Stores the trimmed, lower-cased text and switches the list's filter accordingly.
    void SetViewFilter(TViewEntity ViewEntity, const QString &sFilter);
    // Another list (the recurring one) registers its filter switch here.
    void SetFilterSwitch(TViewEntity ViewEntity, std::function<void(bool)> apply);

    // --- totals of the shown month ---
    ActualTotals Totals;
    Money ExpectedIn;
    Money ExpectedOut;
    void RefreshActualTotals();
    void RefreshExpectedTotals();

private:
    void applyFilter(TViewEntity entity);

    LedgerContext m_context;
    CategoryStore &m_categories;
    TransactionStore &m_transactions;
    IMessenger *m_messenger;
    std::array<std::function<void(bool)>, ViewEntityCount> m_filterSwitches;
    QDate m_transCatFrom;
    QDate m_transCatTo;
};
