/*
 * Moves transaction records between memory and the "transactions" table through the ledger
 * context's database. With no file open, each method does nothing or answers 0, false or a null
 * date. Writes stamp rows with Now() and mark the file changed. The two batch changes share
 * changeRows so they succeed or fail as a whole. Reads rely on SelectColumns and FillTransaction
 * agreeing on column order.
 */
#include "ledger/transaction_store.h"

#include "ledger/category_store.h"
#include "model/clock.h"
#include "store/database.h"

#include <functional>

TransactionStore::TransactionStore(LedgerContext context, const CategoryStore &categories)
    : m_context(std::move(context))
    , m_categories(categories)
{
}

QString TransactionStore::SelectColumns(const QString &alias)
{
    // With an alias each column gets that prefix. Outflow comes before inflow, and
    // FillTransaction's offsets follow this exact order.
    const QString p = alias.isEmpty() ? QString() : alias + u'.';
    return p + QStringLiteral("tid, ") + p + QStringLiteral("tdate, ") + p + QStringLiteral("typeid, ") + p
        + QStringLiteral("outflow, ") + p + QStringLiteral("inflow, ") + p + QStringLiteral("catid, ") + p
        + QStringLiteral("notes, ") + p + QStringLiteral("atid, ") + p + QStringLiteral("reference");
}

void TransactionStore::FillTransaction(TTransaction &t, const Statement &row, int c) const
{
    // Columns are counted from c, so a record can be read from a wider row whose first columns
    // hold other values.
    t.Id = row.columnInt(c);
    t.Date = row.columnDate(c + 1);
    t.TransactionType = row.columnInt(c + 2);
    t.AmountOut = row.columnMoney(c + 3);
    t.AmountIn = row.columnMoney(c + 4);
    t.Category = row.columnInt(c + 5);
    t.Notes = row.columnText(c + 6);
    // This runs once type, amounts and category are set, because it reads all three. A stored type
    // other than 1-3 comes back normalised.
    FixTransactionType(t);
    t.AutoId = row.columnInt(c + 7);
    t.Reference = row.columnText(c + 8);
}

