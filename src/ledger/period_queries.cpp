/*
 * Reads the category summaries, transaction lists, month series and opening balance of a period
 * from the budget database. The category summaries and whole-month series come from the per-month
 * tables "monthtotals" and "monthbalance", so they read a few rows per month. Transaction lists
 * and partial months are read from "transactions" by date range. RunCategorySummary takes the
 * SummaryWindow that SummaryWindowFor makes, and the SummaryKind picks the SQL fragments (type,
 * group, sign, order) that shapeOf returns. Every date range is half-open, except
 * LoadTransactionView's, which includes its last day.
 */
#include "ledger/period_queries.h"

#include "i18n/translator.h"
#include "ledger/month_totals.h"
#include "store/database.h"

namespace {

// Builds one table column of a summary row: its name, a getter that turns an empty
// std::optional<int> member into a null QVariant rather than 0, and a comparator on the raw
// member.
template <auto Member>
TableField<CategorySummaryRow> field(const char16_t *name)
{
    return {QString::fromUtf16(name),
            [](const CategorySummaryRow &r) -> QVariant {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(r.*Member)>, std::optional<int>>)
                    return (r.*Member) ? QVariant(*(r.*Member)) : QVariant();
                else
                    return QVariant::fromValue(r.*Member);
            },
            [](const CategorySummaryRow &a, const CategorySummaryRow &b) { return CompareValues(a.*Member, b.*Member); }};
}

// A NULL column gives nullopt, so a missing catid or type stays apart from a real 0.
std::optional<int> optionalInt(const Statement &q, int col)
{
    return q.isNull(col) ? std::nullopt : std::optional<int>(q.columnInt(col));
}

// A NULL column gives a null QString, which stays distinguishable from the empty string that the
// Categories kind gives for a missing group.
QString optionalText(const Statement &q, int col)
{
    return q.isNull(col) ? QString() : q.columnText(col);
}

// What the four summaries say in the type, group and sign places, for a category row (c) and
// for a group of transactions without one.
struct SummaryShape {
    const char16_t *typeOfCategory;
    const char16_t *groupOfCategory;
    const char16_t *signOfCategory;
    const char16_t *typeWithoutCategory;
    const char16_t *groupWithoutCategory;
    const char16_t *signWithoutCategory;
    // Column positions of the result for ORDER BY: 1 catid, 2 type, 3 group, 4 name, 5 backcolor.
    const char16_t *order;
};

SummaryShape shapeOf(SummaryKind kind)
{
    switch (kind) {
    case SummaryKind::Categories:
        // The group is '' here and for rows without a category, so both kinds of row show an empty
        // group.
        return {u"c.typeid", u"ifnull(c.groupname, '')", u"CASE WHEN c.typeid = 2 THEN 1 ELSE -1 END",
                u"NULL", u"''", u"-1", u"1"};
    case SummaryKind::CategoriesColor:
        return {u"c.typeid", u"NULL", u"CASE WHEN c.typeid = 2 THEN 1 ELSE -1 END",
                u"NULL", u"NULL", u"-1", u"5, 1"};
    case SummaryKind::MonthlyReport:
    case SummaryKind::Last12MonthsReport:
        // The transactions carry 1 for income and 2 otherwise into the net's sign, while the
        // category rows show 10 and 20 so that income sorts first.
        return {u"CASE WHEN c.typeid = 2 THEN 10 ELSE 20 END", u"c.groupname", u"CASE WHEN c.typeid = 2 THEN -1 ELSE 1 END",
                u"2", u"NULL", u"1", u"2, 3 COLLATE NOCASE, 4 COLLATE NOCASE, 1"};
    }
    // Reached only for a value outside the enum.
    return {};
}

// Column order follows kRowColumns; column 9 exists only when the query appends c.name, so
// withName must match the query.
TransactionRow readTransactionRow(const Statement &q, bool withName)
{
    TransactionRow r;
    r.tid = q.columnInt(0);
    r.tdate = q.columnDate(1);
    r.notes = q.columnText(2);
    r.inflow = q.columnMoney(3);
    r.outflow = q.columnMoney(4);
    r.atid = q.columnInt(5);
    r.catid = q.columnInt(6);
    r.typeId = q.columnInt(7);
    r.reference = q.columnText(8);
    if (withName)
        r.name = q.columnText(9);
    return r;
}

