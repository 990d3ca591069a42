/*
 * Builds the ReportDocument lines for the transaction report and the category summaries, and
 * leaves all layout to the writers. Each builder starts from newDocument and sets its columns. It
 * then appends header, title, row and total lines in reading order. addRow shades every other row,
 * and SummarySums collects counts and amounts so that each footer comes out as a row of cells.
 * CategorySummaryReport picks the builder by ReportKind: group reports by type and group, the
 * colour report by background colour, and the simple list for every other kind. All texts come
 * from numbered translation tables.
 */
#include "reports/report_document.h"

#include "i18n/translator.h"
#include "i18n/date_texts.h"
#include "model/business_model.h"

#include <QLocale>

#include <algorithm>

namespace {

QString mainText(int id)
{
    return TranslatedText(QStringLiteral("TfmMain"), id);
}

QString tdmText(int id)
{
    return TranslatedText(QStringLiteral("TDM"), id);
}

QString monthText(const QDate &d)
{
    return DateText(d, QStringLiteral("MMMM, yyyy"));
}

QString amount(Money m)
{
    return m.format(QLocale(), 2);
}

QString count(int n)
{
    return QLocale().toString(n);
}

ReportDocument newDocument(const QString &title, const QString &period, const QDateTime &printed)
{
    ReportDocument doc;
    doc.title = title;
    doc.period = period;
    doc.printed = ShortDateTimeText(printed);
    // These two texts are the words of the page footer; pageFooter puts the numbers between them.
    doc.pageText = mainText(29131);
    doc.ofText = mainText(29132);
    return doc;
}

// The window's net as the Categories grid shows it: what an income category took in, what any
// other row (an expense category, transactions without a category) gave out. `incomeType` is the
// type code the summary gives income categories (the group reports code them 10).
Money shownNet(const CategorySummaryRow &r, int incomeType)
{
    // Example: an income row with 500 in and 20 out over the window shows 480. An expense row with
    // 10 in and 300 out has a net of -290 and shows 290. A row whose ctypeid is empty never equals
    // incomeType, so its net is negated.
    const Money net = r.inflowYTD - r.outflowYTD;
    return r.ctypeid == incomeType ? net : -net;
}

// The sums a summary's footers carry. A footer over rows of one type adds up their nets as shown;
// one over income and expenses together shows the net income (in - out).
struct SummarySums {
    int tcount = 0;
    Money inflow;
    Money outflow;
    Money inflowYTD;
    Money outflowYTD;
    Money shown;

