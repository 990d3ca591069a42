#include "ledger/month_totals.h"

#include "model/user_interaction.h"
#include "store/database.h"

#include <QStringList>

#include <algorithm>
#include <functional>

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
        sql += QStringLiteral("INSERT INTO monthtotals (ym, catid, typeid, tcount, inflow, outflow) SELECT %1, %2.catid, %2.typeid, 0, 0, 0"
                              " WHERE %2.tdate IS NOT NULL AND NOT EXISTS (SELECT 1 FROM monthtotals WHERE ym = %1 AND catid IS %2.catid"
                              " AND typeid IS %2.typeid);\n")
                   .arg(ym, row);
    }
    sql += QStringLiteral("UPDATE monthtotals SET tcount = tcount %3 1, inflow = inflow %3 ifnull(%2.inflow, 0),"
                          " outflow = outflow %3 ifnull(%2.outflow, 0) WHERE %2.tdate IS NOT NULL AND ym = %1 AND catid IS %2.catid"
                          " AND typeid IS %2.typeid;\n")
               .arg(ym, row, sign);
    // The month's balance over all categories, for running balances.
    if (sign == u'+')
        sql += QStringLiteral("INSERT OR IGNORE INTO monthbalance (ym, inflow, outflow) SELECT %1, 0, 0 WHERE %2.tdate IS NOT NULL;\n").arg(ym, row);
    sql += QStringLiteral("UPDATE monthbalance SET inflow = inflow %3 ifnull(%2.inflow, 0), outflow = outflow %3 ifnull(%2.outflow, 0)"
                          " WHERE %2.tdate IS NOT NULL AND ym = %1;\n").arg(ym, row, sign);
    if (sign == u'-') {
        sql += QStringLiteral("DELETE FROM monthtotals WHERE %2.tdate IS NOT NULL AND ym = %1 AND catid IS %2.catid"
                              " AND typeid IS %2.typeid AND tcount = 0;\n")
                   .arg(ym, row);
    }
    return sql;
}

const QStringList kTriggers{QStringLiteral("monthtotals_insert"), QStringLiteral("monthtotals_delete"),
                            QStringLiteral("monthtotals_update")};

// The month sums of an older version have no transaction type: they are made again.
bool allInPlace(Database &db)
{
    Statement q(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = 'monthbalance')"
                                   " OR (type = 'table' AND name = 'monthtotals' AND sql LIKE '%typeid%')"
                                   " OR (type = 'trigger' AND tbl_name = 'transactions' AND name IN (?, ?, ?) AND sql LIKE '%typeid%')"));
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
    db.exec(QStringLiteral("CREATE TRIGGER monthtotals_update AFTER UPDATE OF tdate, catid, typeid, inflow, outflow ON transactions BEGIN\n")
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
    // The months the new rows went to, from the new rows alone ("YYYY-MM").
    QStringList months;
    Statement touched(m_db, QStringLiteral("SELECT DISTINCT substr(tdate, 1, 7) FROM transactions WHERE tid > ? AND tdate IS NOT NULL"));
    touched.bindAll(m_lastTidBefore);
    while (touched.step())
        months.append(touched.columnText(0));
    // Each month summed afresh over all its rows (old and new), read by day range through the
    // date index rather than by working out the month of every row of the file.
    Statement dropTotals(m_db, QStringLiteral("DELETE FROM monthtotals WHERE ym = ?"));
    Statement dropBalance(m_db, QStringLiteral("DELETE FROM monthbalance WHERE ym = ?"));
    Statement totals(m_db, QStringLiteral("INSERT INTO monthtotals (ym, catid, typeid, tcount, inflow, outflow) SELECT ?, catid, typeid,"
                                          " count(*), sum(ifnull(inflow, 0)), sum(ifnull(outflow, 0)) FROM transactions"
                                          " WHERE tdate >= ? AND tdate < ? GROUP BY catid, typeid"));
    Statement balance(m_db, QStringLiteral("INSERT INTO monthbalance (ym, inflow, outflow) SELECT ym, sum(inflow), sum(outflow)"
                                           " FROM monthtotals WHERE ym = ? GROUP BY ym"));
    for (const QString &month : months) {
        const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
        if (!first.isValid())
            continue;
        const int ym = first.year() * 12 + first.month() - 1;
        dropTotals.reset();
        dropTotals.bindAll(ym);
        dropTotals.execute();
        dropBalance.reset();
        dropBalance.bindAll(ym);
        dropBalance.execute();
        totals.reset();
        totals.bindAll(ym, DateToSql(first), DateToSql(first.addMonths(1)));
        totals.execute();
        balance.reset();
        balance.bindAll(ym);
        balance.execute();
    }
    createTriggers(m_db);
}