const QString kRowColumns = QStringLiteral("t.tid, t.tdate, t.notes, t.inflow, t.outflow, t.atid, t.catid, t.typeid, t.reference");

} // namespace

// Built once on first use; its order follows the Field enum, so a Field value indexes this vector.
const std::vector<TableField<CategorySummaryRow>> &CategorySummaryRow::fields()
{
    static const std::vector<TableField<CategorySummaryRow>> f{
        field<&CategorySummaryRow::catid>(u"catid"),
        field<&CategorySummaryRow::ctypeid>(u"ctypeid"),
        field<&CategorySummaryRow::groupname>(u"groupname"),
        field<&CategorySummaryRow::name>(u"name"),
        field<&CategorySummaryRow::backcolor>(u"backcolor"),
        field<&CategorySummaryRow::tcount>(u"tcount"),
        field<&CategorySummaryRow::inflow>(u"inflow"),
        field<&CategorySummaryRow::outflow>(u"outflow"),
        field<&CategorySummaryRow::inflowYTD>(u"inflowYTD"),
        field<&CategorySummaryRow::outflowYTD>(u"outflowYTD"),
        field<&CategorySummaryRow::YTDNet>(u"YTDNet"),
    };
    return f;
}

// Rounds the period out to whole months, since monthtotals holds only month sums. A toDate on 1
// April gives lastDay 31 March and windowEnd 1 April, while a toDate on 15 April gives windowEnd 1
// May. For the twelve-month kind, stepping 365 days back from monthStart and then rounding up to
// the next month's first day yields the month after the same month a year earlier, in leap years
// too. For 1 March that is the following 1 April of the previous year.
SummaryWindow SummaryWindowFor(SummaryKind kind, const QDate &fromDate, const QDate &toDate)
{
    SummaryWindow w;
    w.monthStart = QDate(fromDate.year(), fromDate.month(), 1);
    const QDate lastDay = toDate.addDays(-1);
    w.windowEnd = QDate(lastDay.year(), lastDay.month(), 1).addMonths(1);
    if (kind == SummaryKind::Last12MonthsReport) {
        const QDate back = w.monthStart.addDays(-365);
        w.windowStart = QDate(back.year(), back.month(), 1).addMonths(1);
    } else {
        w.windowStart = QDate(fromDate.year(), 1, 1);
    }
    return w;
}

