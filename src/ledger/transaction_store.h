#pragma once

#include "ledger/ledger_context.h"
#include "model/business_model.h"

#include <QDate>
#include <QList>

class CategoryStore;
class Statement;

// Moves TTransaction records into and out of the "transactions" table. Every write stamps the
// row with the time of the write and marks the file changed.
class TransactionStore
{
public:
    TransactionStore(LedgerContext context, const CategoryStore &categories);

    // Appends the record and sets t.Id; the new tid, or 0 when no file is open.
    int AddTransactionToDB(TTransaction &t);
    // Rewrites the row of t.Id; nothing when t.Id <= 0 or there is no such row.
    void UpdateTransactionInDB(const TTransaction &t);
    void DeleteTransaction(int tId);
    // Both days included.
    void DeleleTransactionsInDateRange(const QDate &d1, const QDate &d2);
    int GetTransactionCount(const QDate &d1, const QDate &d2) const;
    bool GetTransactionData(int tid, TTransaction &T) const;
    void UpdateTransactionCategoryInDB(int tId, int catid);
    // Several selected rows as one change each, in one database transaction: when the engine
    // refuses any row, nothing changes, the answer is false and `error` says why. Ids of rows
    // that are gone already are passed over.
    bool DeleteTransactions(const QList<int> &tIds, QString *error = nullptr);
    bool SetTransactionsCategory(const QList<int> &tIds, int catid, QString *error = nullptr);
    // The tid of a transaction with this bank reference (blanks trimmed), or 0.
    int SearchTransactionReference(const QString &r) const;
    // The earliest transaction day; a null date when there are none. A failed read throws
    // DatabaseError: a made-up day would preset wrong ranges (bulk delete, reports).
    QDate GetEarliestDate() const;
    QDate GetLatestDate() const;

    // Normalises a record whose type is not 1, 2 or 3 from its category and amounts.
    void FixTransactionType(TBaseTransaction &T) const;
    // Fills a record from the transaction editor's values. The category is kept only when the
    // category list of aType holds it; anything else ("Unknown", "Add new...", a category gone or
    // of the other type) stores no category.
    void AssignTransaction(TTransaction &t, const QDate &aDate, int aType, int aCategoryId,
                           Money anAmount, const QString &aNotes) const;

    // The columns the record mapping reads, in the order FillTransaction expects them.
    static QString SelectColumns(const QString &alias = {});
    // Reads the row of a statement selected with SelectColumns() into a record.
    void FillTransaction(TTransaction &t, const Statement &row, int firstColumn = 0) const;

private:
    LedgerContext m_context;
    const CategoryStore &m_categories;
};

// The column length the store cuts notes to.
constexpr int NotesLength = 200;

// The rule of FixTransactionType with the record's category looked up already (null: unknown).
void FixTransactionType(TBaseTransaction &T, const TCategory *category);
