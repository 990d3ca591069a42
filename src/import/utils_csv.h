#pragma once

#include "import/parsed_transaction.h"

#include <QStringList>

#include <memory>
#include <vector>

// The data rows of a CsvTable. The fields' texts lie one after another in one buffer, so a
// statement of 100,000 lines is held in a few blocks instead of a string for every field.
class CsvRows
{
public:
    // One row: views of its fields, valid while the rows live.
    class Row
    {
    public:
        qsizetype size() const { return m_count; }
        // Field `i` (0 <= i < size()).
        QStringView at(qsizetype i) const { return m_rows->field(m_first + static_cast<size_t>(i)); }
        QStringList toStringList() const;
        QString join(QChar separator) const;

    private:
        friend class CsvRows;
        Row(const CsvRows &rows, size_t first, qsizetype count) : m_rows(&rows), m_first(first), m_count(count) {}
        const CsvRows *m_rows;
        size_t m_first;
        qsizetype m_count;
    };

    size_t size() const { return m_rowFirstField.size(); }
    bool empty() const { return m_rowFirstField.empty(); }
    Row operator[](size_t i) const;
    Row at(size_t i) const { return (*this)[i]; }

    // Building, one row at a time: the text of the field being written is appended piece by
    // piece; endField closes it; endRow keeps the row's fields, dropRow forgets them.
    void reserveText(qsizetype size) { m_text.reserve(size); }
    void appendText(QStringView text) { m_text.append(text); }
    QStringView openField() const { return QStringView(m_text).sliced(m_openFieldStart); }
    void clearOpenField() { m_text.truncate(m_openFieldStart); }
    void endField();
    qsizetype openRowFieldCount() const { return static_cast<qsizetype>(m_fieldEnd.size() - m_openRowFirstField); }
    void endRow();
    void dropRow();
    void removeFirstRow();
    // Gives back the room reserved while building.
    void squeeze();

private:
    QStringView field(size_t i) const
    {
        const qsizetype start = i == 0 ? 0 : m_fieldEnd[i - 1];
        return QStringView(m_text).sliced(start, m_fieldEnd[i] - start);
    }

    QString m_text;
    std::vector<qsizetype> m_fieldEnd;      // where each field's text ends in m_text
    std::vector<size_t> m_rowFirstField;    // each row's first field
    size_t m_openRowFirstField = 0;
    qsizetype m_openFieldStart = 0;
};

// A statement file opened as a table: column names from the first line and the data rows.
struct CsvTable {
    QStringList Columns;
    CsvRows Rows;
    QChar Separator; // the field separator the table was split at
};

// Splits CSV text: fields at `separator`, double-quoted fields that may hold separators,
// doubled quotes and line breaks. The first line names the columns; when it cannot (a name
// twice, no name at all, or a line that reads as data: a date, or no letter) the columns are
// "Field1", "Field2", … and the first line is data. Lines without any text are not rows.
CsvTable ParseCsvText(QStringView text, QChar separator);
// Null when the file cannot be read; `error` then says why. A null `separator` is the one the
// file's first lines show (DetectCsvSeparator), else the locale's list separator.
std::unique_ptr<CsvTable> OpenCSVFile(const QString &aFileName, QChar separator,
                                      QString *error = nullptr);

// ";" where the decimal mark is "," and "," otherwise.
QChar LocaleListSeparator();
// "[Tab]" is the tab, an empty entry the locale's list separator, anything else its first
// character.
QChar GetFieldSeparator(const QString &entry);

// Index of the first column whose name contains the first pattern that any column contains
// (both compared in upper case); -1 when none does.
int PossibleMatches(const QStringList &columns, const QStringList &patterns);

// Which column holds what; -1 = not used.
struct TCSVConfig {
    bool complete = false;
    int DateField = -1;
    int AccountField = -1;      // kept, not read
    int CheckNumField = -1;
    bool TwoAmountFields = false;
    int AmountInField = -1;     // the amount, or the credit when TwoAmountFields
    int AmountOutField = -1;    // the debit when TwoAmountFields
    int Description1Field = -1; // becomes the payee
    int Description2Field = -1; // becomes the memo
    int ReferenceField = -1;
    int CategoryField = -1;
    // A column of debit/credit words that says which way the single amount went.
    int TypeField = -1;
    // Card exports: a positive single amount is a charge (money out), a negative one a payment.
    bool ChargesPositive = false;
    // The decimal mark of the amounts, '.' or ','; null lets each value decide.
    QChar DecimalMark;
    // The date order the dates show ("d/m/y"); empty leaves it to the reader's caller.
    QString DateOrder;
    std::shared_ptr<CsvTable> CSVDataset;
};

// The mapping the table suggests, by its column names and values (CsvColumnRecogniser): what
// the mapping dialog shows first and the command line uses without --csv-map.
void PreselectCSVColumns(TCSVConfig &config);

// Asks for the mapping of a CSV file: the mapping dialog, or the command line's options.
class ICSVConfigProvider
{
public:
    virtual ~ICSVConfigProvider() = default;
    // The answer carries the opened table; `complete` false means the user cancelled.
    virtual TCSVConfig GetCSVConfig(const QString &aFileName) = 0;
};

// Reads the rows of a mapped table. A row whose amount or date cannot be read gives 0 or today,
// is marked `AmountUnreadable` or `DateUnreadable` and keeps its line in `UnreadableText`. The
// mapping's date order, when it has one, is the one reading starts with instead of
// `aDateFormat`. Answers the number delivered.
int ReadCSVTable(const TCSVConfig &config, const QString &aFileName, const QString &aDateFormat,
                 const TImportCallbacks &callbacks);
// Asks `mapping` for the columns, then reads; nothing when the mapping is cancelled.
int ReadCSVStatement(const QString &aFileName, const QString &aDateFormat,
                     const TImportCallbacks &callbacks, ICSVConfigProvider &mapping);
// The import window's entry: nothing unless the file exists and `kind` is "CSV".
// `dateOrderIndex` 0 = month first, 1 = day first.
int ImportCSVFile(const QString &aFileName, const QString &kind, int dateOrderIndex,
                  const TImportCallbacks &callbacks, ICSVConfigProvider &mapping);
