// The reports' part of the data module: the CSV export of what the main window lists.

#include "app/data_module.h"

#include "ledger/ledger_views.h"
#include "reports/csv_export.h"

namespace {

// Starts from the current CSV format and overrides only the separator: a null QChar keeps the
// current one, while ';' replaces it.
CsvFormat formatWith(QChar separator)
{
    CsvFormat format = CsvFormat::current();
    if (!separator.isNull())
        format.separator = separator;
    return format;
}

} // namespace

// Exports the working transaction table as it stands in memory, with five TdmText column titles.
bool Tdm::ExportTransactionsToFile(const QString &aFilename, QString *error, QChar separator)
{
    const QStringList titles{TdmText(30003), TdmText(30004), TdmText(30005), TdmText(30006), TdmText(30007)};
    return WriteCsvFile(aFilename, TransactionsCsv(tmTransactions(), titles, formatWith(separator)), error);
}

// aDate goes to the summary writer with the category summary table; success and error come from
// WriteCsvFile.
bool Tdm::ExportCategoriesSummaryToFile(const QString &aFilename, const QDate &aDate, QString *error, QChar separator)
{
    const QStringList titles{TdmText(30008), TdmText(30004), TdmText(30010), TdmText(30011), TdmText(30012),
                             TdmText(30006), TdmText(30007), TdmText(30015), TdmText(30016), TdmText(30017)};
    return WriteCsvFile(aFilename, CategoriesSummaryCsv(quCategories(), aDate, titles, formatWith(separator)), error);
}
