/*
 * Turns the open budget's month totals into the data of the overview charts: a twelve-month totals
 * series with a running balance, an expenses pie for a chosen period, and a six-month trend of one
 * category. The two series read month sums through the data module and walk month indexes from
 * first to last, filling months without a sum with zero. The pie queries the monthtotals table
 * directly, splitting income from everything else by each row's typeid, and takes a colour from
 * dm.NextPaletteColor for each slice without one of its own, in slice order.
 */
#include "app/chart_data.h"

#include "app/data_module.h"
#include "i18n/translator.h"
#include "ledger/month_totals.h"
#include "store/database.h"
#include "i18n/date_texts.h"

namespace {

QString mainText(int id)
{
    return TranslatedText(QStringLiteral("TfmMain"), id);
}

QDate monthStart(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

// Colours a chart leaves to the palette: none of the category's own.
bool isPlain(TColor c)
{
    return c == colors::clWhite || c == colors::clWindow;
}

struct PieRow {
    std::optional<int> catid; // categories mode
    bool hasCategory = true;  // groups mode: false for sums without a category row
    QString group;
    Money sum; // inflow - outflow: negative for an expense
};

} // namespace

std::vector<TotalsOverviewMonth> TotalsOverview(const Tdm &dm, const QDate &calendarDate)
{
    std::vector<TotalsOverviewMonth> months;
    if (!dm.CheckConnection())
        return months;
    // Twelve months ending with the month of calendarDate: for 17 May 2024 the series runs from
    // June 2023 to May 2024. Sums are requested from the start of the first month to the start of
    // the month after the last.
    const int last = MonthTotals::MonthIndex(calendarDate);
    const int first = last - 11;
    const QDate from = MonthTotals::MonthStart(first);
    const std::vector<MonthAmount> sums = dm.GetMonthSeries(std::nullopt, from, MonthTotals::MonthStart(last + 1));
    // The running total starts from the balance before the first month, so each month's running
    // value is that balance plus all nets so far.
    Money running = dm.GetInitialRunningTotal(from);
    auto row = sums.cbegin();
    for (int k = first; k <= last; ++k) {
        TotalsOverviewMonth m;
        m.month = MonthTotals::MonthStart(k);
        // The merge expects sums in ascending month order with at most one row per month; a month
        // without a row keeps zero in and out.
        if (row != sums.cend() && row->ym == k) {
            m.in = row->inflow;
            m.out = row->outflow;
            ++row;
        }
        Money expectedIn;
        Money expectedOut;
        // The data module's expected inflow and outflow for the month are added on top of the
        // recorded sums before the net is taken.
        dm.GetExpectedTotals(m.month, expectedIn, expectedOut);
        m.in += expectedIn;
        m.out += expectedOut;
        m.net = m.in - m.out;
        running += m.net;
        m.running = running;
        months.push_back(m);
    }
    return months;
}

ExpensesPie BuildExpensesPie(Tdm &dm, const QDate &calendarDate, PiePeriod period, bool byGroups, bool allSlices)
{
    ExpensesPie pie;
    Database *db = dm.db();
    if (!db)
        return pie;
    // pie.to is the first day of the next month, used as an exclusive month index bound in the
    // queries.
    const QDate d = monthStart(calendarDate);
    pie.title = mainText(29092) + u' ' + DateText(calendarDate, QStringLiteral("MMMM, yyyy"));
    pie.to = d.addMonths(1);
    switch (period) {
    case PiePeriod::Month:
        pie.from = d;
        break;
    case PiePeriod::YearToDate:
        pie.from = QDate(d.year(), 1, 1);
        pie.title += QStringLiteral(", ") + mainText(29078);
        break;
    case PiePeriod::Last12Months:
        // Twelve months ending with d's month: for d = 1 May 2024, 365 days back is 2 May 2023,
        // its month start is 1 May 2023, and one month on gives 1 June 2023.
        pie.from = monthStart(d.addDays(-365)).addMonths(1);
        pie.title += QStringLiteral(", ") + mainText(29094);
        break;
    }
    pie.title += QStringLiteral(", ") + mainText(byGroups ? 29080 : 29079);

    // Income is what income transactions took in; everything else (refunds included, and sums
    // without a category or whose category is gone) counts towards the expenses. The transaction's
    // own type decides, so that changing a category's type later leaves earlier pies as they were.
    const QString income = QStringLiteral("ifnull(m.typeid, 0) = 2");
    // Column 0 sums income rows and column 1 all other rows; the expense is negated so that net
    // spending shows as positive.
    Statement totals(*db, QStringLiteral("SELECT ifnull(sum(CASE WHEN %1 THEN m.inflow - m.outflow ELSE 0 END), 0),"
                                         " ifnull(sum(CASE WHEN %1 THEN 0 ELSE m.inflow - m.outflow END), 0)"
                                         " FROM monthtotals m WHERE m.ym >= ? AND m.ym < ?")
                              .arg(income));
    totals.bindAll(MonthTotals::MonthIndex(pie.from), MonthTotals::MonthIndex(pie.to));
    if (totals.step()) {
        pie.income = totals.columnMoney(0);
        pie.expense = -totals.columnMoney(1);
    }

    std::vector<PieRow> rows;
    // Ordered by expense ascending, so the most negative sum (largest spending) comes first, and
    // ties fall back to group or catid. In groups mode, rows whose category is gone get known = 0
    // and a NULL group, while categories without a group get ''.
    const QString grouping = byGroups
        ? QStringLiteral("SELECT c.catid IS NOT NULL AS known, CASE WHEN c.catid IS NULL THEN NULL ELSE ifnull(c.groupname, '') END AS g,"
                         " sum(m.inflow - m.outflow) AS expense FROM monthtotals m LEFT JOIN categories c ON c.catid = m.catid"
                         " WHERE m.ym >= ? AND m.ym < ? AND NOT (%1) GROUP BY known, g ORDER BY expense, g")
        : QStringLiteral("SELECT m.catid, sum(m.inflow - m.outflow) AS expense FROM monthtotals m"
                         " WHERE m.ym >= ? AND m.ym < ? AND NOT (%1) GROUP BY m.catid ORDER BY expense, m.catid");
    Statement q(*db, grouping.arg(income));
    q.bindAll(MonthTotals::MonthIndex(pie.from), MonthTotals::MonthIndex(pie.to));
    while (q.step()) {
        PieRow r;
        if (byGroups) {
            r.hasCategory = q.columnInt(0) != 0;
            r.group = q.columnText(1);
            r.sum = q.columnMoney(2);
        } else {
            r.catid = q.isNull(0) ? std::nullopt : std::optional<int>(q.columnInt(0));
            r.sum = q.columnMoney(1);
        }
        rows.push_back(r);
    }

    // With income above expenses a surplus slice is added at the end, so one fewer named slice is
    // allowed; either way the outer ring keeps at most eleven slices unless allSlices is set.
    const int limit = pie.income > pie.expense ? 9 : 10;
    int named = 0;
    Money other;
    for (const PieRow &r : rows) {
        const Money v = -r.sum;
        // Rows whose inflow matches or exceeds their outflow give no slice.
        if (v <= Money())
            continue;
        PieSlice slice;
        slice.value = v;
        if (byGroups) {
            slice.name = !r.hasCategory ? dm.TdmText(30020) : r.group.isEmpty() ? mainText(29124) : r.group;
            slice.color = dm.NextPaletteColor();
        } else if (r.catid.value_or(0) <= 0) {
            slice.name = dm.TdmText(30020);
            slice.color = dm.NextPaletteColor();
        } else if (TCategory *c = dm.GetCategoryById(0, *r.catid)) {
            slice.name = c->Name;
            // A category with its own colour uses it. Otherwise it gets a palette colour stored in
            // its BackColorDefault, so later pies reuse that colour while the category object
            // lives.
            if (!isPlain(c->BackColor)) {
                slice.color = c->BackColor;
            } else {
                if (isPlain(c->BackColorDefault))
                    c->BackColorDefault = dm.NextPaletteColor();
                slice.color = c->BackColorDefault;
            }
        } else {
            slice.name = mainText(29085) + QString::number(*r.catid); // "Category #" ends in its number sign
            slice.color = dm.NextPaletteColor();
        }
        // Past the limit, values fold into one remaining slice appended after the named ones.
        if (allSlices || named < limit) {
            pie.slices.push_back(slice);
            ++named;
        } else {
            other += v;
        }
    }
    if (!other.isZero())
        pie.slices.push_back({mainText(29104), other, dm.NextPaletteColor()});
    // Income above expenses adds a window-coloured slice for the difference. Expenses above income
    // instead add an inner ring of income and the shortfall, whose two parts add up to the
    // expenses. Equal totals add neither.
    if (pie.expense < pie.income) {
        pie.slices.push_back({mainText(29098), pie.income - pie.expense, colors::clWindow});
    } else if (pie.expense > pie.income) {
        pie.innerRing.push_back({mainText(29041), pie.income, dm.NextPaletteColor()});
        pie.innerRing.push_back({mainText(29141), pie.expense - pie.income, dm.NextPaletteColor()});
    }
    return pie;
}

CategoryTrend BuildCategoryTrend(const Tdm &dm, int catid, const QDate &calendarDate)
{
    CategoryTrend trend;
    // A negative catid or no connection gives an empty trend.
    if (catid < 0 || !dm.CheckConnection())
        return trend;
    const TColor back = dm.GetCategoryBackColor(0, catid);
    // A category coloured like the window is drawn in blue.
    trend.color = back == colors::clWindow ? colors::clBlue : back;
    const bool expense = dm.GetCategoryTypeById(0, catid) == ctExpenseCategory;
    const int last = MonthTotals::MonthIndex(calendarDate);
    // Six months ending with the month of calendarDate.
    const int first = last - 5;
    const std::vector<MonthAmount> sums =
        dm.GetMonthSeries(catid, MonthTotals::MonthStart(first), MonthTotals::MonthStart(last + 1));
    auto row = sums.cbegin();
    for (int k = first; k <= last; ++k) {
        Money amount;
        if (row != sums.cend() && row->ym == k) {
            amount = row->amount();
            ++row;
        }
        // Expense categories are negated, so spending plots as positive values.
        trend.points.emplace_back(MonthTotals::MonthStart(k), expense ? -amount : amount);
    }
    return trend;
}
