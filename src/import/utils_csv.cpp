/*
 * Reads delimited text into a table and turns its rows into parsed transactions. splitRecords
 * fills a CsvRows, which keeps every field's text in one buffer, with an end offset per field and
 * a first-field index per row. ParseCsvText decides whether the first row is a header and names
 * the columns. OpenCSVFile reads, decodes and picks the separator. ReadCSVTable walks the rows by
 * a TCSVConfig's column choices, and ReadCSVStatement and ImportCSVFile check the file and fetch
 * that config first.
 */
#include "import/utils_csv.h"

#include "import/csv_recogniser.h"
#include "import/date_helper.h"
#include "import/parser_helper.h"
#include "import/statement_text.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <cstdlib>

namespace {

// Splits the text into rows of fields; a record of one empty field is a blank line and no row.
// Runs of ordinary characters are copied as a whole, not character by character.
CsvRows splitRecords(QStringView text, QChar separator)
{
    CsvRows rows;
    // The fields' texts are never longer than the file's.
    rows.reserveText(text.size());
    bool quoted = false;     // inside a quoted part
    bool anyText = false;    // the record has something besides separators
    const qsizetype n = text.size();
    const char16_t *d = text.utf16();
    const char16_t sep = separator.unicode();
    // Closes the open field and keeps the record only if it has visible text or more than one
    // field. A line of spaces is dropped, while ",," stays as a row of three empty fields.
    const auto endRecord = [&] {
        rows.endField();
        if (anyText || rows.openRowFieldCount() > 1)
            rows.endRow();
        else
            rows.dropRow();
        anyText = false;
    };
    qsizetype i = 0;
    while (i < n) {
        // Inside quotes, separators and LF are plain text; only '"' and CR are handled specially.
        if (quoted) {
            qsizetype j = i;
            while (j < n && d[j] != u'"' && d[j] != u'\r')
                ++j;
            rows.appendText(QStringView(d + i, j - i));
            // An unclosed quote at the end keeps what was read as the field's text.
            if (j == n)
                break;
            if (d[j] == u'"') {
                // A doubled quote is one literal quote. A single one ends the quoted part, and
                // text before the next separator joins the same field, so "a"b reads as ab.
                if (j + 1 < n && d[j + 1] == u'"') {
                    rows.appendText(u"\"");
                    i = j + 2;
                } else {
                    quoted = false;
                    i = j + 1;
                }
            } else {
                // CR LF inside a field is one line break.
                if (!(j + 1 < n && d[j + 1] == u'\n'))
                    rows.appendText(u"\r");
                // The LF after a CR is copied by the next scan, so CR LF becomes LF and a lone CR
                // stays.
                i = j + 1;
            }
            continue;
        }
        qsizetype j = i;
        while (j < n && d[j] != sep && d[j] != u'\n' && d[j] != u'\r' && d[j] != u'"') {
            if (!anyText && !QChar(d[j]).isSpace())
                anyText = true;
            ++j;
        }
        rows.appendText(QStringView(d + i, j - i));
        if (j == n)
            break;
        const char16_t c = d[j];
        i = j + 1;
        if (c == u'"') {
            // A quote opens a quoted part only when the field so far is blank, and any leading
            // spaces are discarded. A quote after other text, as in 5" disk, stays a literal
            // character.
            if (rows.openField().trimmed().isEmpty()) {
                rows.clearOpenField();
                quoted = true;
                anyText = true;
            } else {
                rows.appendText(u"\"");
                anyText = true;
            }
        } else if (c == sep) {
            rows.endField();
        } else {
            // CR LF ends one record, not two; a lone CR or LF also ends a record.
            if (c == u'\r' && i < n && d[i] == u'\n')
                ++i;
            endRecord();
        }
    }
    // Text after the last line break still makes a row; a file ending in a break has nothing open
    // and adds none.
    if (anyText || rows.openRowFieldCount() > 0 || !rows.openField().isEmpty())
        endRecord();
    // Frees the spare room reserved for the whole text.
    rows.squeeze();
    return rows;
}

// The first row can name the columns only when it has a non-blank cell and no two cells match
// after trimming and ignoring case. Blank cells are allowed and later get FieldN names.
bool usableAsNames(const QStringList &names)
{
    QSet<QString> seen;
    bool anyName = false;
    for (const QString &name : names) {
        const QString key = name.trimmed().toUpper();
        if (key.isEmpty())
            continue;
        anyName = true;
        if (seen.contains(key))
            return false;
        seen.insert(key);
    }
    return anyName;
}

QString fieldName(int i)
{
    // Names count from 1, so column index 0 is Field1.
    return QStringLiteral("Field%1").arg(i + 1);
}

QStringView cell(const CsvRows::Row &row, int column)
{
    // Cells past a short row's end, or at a negative column, read as empty.
    return column >= 0 && column < row.size() ? row.at(column).trimmed() : QStringView();
}

} // namespace

