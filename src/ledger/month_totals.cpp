#include "ledger/month_totals.h"

#include "store/database.h"

#include <QStringList>

namespace MonthTotals {

QString MonthIndexSql(const QString &alias)
{
    return QStringLiteral("(CAST(substr(%1.tdate, 1, 4) AS INTEGER) * 12 + CAST(substr(%1.tdate, 6, 2) AS INTEGER) - 1)").arg(alias);
}

namespace {

QString monthOf(const QString &row)
{
    return MonthIndexSql(row);
}

// Statements that add (sign "+") or take away (sign "-") the row `row` from its month's sums.
QString changeSums(const QString &row, QChar sign)
{
    const QString ym = monthOf(row);
    QString sql;
    if (sign == u'+') {
        sql += QStringLiteral("INSERT INTO monthtotals (ym, catid, tcount, inflow, outflow) SELECT %1, %2.catid, 0, 0, 0"
                              " WHERE %2.tdate IS NOT NULL AND NOT EXISTS (SELECT 1 FROM monthtotals WHERE ym = %1 AND catid IS %2.catid);\n")
                   .arg(ym, row);
    }
    sql += QStringLiteral("UPDATE monthtotals SET tcount = tcount %3 1, inflow = inflow %3 ifnull(%2.inflow, 0),"
                          " outflow = outflow %3 ifnull(%2.outflow, 0) WHERE %2.tdate IS NOT NULL AND ym = %1 AND catid IS %2.catid;\n")
               .arg(ym, row, sign);
    // The month's balance over all categories, for running balances.
    if (sign == u'+')
        sql += QStringLiteral("INSERT OR IGNORE INTO monthbalance (ym, inflow, outflow) SELECT %1, 0, 0 WHERE %2.tdate IS NOT NULL;\n").arg(ym, row);
    sql += QStringLiteral("UPDATE monthbalance SET inflow = inflow %3 ifnull(%2.inflow, 0), outflow = outflow %3 ifnull(%2.outflow, 0)"
                          " WHERE %2.tdate IS NOT NULL AND ym = %1;\n").arg(ym, row, sign);
    if (sign == u'-') {
        sql += QStringLiteral("DELETE FROM monthtotals WHERE %2.tdate IS NOT NULL AND ym = %1 AND catid IS %2.catid AND tcount = 0;\n")
                   .arg(ym, row);
    }
    return sql;
}

const QStringList kTriggers{QStringLiteral("monthtotals_insert"), QStringLiteral("monthtotals_delete"),
                            QStringLiteral("monthtotals_update")};

bool allInPlace(Database &db)
{
    Statement q(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name IN ('monthtotals', 'monthbalance'))"
                                   " OR (type = 'trigger' AND tbl_name = 'transactions' AND name IN (?, ?, ?))"));
    q.bindAll(kTriggers.at(0), kTriggers.at(1), kTriggers.at(2));
    return q.step() && q.columnInt(0) == 2 + kTriggers.size();
}

void createTriggers(Database &db)
{
    for (const QString &name : kTriggers)
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + name);
    db.exec(QStringLiteral("CREATE TRIGGER monthtotals_insert AFTER INSERT ON transactions BEGIN\n")
            + changeSums(QStringLiteral("new"), u'+') + QStringLiteral("END"));
    db.exec(QStringLiteral("CREATE TRIGGER monthtotals_delete AFTER DELETE ON transactions BEGIN\n")
            + changeSums(QStringLiteral("old"), u'-') + QStringLiteral("END"));
    db.exec(QStringLiteral("CREATE TRIGGER monthtotals_update AFTER UPDATE OF tdate, catid, inflow, outflow ON transactions BEGIN\n")
            + changeSums(QStringLiteral("old"), u'-') + changeSums(QStringLiteral("new"), u'+') + QStringLiteral("END"));
}

} // namespace