// The CTE sums every typeid of a catid together. Month columns count only months from ?1
// (monthStart) on, while the YTD columns cover all of [?2, ?3). The second SELECT adds
// transactions whose catid has no category row. This includes a NULL catid, because the equality
// inside NOT EXISTS never matches NULL. Such rows appear only when they hold at least one
// transaction in the window.
std::vector<CategorySummaryRow> RunCategorySummary(Database &db, SummaryKind kind, const SummaryWindow &window)
{
    const SummaryShape s = shapeOf(kind);
    // The window's sums come from the per-month totals: every window starts and ends on a
    // month's first day.
    const QString sql = QStringLiteral(
        "WITH w AS (SELECT catid, sum(CASE WHEN ym >= ?1 THEN tcount ELSE 0 END) AS tcount,"
        " sum(CASE WHEN ym >= ?1 THEN inflow ELSE 0 END) AS inflow, sum(CASE WHEN ym >= ?1 THEN outflow ELSE 0 END) AS outflow,"
        " sum(inflow) AS inflowYTD, sum(outflow) AS outflowYTD, sum(tcount) AS n"
        " FROM monthtotals WHERE ym >= ?2 AND ym < ?3 GROUP BY catid)"
        " SELECT c.catid, %1, %2, c.name, c.backcolor, ifnull(w.tcount, 0), ifnull(w.inflow, 0), ifnull(w.outflow, 0),"
        " ifnull(w.inflowYTD, 0), ifnull(w.outflowYTD, 0), %3 * (ifnull(w.inflowYTD, 0) - ifnull(w.outflowYTD, 0))"
        " FROM categories c LEFT JOIN w ON w.catid = c.catid"
        " UNION ALL"
        " SELECT w.catid, %4, %5, NULL, NULL, w.tcount, w.inflow, w.outflow, w.inflowYTD, w.outflowYTD,"
        " %6 * (w.inflowYTD - w.outflowYTD)"
        " FROM w WHERE w.n > 0 AND NOT EXISTS (SELECT 1 FROM categories c WHERE c.catid = w.catid)"
        " ORDER BY %7")
        .arg(QString::fromUtf16(s.typeOfCategory), QString::fromUtf16(s.groupOfCategory), QString::fromUtf16(s.signOfCategory),
             QString::fromUtf16(s.typeWithoutCategory), QString::fromUtf16(s.groupWithoutCategory),
             QString::fromUtf16(s.signWithoutCategory), QString::fromUtf16(s.order));
    Statement q(db, sql);
    // Binds the month indexes in the order ?1, ?2, ?3 that the query expects.
    q.bindAll(MonthTotals::MonthIndex(window.monthStart), MonthTotals::MonthIndex(window.windowStart),
              MonthTotals::MonthIndex(window.windowEnd));
    std::vector<CategorySummaryRow> rows;
    while (q.step()) {
        CategorySummaryRow r;
        r.catid = optionalInt(q, 0);
        r.ctypeid = optionalInt(q, 1);
        r.groupname = optionalText(q, 2);
        r.name = optionalText(q, 3);
        r.backcolor = optionalText(q, 4);
        r.tcount = q.columnInt(5);
        r.inflow = q.columnMoney(6);
        r.outflow = q.columnMoney(7);
        r.inflowYTD = q.columnMoney(8);
        r.outflowYTD = q.columnMoney(9);
        r.YTDNet = q.columnMoney(10);
        rows.push_back(std::move(r));
    }
    return rows;
}

// The LEFT JOIN keeps transactions whose category is missing; their name then reads as NULL.
std::vector<TransactionRow> LoadPeriodTransactions(Database &db, const QDate &fromDate, const QDate &toDate)
{
    Statement q(db, QStringLiteral("SELECT ") + kRowColumns
                        + QStringLiteral(", c.name FROM transactions t LEFT JOIN categories c ON c.catid = t.catid"
                                         " WHERE t.tdate >= ? AND t.tdate < ? ORDER BY t.tdate, t.tid"));
    q.bindAll(fromDate, toDate);
    std::vector<TransactionRow> rows;
    while (q.step())
        rows.push_back(readTransactionRow(q, true));
    return rows;
}

// Without the join, rows are read with withName false.
std::vector<TransactionRow> LoadCategoryTransactions(Database &db, int catid, const QDate &fromDate, const QDate &toDate)
{
    Statement q(db, QStringLiteral("SELECT ") + kRowColumns
                        + QStringLiteral(" FROM transactions t WHERE t.catid = ? AND t.tdate >= ? AND t.tdate < ? ORDER BY t.tdate, t.tid"));
    q.bindAll(catid, fromDate, toDate);
    std::vector<TransactionRow> rows;
    while (q.step())
        rows.push_back(readTransactionRow(q, false));
    return rows;
}

// The ?3 placeholder is written into the SQL only when a category is chosen, so it is bound only
// then. A negative categoryId adds no condition at all.
std::vector<TransactionRow> LoadTransactionView(Database &db, const QDate &fromDate, const QDate &toDate, int categoryId)
{
    QString condition;
    if (categoryId == 0)
        condition = QStringLiteral(" AND (t.catid = 0 OR t.catid IS NULL)");
    else if (categoryId > 0)
        condition = QStringLiteral(" AND t.catid = ?3");
    Statement q(db, QStringLiteral("SELECT ") + kRowColumns
                        + QStringLiteral(", c.name FROM transactions t LEFT JOIN categories c ON c.catid = t.catid"
                                         " WHERE t.tdate >= ?1 AND t.tdate < ?2")
                        + condition + QStringLiteral(" ORDER BY t.tdate, t.tid"));
    // Adding one day makes the last day inclusive: toDate the 31st binds an end of the 1st of the
    // next month.
    q.bindAll(fromDate, toDate.addDays(1));
    if (categoryId > 0)
        q.bind(3, categoryId);
    std::vector<TransactionRow> rows;
    while (q.step())
        rows.push_back(readTransactionRow(q, true));
    return rows;
}

