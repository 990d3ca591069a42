#pragma once

#include "ledger/period_queries.h"
#include "ledger/transaction_row.h"

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

// The delimited text files "Export to CSV..." writes: UTF-8 with a byte-order mark (so that
// spreadsheet programs read accents right), CR LF line ends, a title line, then one line per
// row of the list as it is shown (filtered and sorted).
struct CsvFormat {
    QLocale locale;        // amounts, dates and the month column follow it
    QChar separator = u','; // the list separator in use
    // The user's numbers and dates with the list separator that goes with the decimal mark:
    // ";" where it is ",", else ",".
    static CsvFormat current();
};

// A value as written: enclosed in double quotes, with its quotes doubled, when it holds the
// separator, a comma, a double quote or a line break; otherwise unchanged.
QString PrepareCSVValue(const QString &s, QChar separator);

// An amount with two decimals and the locale's decimal mark, without group separators; zero is
// an empty cell.
QString CsvAmount(Money m, const QLocale &locale);
// A day in the locale's short date format, always with a four-digit year (a two-digit year
// cannot be read back unambiguously). The C locale writes ISO dates.
QString CsvDate(const QDate &d, const QLocale &locale);

// The whole file text (without the byte-order mark). `titles` are the column titles.
QString TransactionsCsv(const TransactionTable &table, const QStringList &titles, const CsvFormat &format);
QString CategoriesSummaryCsv(const CategorySummaryTable &table, const QDate &month, const QStringList &titles,
                             const CsvFormat &format);

// Writes `text` as UTF-8 with a byte-order mark, replacing the file only once all is written.
// False with `error` set when the file cannot be written.
bool WriteCsvFile(const QString &fileName, const QString &text, QString *error);