    void add(const CategorySummaryRow &r, int incomeType)
    {
        tcount += r.tcount;
        inflow += r.inflow;
        outflow += r.outflow;
        inflowYTD += r.inflowYTD;
        outflowYTD += r.outflowYTD;
        shown += shownNet(r, incomeType);
    }
    void add(const SummarySums &s)
    {
        tcount += s.tcount;
        inflow += s.inflow;
        outflow += s.outflow;
        inflowYTD += s.inflowYTD;
        outflowYTD += s.outflowYTD;
        shown += s.shown;
    }
    QStringList cells(bool oneType) const
    {
        return {count(tcount), amount(inflow), amount(outflow), amount(inflowYTD), amount(outflowYTD),
                amount(oneType ? shown : inflowYTD - outflowYTD)};
    }
};

QStringList summaryCells(const CategorySummaryRow &r, int incomeType)
{
    return {count(r.tcount), amount(r.inflow), amount(r.outflow), amount(r.inflowYTD), amount(r.outflowYTD),
            amount(shownNet(r, incomeType))};
}

// Category, count, the month's in and out, the window's in, out and net.
std::vector<ReportColumn> summaryColumns(bool withGroup, const QStringList &windowTitles)
{
    // With a group column, the category column narrows from 3.2 to 2.4 and the group column takes
    // 1.6. Their total stays 4.0, so the later columns keep their widths.
    std::vector<ReportColumn> columns{{tdmText(30004), withGroup ? 2.4 : 3.2, false}};
    if (withGroup)
        columns.push_back({tdmText(30010), 1.6, false});
    columns.push_back({tdmText(30012), 0.8, true});
    columns.push_back({tdmText(30006), 1.3, true});
    columns.push_back({tdmText(30007), 1.3, true});
    for (const QString &t : windowTitles)
        columns.push_back({t, 1.4, true});
    return columns;
}

ReportLine line(ReportLine::Kind kind, QStringList cells = {}, QString text = {}, int level = 0)
{
    ReportLine l;
    l.kind = kind;
    l.cells = std::move(cells);
    l.text = std::move(text);
    l.level = level;
    return l;
}

ReportLine titlesLine(const std::vector<ReportColumn> &columns)
{
    QStringList titles;
    for (const ReportColumn &c : columns)
        titles << c.title;
    return line(ReportLine::ColumnTitles, titles);
}

ReportLine totalLine(const QString &label, const QStringList &sums, int emptyBefore = 0)
{
    QStringList cells{label};
    // Blank cells after the label push the sums right, under the amount columns. The painter lets
    // the label run across these blanks.
    for (int i = 0; i < emptyBefore; ++i)
        cells << QString();
    return line(ReportLine::Total, cells + sums);
}

// Rows shaded on every other line, counted through the whole report.
void addRow(ReportDocument &doc, QStringList cells, int &rowNumber)
{
    ReportLine l = line(ReportLine::Row, std::move(cells));
    // The counter grows before the test, so the first row (number 1) is shaded. The counter is
    // shared across groups, so shading does not restart in each group.
    l.shaded = (++rowNumber % 2) == 1;
    doc.lines.push_back(std::move(l));
}

// The group reports' type code of income categories (expense categories are 20).
constexpr int kReportIncomeType = 10;

ReportDocument groupReport(ReportKind kind, const std::vector<CategorySummaryRow> &rows, const QDate &month,
                           const QDateTime &printed)
{
    const bool twelve = kind == ReportKind::Group12Months;
    ReportDocument doc = newDocument(QStringLiteral("%1 ( %2)").arg(mainText(29096), mainText(twelve ? 29094 : 29078)),
                                     twelve ? ReportTwelveMonthPeriodText(month) : monthText(month), printed);
    doc.columns = summaryColumns(false, twelve ? QStringList{mainText(29102), mainText(29103), mainText(29106)}
                                               : QStringList{tdmText(30043), tdmText(30045), tdmText(30044)});
    // The twelve-month report's footers are fixed texts.
    const QString byGroup = twelve ? QStringLiteral("Total by group:") : mainText(29133) + u':';
    const QString byType = twelve ? QStringLiteral("Total by type:") : mainText(29134) + u':';
    const QString grand = twelve ? QStringLiteral("Grand Total:") : mainText(29135) + u':';

    SummarySums all;
    int rowNumber = 0;
    // The loops take rows in runs, so the rows must arrive ordered by type and then by group. A
    // type or group that appears again later opens a new section with its own footer.
    for (size_t i = 0; i < rows.size();) {
        const std::optional<int> type = rows[i].ctypeid;
        doc.lines.push_back(line(ReportLine::GroupHeader, {},
                                 QStringLiteral("%1: %2").arg(mainText(29123), GetCTypeIdNameInReport(type))));
        SummarySums typeSums;
        while (i < rows.size() && rows[i].ctypeid == type) {
            const QString group = rows[i].groupname;
            doc.lines.push_back(line(ReportLine::GroupHeader, {}, tdmText(30010) + QStringLiteral(": ") + group, 1));
            doc.lines.push_back(titlesLine(doc.columns));
            SummarySums groupSums;
            for (; i < rows.size() && rows[i].ctypeid == type && rows[i].groupname == group; ++i) {
                addRow(doc, QStringList{rows[i].name} + summaryCells(rows[i], kReportIncomeType), rowNumber);
                groupSums.add(rows[i], kReportIncomeType);
            }
            // Group and type footers cover one type only, so they add up shown nets. The grand
            // total mixes types and prints in minus out.
            doc.lines.push_back(totalLine(byGroup, groupSums.cells(true)));
            typeSums.add(groupSums);
        }
        doc.lines.push_back(totalLine(byType, typeSums.cells(true)));
        all.add(typeSums);
    }
    doc.lines.push_back(totalLine(grand, all.cells(false)));
    return doc;
}

ReportDocument colorReport(const std::vector<CategorySummaryRow> &input, const QDate &month, const QDateTime &printed)
{
    ReportDocument doc = newDocument(mainText(29095), monthText(month), printed);
    doc.columns = summaryColumns(false, {tdmText(30043), tdmText(30045), tdmText(30044)});
    // An empty colour and the window colour both mean "no colour of its own": one group.
    const auto colorOf = [](const CategorySummaryRow &r) { return colors::StringToColorDef(r.backcolor, colors::clWindow); };
    std::vector<CategorySummaryRow> rows = input;
    // Rows without a colour of their own come first, then colours by numeric value, and within a
    // colour rows by name ignoring case. stable_sort keeps rows with equal names in their input
    // order.
    std::stable_sort(rows.begin(), rows.end(), [&](const CategorySummaryRow &a, const CategorySummaryRow &b) {
        const TColor ca = colorOf(a);
        const TColor cb = colorOf(b);
        if (ca != cb)
            return (ca == colors::clWindow) || (cb != colors::clWindow && static_cast<uint32_t>(ca) < static_cast<uint32_t>(cb));
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    SummarySums all;
    int rowNumber = 0;
    for (size_t i = 0; i < rows.size();) {
        const TColor color = colorOf(rows[i]);
        // Each colour run opens with a titles line that carries the colour as its swatch.
        ReportLine header = titlesLine(doc.columns);
        header.swatch = color;
        doc.lines.push_back(std::move(header));
        SummarySums groupSums;
        for (; i < rows.size() && colorOf(rows[i]) == color; ++i) {
            addRow(doc, QStringList{rows[i].name} + summaryCells(rows[i], ctIncomeCategory), rowNumber);
            groupSums.add(rows[i], ctIncomeCategory);
        }
        // A colour group can mix income and expense rows, so its footer prints in minus out.
        doc.lines.push_back(totalLine(QStringLiteral("Total by group:"), groupSums.cells(false)));
        all.add(groupSums);
    }
    doc.lines.push_back(totalLine(QStringLiteral("Grand Total:"), all.cells(false)));
    return doc;
}

ReportDocument simpleReport(const std::vector<CategorySummaryRow> &rows, const QDate &month, const QDateTime &printed)
{
    ReportDocument doc = newDocument(mainText(29097), monthText(month), printed);
    doc.columns = summaryColumns(true, {tdmText(30043), tdmText(30045), tdmText(30044)});
    doc.titlesOnEveryPage = true;
    SummarySums all;
    int rowNumber = 0;
    for (const CategorySummaryRow &r : rows) {
        addRow(doc, QStringList{r.name, r.groupname} + summaryCells(r, ctIncomeCategory), rowNumber);
        all.add(r, ctIncomeCategory);
    }
    // One blank cell skips the group column, so the sums fall under the count and amount columns.
    doc.lines.push_back(totalLine(mainText(29130) + u':', all.cells(false), 1));
    return doc;
}

} // namespace

QString ReportDocument::pageFooter(int page, int pageCount) const
{
    return QStringLiteral("%1 %2 %3 %4").arg(pageText).arg(page).arg(ofText).arg(pageCount);
}

QString ReportPeriodText(const QDate &fromDate, const QDate &toDate, const QString &searchText)
{
    // toDate is the day after the period, so a period whose end is one day after its start is a
    // single day. Any other span shows the month of fromDate. The search text is trimmed and
    // appended in quotes only when it is not blank.
    QString text = fromDate.addDays(1) == toDate ? ShortDateText(fromDate) : monthText(fromDate);
    if (!searchText.trimmed().isEmpty())
        text += QStringLiteral(", ") + mainText(29081) + QStringLiteral(" \"") + searchText.trimmed() + u'"';
    return text;
}

QString ReportTwelveMonthPeriodText(const QDate &month)
{
    const QDate first(month.year(), month.month(), 1);
    // For March 2024: the first of the month is 2024-03-01, 365 days back is 2023-03-02, and that
    // month's first day plus one month is April 2023. For March 2023 the same steps give
    // 2022-03-01 and then April 2022.
    const QDate back = first.addDays(-365);
    return QStringLiteral("%1, %2 %3").arg(monthText(month), mainText(29121), monthText(QDate(back.year(), back.month(), 1).addMonths(1)));
}

ReportDocument TransactionsReport(const TransactionTable &rows, const QString &period, const QDateTime &printed)
{
    ReportDocument doc = newDocument(mainText(29075), period, printed);
    doc.columns = {{tdmText(30003), 1.2, false}, {tdmText(30004), 2.0, false}, {tdmText(30005), 4.2, false},
                   {tdmText(30006), 1.3, true}, {tdmText(30007), 1.3, true}};
    doc.titlesOnEveryPage = true;
    doc.lines.reserve(static_cast<size_t>(rows.rowCount()) + 1);
    Money in;
    Money out;
    int rowNumber = 0;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const TransactionRow &r = rows.row(i);
        addRow(doc, {ShortDateText(r.tdate), r.name, r.notes, amount(r.inflow), amount(r.outflow)},
               rowNumber);
        in += r.inflow;
        out += r.outflow;
    }
    // The two blanks after the label leave the name and notes columns empty, so the sums fall
    // under the in and out columns.
    doc.lines.push_back(totalLine(mainText(29130) + u':', {amount(in), amount(out)}, 2));
    return doc;
}

ReportDocument CategorySummaryReport(ReportKind kind, const std::vector<CategorySummaryRow> &rows, const QDate &month,
                                     const QDateTime &printed)
{
    switch (kind) {
    case ReportKind::GroupYtd:
    case ReportKind::Group12Months:
        return groupReport(kind, rows, month, printed);
    case ReportKind::Color:
        return colorReport(rows, month, printed);
    // Simple and Transactions both fall through to the simple summary.
    case ReportKind::Simple:
    case ReportKind::Transactions:
        break;
    }
    return simpleReport(rows, month, printed);
}
