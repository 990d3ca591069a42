// Report and export commands: the five printed reports as PDF, HTML or RTF files, and the CSV
// export of the listed transactions or a category summary.

#include "cli/cli.h"

#include "ledger/period_queries.h"
#include "reports/report_painter.h"

#include <map>

namespace {

// Appends "-01" and parses as an ISO date, returning the first day of the month. The length check
// also rejects text of any length other than seven characters, even if it parses.
QDate parseMonthOption(const QString &text)
{
    const QDate d = QDate::fromString(text + QStringLiteral("-01"), Qt::ISODate);
    if (!d.isValid() || text.size() != 7)
        throw UsageError(QStringLiteral("--month must be YYYY-MM: ") + text);
    return d;
}

// Returns a default-constructed QChar when --separator is absent, and that is passed to the export
// writers as is. "tab" (any case) gives a tab; otherwise the value must be exactly one character
// that is not a double quote, CR or LF.
QChar separatorOption(CommandArgs &args)
{
    const std::optional<QString> text = args.option(QStringLiteral("--separator"));
    if (!text)
        return {};
    if (text->compare(u"tab", Qt::CaseInsensitive) == 0)
        return QChar(u'\t');
    if (text->size() != 1 || *text == u"\"" || *text == u"\r" || *text == u"\n")
        throw UsageError(QStringLiteral("--separator must be one character other than a quote, or \"tab\""));
    return text->front();
}

// The group reports code income as 10 and expense as 20 and sign their net the other way; the
// exported file speaks as the category grid does: 2 income, 1 expense, the net signed by type.
CategorySummaryRow asGridRow(CategorySummaryRow r)
{
    // Example: a row coded 10 with inflow 100 and outflow 30 becomes type 2 with net 70. Coded 20,
    // it becomes type 1 with net -70. Any other code becomes nullopt and, not being 2, gets the
    // outflow-minus-inflow net.
    r.ctypeid = r.ctypeid == 10 ? std::optional<int>(2) : r.ctypeid == 20 ? std::optional<int>(1) : std::nullopt;
    r.YTDNet = (r.ctypeid == 2 ? r.inflowYTD - r.outflowYTD : r.outflowYTD - r.inflowYTD);
    return r;
}

int runExport(CliContext &ctx, CommandArgs &args)
{
    const QDate month = parseMonthOption(args.requiredOption(QStringLiteral("--month")));
    const std::optional<QString> summary = args.option(QStringLiteral("--summary"));
    const std::optional<QString> search = args.option(QStringLiteral("--search"));
    const QChar separator = separatorOption(args);
    const QString output = args.requiredOption(QStringLiteral("--output"));
    args.finish();
    // --summary is checked only after all arguments are read, so a bad value is reported after
    // other option errors.
    if (summary && *summary != u"month" && *summary != u"ytd" && *summary != u"12m")
        throw UsageError(QStringLiteral("--summary must be month, ytd or 12m: ") + *summary);

    Tdm &dm = ctx.dm();
    // The month is set first so that the refresh and export calls below work on that month.
    dm.UpdateMonth(month);
    QString error;
    bool written = false;
    if (!summary) {
        dm.SetViewFilter(veTransactions, search.value_or(QString()));
        dm.RefreshTransactions(0);
        written = dm.ExportTransactionsToFile(output, &error, separator);
    } else {
        dm.SetViewFilter(veCategories, search.value_or(QString()));
        dm.RefreshCategories(-1);
        // "month" exports the grid rows as refreshed. "ytd" and "12m" replace quCategories'
        // contents with converted report rows, so ExportCategoriesSummaryToFile writes them
        // unchanged.
        if (*summary != u"month") {
            // The report summaries, in their order (type, group, name), through the same writer.
            std::vector<CategorySummaryRow> rows;
            for (CategorySummaryRow &r : dm.RunSummary(*summary == u"ytd" ? SummaryKind::MonthlyReport
                                                                          : SummaryKind::Last12MonthsReport))
                rows.push_back(asGridRow(std::move(r)));
            dm.quCategories().load(std::move(rows));
        }
        written = dm.ExportCategoriesSummaryToFile(output, month, &error, separator);
    }
    // The writer's error text is included in the message.
    if (!written)
        throw CommandError(QStringLiteral("cannot write %1: %2").arg(output, error));
    return 0;
}

int runReport(CliContext &ctx, CommandArgs &args)
{
    const QString kindText = args.positional(QStringLiteral("KIND"));
    const QDate month = parseMonthOption(args.requiredOption(QStringLiteral("--month")));
    const QString search = args.option(QStringLiteral("--search")).value_or(QString());
    const QString format = args.requiredOption(QStringLiteral("--format"));
    const QString output = args.requiredOption(QStringLiteral("--output"));
    args.finish();
    const std::map<QString, ReportKind> kinds{{QStringLiteral("transactions"), ReportKind::Transactions},
                                              {QStringLiteral("ytd"), ReportKind::GroupYtd},
                                              {QStringLiteral("12m"), ReportKind::Group12Months},
                                              {QStringLiteral("color"), ReportKind::Color},
                                              {QStringLiteral("summary"), ReportKind::Simple}};
    const auto kind = kinds.find(kindText);
    // Kind words are matched exactly, with case respected.
    if (kind == kinds.end())
        throw UsageError(QStringLiteral("KIND must be transactions, ytd, 12m, color or summary: ") + kindText);
    // Format is checked before any data is loaded.
    if (format != u"pdf" && format != u"html" && format != u"rtf")
        throw UsageError(QStringLiteral("--format must be pdf, html or rtf: ") + format);

    Tdm &dm = ctx.dm();
    dm.UpdateMonth(month);
    // Invoked at once to build the document. Transactions and Simple return from inside the
    // switch, and the three summary kinds break out to the shared code after it.
    const ReportDocument doc = [&] {
        const QDateTime now = QDateTime::currentDateTime();
        switch (kind->second) {
        case ReportKind::Transactions:
            dm.SetViewFilter(veTransactions, search);
            dm.RefreshTransactions(0);
            return TransactionsReport(dm.tmTransactions(), ReportPeriodText(dm.FromDate(), dm.ToDate(), search), now);
        case ReportKind::Simple: {
            dm.SetViewFilter(veCategories, search);
            dm.RefreshCategories(-1);
            const CategorySummaryTable &table = dm.quCategories();
            std::vector<CategorySummaryRow> rows;
            for (int i = 0; i < table.rowCount(); ++i)
                rows.push_back(table.row(i));
            return CategorySummaryReport(kind->second, rows, month, now);
        }
        case ReportKind::GroupYtd:
        case ReportKind::Group12Months:
        case ReportKind::Color:
            break;
        }
        dm.RefreshCategories(-1);
        // GroupYtd maps to MonthlyReport, Group12Months to Last12MonthsReport, and Color to
        // CategoriesColor.
        const SummaryKind summary = kind->second == ReportKind::GroupYtd      ? SummaryKind::MonthlyReport
                                    : kind->second == ReportKind::Group12Months ? SummaryKind::Last12MonthsReport
                                                                                : SummaryKind::CategoriesColor;
        return CategorySummaryReport(kind->second, dm.RunSummary(summary), month, now);
    }();

    QString error;
    // WriteReportFile gets the already-checked format word; on failure its error text goes into
    // the CommandError.
    if (!WriteReportFile(doc, format, output, &error))
        throw CommandError(QStringLiteral("cannot write %1: %2").arg(output, error));
    return 0;
}

const CommandRegistrar registrar{
    {QStringLiteral("report"),
     QStringLiteral("transactions|ytd|12m|color|summary --month YYYY-MM [--search TEXT] --format pdf|html|rtf --output FILE"),
     QStringLiteral("write one of the printed reports to a file"),
     runReport},
    {QStringLiteral("export"),
     QStringLiteral("--month YYYY-MM [--summary month|ytd|12m] [--search TEXT] [--separator C] --output FILE"),
     QStringLiteral("write the month's transactions (or, with --summary, the category summary) to a CSV file "
                    "as \"Export to CSV...\" does"),
     runExport},
};

} // namespace