// When both ends fall on a month's first day, the sums come from monthtotals over month indexes.
// Otherwise transactions are grouped by their computed month index, so the first and last months
// count only the days inside the range. The category condition names catid unqualified, which
// works in either table.
std::vector<MonthAmount> MonthSeries(Database &db, std::optional<int> catid, const QDate &fromDate, const QDate &toDate)
{
    const QString catCondition = catid ? QStringLiteral(" AND catid = ?3") : QString();
    const bool wholeMonths = fromDate.day() == 1 && toDate.day() == 1;
    const QString sql = wholeMonths
        ? QStringLiteral("SELECT ym, sum(inflow), sum(outflow) FROM monthtotals WHERE ym >= ?1 AND ym < ?2%1 GROUP BY ym ORDER BY ym")
        : QStringLiteral("SELECT %2 AS ym, sum(inflow), sum(outflow) FROM transactions t WHERE tdate >= ?1 AND tdate < ?2%1"
                         " GROUP BY ym ORDER BY ym").arg(catCondition, MonthTotals::MonthIndexSql(QStringLiteral("t")));
    // In the whole-month case %1 is still open and is filled here; the other case already filled
    // %1 and %2 above.
    Statement q(db, wholeMonths ? sql.arg(catCondition) : sql);
    if (wholeMonths)
        q.bindAll(MonthTotals::MonthIndex(fromDate), MonthTotals::MonthIndex(toDate));
    else
        q.bindAll(fromDate, toDate);
    if (catid)
        q.bind(3, *catid);
    std::vector<MonthAmount> rows;
    while (q.step()) {
        MonthAmount m;
        m.ym = q.columnInt(0);
        m.inflow = q.columnMoney(1);
        m.outflow = q.columnMoney(2);
        rows.push_back(m);
    }
    return rows;
}

// A fromDate on the 10th sums every month before its month from monthbalance, then adds the 1st to
// the 9th from transactions. A fromDate on a first day skips the day query.
Money InitialRunningTotal(Database &db, const QDate &fromDate)
{
    // Whole months before fromDate's month from the per-month totals, then the days of its month.
    const QDate monthStart(fromDate.year(), fromDate.month(), 1);
    Statement months(db, QStringLiteral("SELECT sum(inflow) - sum(outflow) FROM monthbalance WHERE ym < ?"));
    months.bindAll(MonthTotals::MonthIndex(monthStart));
    Money total = months.step() ? months.columnMoney(0) : Money();
    if (fromDate != monthStart) {
        Statement days(db, QStringLiteral("SELECT sum(inflow) - sum(outflow) FROM transactions WHERE tdate >= ? AND tdate < ?"));
        days.bindAll(monthStart, fromDate);
        if (days.step())
            total += days.columnMoney(0);
    }
    return total;
}

// Uses the same two texts as GetCTypeIdNameInReport with the codes swapped: 1 here matches 20
// there and 2 matches 10.
QString GetCTypeIdName(std::optional<int> ctypeid)
{
    if (ctypeid == 1)
        return TranslatedText(QStringLiteral("TDM"), 30037);
    if (ctypeid == 2)
        return TranslatedText(QStringLiteral("TDM"), 30036);
    return {};
}

QString GetCTypeIdNameInReport(std::optional<int> ctypeid)
{
    if (ctypeid == 10)
        return TranslatedText(QStringLiteral("TDM"), 30036);
    if (ctypeid == 20)
        return TranslatedText(QStringLiteral("TDM"), 30037);
    return {};
}