CsvRows::Row CsvRows::operator[](size_t i) const
{
    const size_t first = m_rowFirstField[i];
    // A row's fields run up to the next row's first field; for the last row, the bound is where
    // the open row begins.
    const size_t next = i + 1 < m_rowFirstField.size() ? m_rowFirstField[i + 1] : m_openRowFirstField;
    return Row(*this, first, static_cast<qsizetype>(next - first));
}

QStringList CsvRows::Row::toStringList() const
{
    QStringList list;
    list.reserve(m_count);
    for (qsizetype i = 0; i < m_count; ++i)
        list.append(at(i).toString());
    return list;
}

QString CsvRows::Row::join(QChar separator) const
{
    QString text;
    for (qsizetype i = 0; i < m_count; ++i) {
        if (i > 0)
            text += separator;
        text += at(i);
    }
    return text;
}

void CsvRows::endField()
{
    // The field ends where the buffer ends now, and the next field starts there.
    m_fieldEnd.push_back(m_text.size());
    m_openFieldStart = m_text.size();
}

void CsvRows::endRow()
{
    m_rowFirstField.push_back(m_openRowFirstField);
    // The new open row begins after every field ended so far.
    m_openRowFirstField = m_fieldEnd.size();
}

void CsvRows::dropRow()
{
    m_fieldEnd.resize(m_openRowFirstField);
    // Cuts the buffer back to the end of the previous row's last field, or to empty when no field
    // precedes the open row.
    m_openFieldStart = m_openRowFirstField == 0 ? 0 : m_fieldEnd.back();
    m_text.truncate(m_openFieldStart);
}

void CsvRows::removeFirstRow()
{
    // Only the row index is erased: the header's text stays in the buffer, but no row reaches it.
    if (!m_rowFirstField.empty())
        m_rowFirstField.erase(m_rowFirstField.begin());
}

void CsvRows::squeeze()
{
    m_text.squeeze();
    m_fieldEnd.shrink_to_fit();
    m_rowFirstField.shrink_to_fit();
}

CsvTable ParseCsvText(QStringView text, QChar separator)
{
    CsvTable table;
    CsvRows records = splitRecords(text, separator);
    if (records.empty())
        return table;
    // The widest row sets how many FieldN names are made when there is no header; a header row's
    // length is kept as is.
    qsizetype width = 0;
    for (size_t r = 0; r < records.size(); ++r)
        width = std::max(width, records[r].size());
    table.Separator = separator;
    const QStringList first = records[0].toStringList();
    // The first row is a header only if its cells work as names and LooksLikeDataRow does not take
    // it for data.
    if (usableAsNames(first) && !LooksLikeDataRow(first)) {
        table.Columns = first;
        for (qsizetype i = 0; i < table.Columns.size(); ++i) {
            table.Columns[i] = table.Columns[i].trimmed();
            if (table.Columns[i].isEmpty())
                table.Columns[i] = fieldName(static_cast<int>(i));
        }
        records.removeFirstRow();
    } else {
        for (qsizetype i = 0; i < width; ++i)
            table.Columns.append(fieldName(static_cast<int>(i)));
    }
    table.Rows = std::move(records);
    return table;
}