void Rebuild(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM monthtotals"));
    db.exec(QStringLiteral("DELETE FROM monthbalance"));
    db.exec(QStringLiteral("INSERT INTO monthtotals (ym, catid, typeid, tcount, inflow, outflow) SELECT %1 AS ym, t.catid, t.typeid,"
                           " count(*), sum(ifnull(t.inflow, 0)), sum(ifnull(t.outflow, 0)) FROM transactions t WHERE t.tdate IS NOT NULL"
                           " GROUP BY ym, t.catid, t.typeid")
                .arg(monthOf(QStringLiteral("t"))));
    db.exec(QStringLiteral("INSERT INTO monthbalance (ym, inflow, outflow) SELECT ym, sum(inflow), sum(outflow) FROM monthtotals GROUP BY ym"));
    tx.commit();
}

namespace {

bool indexExists(Database &db, const QString &name)
{
    Statement q(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"));
    q.bindAll(name);
    return q.step();
}

// The preparation's stages shown as one bar, each stage an equal share (on a large file each
// takes about as long as the others). Within a stage the bar follows the engine's steps against
// what the stage takes per transaction row on this engine; only the bar's smoothness depends on
// that figure, since a stage always ends at its full share.
class StageProgress
{
public:
    static constexpr int kStageUnits = 1000;

    StageProgress(Database &db, IProgressReport *report, const QString &text, int stages)
        : m_db(db)
        , m_report(report)
    {
        if (!m_report)
            return;
        Statement rows(db, QStringLiteral("SELECT count(*) FROM transactions"));
        m_rows = rows.step() ? rows.columnInt64(0) : 0;
        m_report->Start(text, stages * kStageUnits);
    }
    ~StageProgress()
    {
        if (m_report)
            m_report->Finish();
    }
    StageProgress(const StageProgress &) = delete;
    StageProgress &operator=(const StageProgress &) = delete;

    void run(int stepsPerRow, const std::function<void()> &work)
    {
        if (!m_report) {
            work();
            return;
        }
        constexpr int kStepsPerTick = 10000;
        const int base = m_stage++ * kStageUnits;
        const double expected = std::max(1.0, double(m_rows) * stepsPerRow);
        int64_t steps = 0;
        {
            ProgressHook hook(m_db, kStepsPerTick, [&] {
                steps += kStepsPerTick;
                advance(base + int(std::min(kStageUnits - 1.0, double(steps) * kStageUnits / expected)));
            });
            work();
        }
        advance(base + kStageUnits);
    }

private:
    void advance(int done)
    {
        if (done <= m_done)
            return;
        m_done = done;
        m_report->Advance(done);
    }

    Database &m_db;
    IProgressReport *m_report;
    int64_t m_rows = 0;
    int m_stage = 0;
    int m_done = 0;
};

} // namespace

void Ensure(Database &db, IProgressReport *progress, const QString &progressText)
{
    // The selected category's transactions of one month: without it a category's whole history
    // is read to find one month of it.
    const bool categoryIndex = !indexExists(db, QStringLiteral("catid_tdate"));
    // The month's daily totals read from the index alone, already in day and category order.
    const bool dayIndex = !indexExists(db, QStringLiteral("tdate_totals"));
    const bool sums = !allInPlace(db);
    const int stages = int(categoryIndex) + int(dayIndex) + int(sums);
    if (stages == 0)
        return;
    StageProgress bar(db, progress, progressText, stages);
    if (categoryIndex)
        bar.run(10, [&] { db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS catid_tdate ON transactions (catid, tdate)")); });
    if (dayIndex)
        bar.run(12, [&] {
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tdate_totals ON transactions (tdate, catid, inflow, outflow)"));
        });
    if (!sums)
        return;
    bar.run(32, [&] {
        Transaction tx(db);
        // Sums without the transaction type (an older version's) cannot be split afterwards.
        db.exec(QStringLiteral("DROP TABLE IF EXISTS monthtotals"));
        db.exec(QStringLiteral("CREATE TABLE monthtotals (ym INTEGER NOT NULL, catid INTEGER, typeid INTEGER,"
                               " tcount INTEGER NOT NULL, inflow INTEGER NOT NULL, outflow INTEGER NOT NULL)"));
        // Covering, so the summaries never touch the table itself.
        db.exec(QStringLiteral("CREATE INDEX monthtotals_ym ON monthtotals (ym, catid, typeid, tcount, inflow, outflow)"));
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS monthbalance (ym INTEGER PRIMARY KEY, inflow INTEGER NOT NULL, outflow INTEGER NOT NULL)"));
        createTriggers(db);
        Rebuild(db);
        tx.commit();
    });
}

} // namespace MonthTotals