BulkInsert::BulkInsert(Database &db)
    : m_db(db)
{
    // Only worth it, and only safe, when every trigger is there to be put back.
    if (!allInPlace(db))
        return;
    Statement last(db, QStringLiteral("SELECT ifnull(max(tid), 0) FROM transactions"));
    if (last.step())
        m_lastTidBefore = last.columnInt64(0);
    for (const QString &name : kTriggers)
        db.exec(QStringLiteral("DROP TRIGGER ") + name);
    m_active = true;
}

void BulkInsert::finish()
{
    if (!m_active)
        return;
    m_active = false;
    const QString ym = monthOf(QStringLiteral("t"));
    const QString touched = QStringLiteral("SELECT DISTINCT %1 FROM transactions t WHERE t.tid > ? AND t.tdate IS NOT NULL").arg(ym);
    Statement dropTotals(m_db, QStringLiteral("DELETE FROM monthtotals WHERE ym IN (") + touched + u')');
    dropTotals.bindAll(m_lastTidBefore);
    dropTotals.execute();
    Statement dropBalance(m_db, QStringLiteral("DELETE FROM monthbalance WHERE ym IN (") + touched + u')');
    dropBalance.bindAll(m_lastTidBefore);
    dropBalance.execute();
    // The months touched, summed afresh over all their rows (old and new).
    Statement totals(m_db, QStringLiteral("INSERT INTO monthtotals (ym, catid, tcount, inflow, outflow) SELECT %1 AS ym, t.catid, count(*),"
                                          " sum(ifnull(t.inflow, 0)), sum(ifnull(t.outflow, 0)) FROM transactions t"
                                          " WHERE t.tdate IS NOT NULL AND %1 IN (%2) GROUP BY ym, t.catid")
                               .arg(ym, touched));
    totals.bindAll(m_lastTidBefore);
    totals.execute();
    Statement balance(m_db, QStringLiteral("INSERT INTO monthbalance (ym, inflow, outflow) SELECT ym, sum(inflow), sum(outflow)"
                                           " FROM monthtotals WHERE ym IN (")
                                + touched + QStringLiteral(") GROUP BY ym"));
    balance.bindAll(m_lastTidBefore);
    balance.execute();
    createTriggers(m_db);
}

void Rebuild(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM monthtotals"));
    db.exec(QStringLiteral("DELETE FROM monthbalance"));
    db.exec(QStringLiteral("INSERT INTO monthtotals (ym, catid, tcount, inflow, outflow) SELECT %1 AS ym, t.catid, count(*),"
                           " sum(ifnull(t.inflow, 0)), sum(ifnull(t.outflow, 0)) FROM transactions t WHERE t.tdate IS NOT NULL"
                           " GROUP BY ym, t.catid")
                .arg(monthOf(QStringLiteral("t"))));
    db.exec(QStringLiteral("INSERT INTO monthbalance (ym, inflow, outflow) SELECT ym, sum(inflow), sum(outflow) FROM monthtotals GROUP BY ym"));
    tx.commit();
}

void Ensure(Database &db)
{
    // The selected category's transactions of one month: without it a category's whole history
    // is read to find one month of it.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS catid_tdate ON transactions (catid, tdate)"));
    // The month's daily totals read from the index alone, already in day and category order.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tdate_totals ON transactions (tdate, catid, inflow, outflow)"));
    if (allInPlace(db))
        return;
    Transaction tx(db);
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS monthtotals (ym INTEGER NOT NULL, catid INTEGER,"
                           " tcount INTEGER NOT NULL, inflow INTEGER NOT NULL, outflow INTEGER NOT NULL)"));
    // Covering, so the summaries never touch the table itself.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS monthtotals_ym ON monthtotals (ym, catid, tcount, inflow, outflow)"));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS monthbalance (ym INTEGER PRIMARY KEY, inflow INTEGER NOT NULL, outflow INTEGER NOT NULL)"));
    createTriggers(db);
    Rebuild(db);
    tx.commit();
}

} // namespace MonthTotals