std::unique_ptr<CsvTable> OpenCSVFile(const QString &aFileName, QChar separator, QString *error)
{
    QString text;
    if (!ReadStatementFile(aFileName, StatementKind::Plain, text)) {
        if (error)
            *error = QStringLiteral("Cannot read %1").arg(aFileName);
        return nullptr;
    }
    // A separator passed in is used as given; otherwise it is detected from the text, and failing
    // that it is the locale's list separator.
    if (separator.isNull())
        separator = DetectCsvSeparator(text);
    if (separator.isNull())
        separator = LocaleListSeparator();
    return std::make_unique<CsvTable>(ParseCsvText(text, separator));
}

QChar LocaleListSeparator()
{
    // Where the decimal mark is a comma, fields are split at ';', so amounts like 1,50 stay whole.
    return QLocale::system().decimalPoint() == u"," ? QChar(u';') : QChar(u',');
}

QChar GetFieldSeparator(const QString &entry)
{
    // "[Tab]" names the tab; any other entry uses only its first character, so ";;" means ';'.
    if (entry == u"[Tab]")
        return QChar(u'\t');
    if (entry.isEmpty())
        return LocaleListSeparator();
    return entry.front();
}

// Patterns are tried in list order, each against the columns from left to right, so pattern order
// outranks column order: columns Date, Amount with patterns AMOUNT, DATE give 1.
int PossibleMatches(const QStringList &columns, const QStringList &patterns)
{
    for (const QString &pattern : patterns) {
        const QString p = pattern.toUpper();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns.at(i).toUpper().contains(p))
                return static_cast<int>(i);
        }
    }
    return -1;
}

void PreselectCSVColumns(TCSVConfig &config)
{
    CsvColumnRecogniser::BuiltIn().Recognise(config);
}