int TransactionStore::AddTransactionToDB(TTransaction &t)
{
    Database *db = m_context.db();
    if (!db)
        return 0;
    // The same statement object serves every add, and bindAll sets all nine values anew on each
    // call.
    Statement &q = db->cachedStatement(QStringLiteral("INSERT INTO transactions (tdate, inflow, outflow, catid, notes, typeid, atid, reference, stamp)"
                                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.bindAll(t.Date, t.AmountIn, t.AmountOut, t.Category, t.Notes.left(NotesLength), t.TransactionType,
              t.AutoId, t.Reference, Now());
    q.execute();
    m_context.dirty();
    t.Id = static_cast<int>(db->lastInsertRowId());
    return t.Id;
}

void TransactionStore::UpdateTransactionInDB(const TTransaction &t)
{
    Database *db = m_context.db();
    if (!db || t.Id <= 0)
        return;
    Statement q(*db, QStringLiteral("UPDATE transactions SET tdate = ?, inflow = ?, outflow = ?, catid = ?, notes = ?,"
                                    " typeid = ?, atid = ?, reference = ?, stamp = ? WHERE tid = ?"));
    q.bindAll(t.Date, t.AmountIn, t.AmountOut, t.Category, t.Notes.left(NotesLength), t.TransactionType,
              t.AutoId, t.Reference, Now(), t.Id);
    q.execute();
    // Only a matched row marks the file changed, so a stale t.Id leaves everything as it was.
    if (db->changes() > 0)
        m_context.dirty();
}

void TransactionStore::DeleteTransaction(int tId)
{
    Database *db = m_context.db();
    if (!db)
        return;
    Statement q(*db, QStringLiteral("DELETE FROM transactions WHERE tid = ?"));
    q.bindAll(tId);
    q.execute();
    // This marks the file changed even when no row had this tid.
    m_context.dirty();
}

void TransactionStore::DeleleTransactionsInDateRange(const QDate &d1, const QDate &d2)
{
    Database *db = m_context.db();
    if (!db)
        return;
    Statement q(*db, QStringLiteral("DELETE FROM transactions WHERE tdate >= ? AND tdate < ?"));
    // The upper bound is the day after d2 and is exclusive, so transactions on d2 are included.
    // GetTransactionCount uses the same bounds.
    q.bindAll(d1, d2.addDays(1));
    q.execute();
    m_context.dirty();
}

int TransactionStore::GetTransactionCount(const QDate &d1, const QDate &d2) const
{
    Database *db = m_context.db();
    if (!db)
        return 0;
    Statement q(*db, QStringLiteral("SELECT count(*) FROM transactions WHERE tdate >= ? AND tdate < ?"));
    q.bindAll(d1, d2.addDays(1));
    return q.step() ? q.columnInt(0) : 0;
}

bool TransactionStore::GetTransactionData(int tid, TTransaction &T) const
{
    Database *db = m_context.db();
    // Ids of 0 or less are never stored, so they answer false without a query. On false, T is left
    // unchanged.
    if (!db || tid <= 0)
        return false;
    Statement q(*db, QStringLiteral("SELECT ") + SelectColumns() + QStringLiteral(" FROM transactions WHERE tid = ?"));
    q.bindAll(tid);
    if (!q.step())
        return false;
    FillTransaction(T, q);
    return true;
}

void TransactionStore::UpdateTransactionCategoryInDB(int tId, int catid)
{
    Database *db = m_context.db();
    if (!db)
        return;
    Statement q(*db, QStringLiteral("UPDATE transactions SET catid = ?, stamp = ? WHERE tid = ?"));
    // catid is not checked against the category lists, and the file is marked changed whether or
    // not the tid existed.
    q.bindAll(catid, Now(), tId);
    q.execute();
    m_context.dirty();
}

namespace {

// Runs `statement` once for each id inside one database transaction; the engine's refusal of any
// row rolls all of them back.
bool changeRows(Database &db, Statement &statement, const QList<int> &ids, const std::function<void(int)> &bind,
                QString *error)
{
    try {
        Transaction tx(db);
        for (const int id : ids) {
            // The statement is reset before each bind so the one statement can run again for the
            // next id.
            statement.reset();
            bind(id);
            statement.execute();
        }
        tx.commit();
    } catch (const DatabaseError &e) {
        // The first refusal ends the loop before the commit, and `error` receives the engine's
        // message.
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

} // namespace

bool TransactionStore::DeleteTransactions(const QList<int> &tIds, QString *error)
{
    Database *db = m_context.db();
    // An empty list or a closed file answers false with nothing done. The file is marked changed
    // only after the batch commits.
    if (!db || tIds.isEmpty())
        return false;
    Statement q(*db, QStringLiteral("DELETE FROM transactions WHERE tid = ?"));
    if (!changeRows(*db, q, tIds, [&q](int id) { q.bindAll(id); }, error))
        return false;
    m_context.dirty();
    return true;
}

bool TransactionStore::SetTransactionsCategory(const QList<int> &tIds, int catid, QString *error)
{
    Database *db = m_context.db();
    if (!db || tIds.isEmpty())
        return false;
    // The time is taken once, so every row of the batch gets the same stamp.
    const QDateTime now = Now();
    Statement q(*db, QStringLiteral("UPDATE transactions SET catid = ?, stamp = ? WHERE tid = ?"));
    if (!changeRows(*db, q, tIds, [&](int id) { q.bindAll(catid, now, id); }, error))
        return false;
    m_context.dirty();
    return true;
}

int TransactionStore::SearchTransactionReference(const QString &r) const
{
    Database *db = m_context.db();
    const QString reference = r.trimmed();
    if (!db || reference.isEmpty())
        return 0;
    // A read error answers 0, the same as no match. When several rows share the reference, LIMIT 1
    // returns one of them.
    try {
        Statement q(*db, QStringLiteral("SELECT tid FROM transactions WHERE reference = ? LIMIT 1"));
        q.bindAll(reference);
        return q.step() ? q.columnInt(0) : 0;
    } catch (const DatabaseError &) {
        return 0;
    }
}

QDate TransactionStore::GetEarliestDate() const
{
    Database *db = m_context.db();
    if (!db)
        return {};
    Statement q(*db, QStringLiteral("SELECT MIN(tdate) FROM transactions"));
    return q.step() ? q.columnDate(0) : QDate();
}

QDate TransactionStore::GetLatestDate() const
{
    Database *db = m_context.db();
    if (!db)
        return {};
    Statement q(*db, QStringLiteral("SELECT MAX(tdate) FROM transactions"));
    return q.step() ? q.columnDate(0) : QDate();
}

void FixTransactionType(TBaseTransaction &T, const TCategory *category)
{
    // Types 1-3 are kept as stored, amounts included.
    if (T.TransactionType == ttExpense || T.TransactionType == ttIncome || T.TransactionType == ttRefund)
        return;
    // With no category, a positive net is income and a zero or negative net is expense. An income
    // category always gives income.
    const bool positive = (T.AmountIn - T.AmountOut) > Money();
    if (!category)
        T.TransactionType = positive ? ttIncome : ttExpense;
    else if (category->CategoryType == ctIncomeCategory)
        T.TransactionType = ttIncome;
    else // any other stored category type counts as expense, as the category lists do
        T.TransactionType = positive ? ttRefund : ttExpense;
    // When both sides hold amounts, they are netted into the side of the chosen type. For example,
    // type 0 with inflow 30 and outflow 50 under an expense category becomes an expense with
    // outflow 20 and inflow 0.
    if (T.AmountIn.isZero() || T.AmountOut.isZero())
        return;
    if (T.TransactionType == ttIncome || T.TransactionType == ttRefund) {
        T.AmountIn = T.AmountIn - T.AmountOut;
        T.AmountOut = Money();
    } else {
        T.AmountOut = T.AmountOut - T.AmountIn;
        T.AmountIn = Money();
    }
}

void TransactionStore::FixTransactionType(TBaseTransaction &T) const
{
    // The early return skips the category lookup for valid types. Type 0 searches every category
    // list.
    if (T.TransactionType == ttExpense || T.TransactionType == ttIncome || T.TransactionType == ttRefund)
        return;
    ::FixTransactionType(T, m_categories.GetCategoryById(0, T.Category));
}

void TransactionStore::AssignTransaction(TTransaction &t, const QDate &aDate, int aType, int aCategoryId,
                                         Money anAmount, const QString &aNotes) const
{
    t.Date = aDate;
    t.TransactionType = aType;
    t.Category = m_categories.GetCategoryById(aType, aCategoryId) ? aCategoryId : UnknownCategoryId;
    t.AmountIn = Money();
    t.AmountOut = Money();
    // The other side was zeroed, so only one amount is held. Id, AutoId and Reference keep their
    // earlier values.
    if (aType == ttIncome || aType == ttRefund)
        t.AmountIn = anAmount;
    else
        t.AmountOut = anAmount;
    t.Notes = aNotes;
}
