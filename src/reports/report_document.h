#pragma once

#include "ledger/period_queries.h"
#include "ledger/transaction_row.h"
#include "model/color.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A printed report as lines of text in columns, the same for every output: the page renderer
// (preview, printer, PDF), the HTML writer and the RTF writer all walk these lines, so they show
// the same rows and totals.

struct ReportColumn {
    QString title;      // may hold a line break
    double width = 1;   // share of the line
    bool right = false; // amounts and counts are right-aligned
};

struct ReportLine {
    enum Kind {
        GroupHeader,  // `text`, bold italic (level 0) or bold (level 1), with an optional swatch
        ColumnTitles, // the columns' titles with a rule below
        Row,          // a detail row; `shaded` on every other row
        Total,        // a footer or the summary: `cells` in bold with a rule above
    };
    Kind kind = Row;
    QStringList cells;
    QString text;
    int level = 0;
    bool shaded = false;
    std::optional<TColor> swatch;
};

struct ReportDocument {
    QString title;
    QString period;
    QString printed;       // date and time of printing
    QString pageText;      // "Page"
    QString ofText;        // "of"
    std::vector<ReportColumn> columns;
    bool titlesOnEveryPage = false; // the column titles belong to the page header
    std::vector<ReportLine> lines;

    // "Page 3 of 10".
    QString pageFooter(int page, int pageCount) const;
};

// The five reports.
enum class ReportKind {
    Transactions,  // the listed transactions
    GroupYtd,      // summary by type and group, year to date
    Group12Months, // summary by type and group, the last twelve months
    Color,         // summary by colour
    Simple,        // the summary as the Categories grid shows it
};

// The text of the period line: the day (one-day period) or the month, and the search text.
QString ReportPeriodText(const QDate &fromDate, const QDate &toDate, const QString &searchText);
// "March, 2024, totals from April, 2023": the twelve months ending with the month of `month`.
QString ReportTwelveMonthPeriodText(const QDate &month);

// `rows` are the rows as listed (filtered and sorted); the summaries' rows come from the data
// module's summary of the same kind. `printed` is the time shown in the page header.
ReportDocument TransactionsReport(const TransactionTable &rows, const QString &period, const QDateTime &printed);
ReportDocument CategorySummaryReport(ReportKind kind, const std::vector<CategorySummaryRow> &rows, const QDate &month,
                                     const QDateTime &printed);