int ReadCSVTable(const TCSVConfig &config, const QString &aFileName, const QString &aDateFormat,
                 const TImportCallbacks &callbacks)
{
    int delivered = 0;
    callbacks.load(0, 0);
    // The closing load(2, count) runs from the destructor, so it is sent on every return, the
    // early one without a dataset included. Because it holds `delivered` by reference, it reports
    // the final count.
    struct EndReport {
        const TImportCallbacks &cb;
        const int &count;
        ~EndReport() { cb.load(2, count); }
    } endReport{callbacks, delivered};
    if (!config.CSVDataset)
        return 0;
    const CsvTable &table = *config.CSVDataset;
    const int columns = static_cast<int>(table.Columns.size());
    const auto isColumn = [columns](int field) { return field >= 0 && field < columns; };

    // A configured date order takes precedence over the caller's format.
    DateOrderTracker dates(config.DateOrder.isEmpty() ? aDateFormat : config.DateOrder);
    const CsvColumnRecogniser &words = CsvColumnRecogniser::BuiltIn();
    // A type column counts only with a single amount column; with two, the columns themselves give
    // the direction.
    const bool typeColumn = !config.TwoAmountFields && isColumn(config.TypeField);
    auto account = TParsedAccount::Create(aFileName);
    // Statements list many rows of one day in a row: a date text like the last row's is not
    // read again. Reading it again would give the same day in the same order.
    QString lastDateText;
    QDate lastDate;
    bool lastUnreadable = false;
    bool haveLastDate = false;
    size_t i = 0;
    while (i < table.Rows.size() && callbacks.load(1, delivered)) {
        const CsvRows::Row row = table.Rows[i];
        auto t = std::make_unique<TParsedTransaction>(account);
        if (isColumn(config.DateField)) {
            const QStringView dateText = cell(row, config.DateField);
            // Only a date text unlike the last one goes to the tracker.
            if (!haveLastDate || dateText != lastDateText) {
                const DateOrderTracker::Outcome outcome = dates.Read(ExpandCompactDate(dateText.toString()), lastDate);
                // On Restart, everything delivered is withdrawn with callbacks.reset(), the count
                // returns to 0, and reading starts again at the first row. haveLastDate is cleared
                // so that row's date is read anew.
                if (outcome == DateOrderTracker::Outcome::Restart) {
                    t.reset();
                    delivered = 0;
                    haveLastDate = false;
                    // The rows read again belong to a fresh account, as on the first pass.
                    account = TParsedAccount::Create(aFileName);
                    callbacks.reset();
                    i = 0;
                    continue;
                }
                // resize(0) followed by append reuses the string's storage instead of allocating
                // for each new date text.
                lastDateText.resize(0);
                lastDateText.append(dateText);
                lastUnreadable = outcome == DateOrderTracker::Outcome::Unrecognised;
                haveLastDate = true;
            }
            // A row whose date text repeats the last one reuses its date and unreadable flag.
            t->SetDate(LocalMidnight(lastDate));
            t->DateUnreadable = lastUnreadable;
        }
        const QStringView inText = isColumn(config.AmountInField) ? cell(row, config.AmountInField) : QStringView();
        const QStringView outText = config.TwoAmountFields && isColumn(config.AmountOutField)
            ? cell(row, config.AmountOutField) : QStringView();
        // An empty cell is zero. A non-empty cell that cannot be read gives no value and marks the
        // amount unreadable, which leaves d at zero, so the row becomes an outflow of zero.
        const auto in = inText.isEmpty() ? std::optional<Money>(Money()) : ReadStatementAmount(inText, config.DecimalMark);
        const auto out = outText.isEmpty() ? std::optional<Money>(Money()) : ReadStatementAmount(outText, config.DecimalMark);
        Money d;
        if (!in || !out) {
            t->AmountUnreadable = true;
        } else if (config.TwoAmountFields) {
            // Some banks write debits as negative numbers in the debit column: the column
            // already says which way the money went.
            d = in->abs() - out->abs();
        } else if (const int side = typeColumn ? words.SideOfWord(cell(row, config.TypeField)) : 0) {
            // A nonzero side from the type word overrides the amount's sign: 12 and -12 both
            // become -12 for a negative side and 12 for a positive one. An unknown word gives 0
            // and falls to the sign rule below.
            d = side < 0 ? -in->abs() : in->abs();
        } else {
            // With ChargesPositive set, the sign is flipped, so a cell of 25 becomes an outflow of
            // 25 and -25 an inflow.
            d = config.ChargesPositive ? -*in : *in;
        }
        // Zero counts as an outflow of zero; AmountOut holds the size of a negative d.
        if (d > Money()) {
            t->AmountIn = d;
            t->TransactionType = 2;
        } else {
            t->AmountOut = -d;
            t->TransactionType = 1;
        }
        // Unset description, check or reference columns read as empty through cell's bounds check;
        // only RawCategory is left untouched when its column is absent.
        t->Payee = cell(row, config.Description1Field).toString();
        t->Memo = cell(row, config.Description2Field).toString();
        t->CheckNum = cell(row, config.CheckNumField).toString();
        t->Reference = cell(row, config.ReferenceField).toString();
        if (isColumn(config.CategoryField))
            t->RawCategory = cell(row, config.CategoryField).toString();
        // The raw row, joined with the file's separator, is kept only when the date or amount
        // could not be read.
        if (t->AmountUnreadable || t->DateUnreadable)
            t->UnreadableText = row.join(table.Separator);
        t->Touch();
        // Row numbers count delivered rows from 1 and start at 1 again after a Restart.
        t->Row = ++delivered;
        callbacks.view(std::move(t));
        ++i;
    }
    return delivered;
}

int ReadCSVStatement(const QString &aFileName, const QString &aDateFormat,
                     const TImportCallbacks &callbacks, ICSVConfigProvider &mapping)
{
    TCSVConfig config = mapping.GetCSVConfig(aFileName);
    // An incomplete mapping, or one without a loaded table, reads nothing, and no load callbacks
    // are sent.
    if (!config.complete || !config.CSVDataset)
        return 0;
    return ReadCSVTable(config, aFileName, aDateFormat, callbacks);
}

int ImportCSVFile(const QString &aFileName, const QString &kind, int dateOrderIndex,
                  const TImportCallbacks &callbacks, ICSVConfigProvider &mapping)
{
    // Other kinds and missing files give 0 without asking the mapping provider.
    if (kind != u"CSV" || !QFileInfo::exists(aFileName))
        return 0;
    return ReadCSVStatement(aFileName, TDateHelper::GetDateFormatByIndex(dateOrderIndex),
                            callbacks, mapping);
}
