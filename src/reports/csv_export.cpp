/*
 * Builds CSV text from transaction lists and category summaries, and writes it to a file. Each
 * table row becomes one line through joinLine, which quotes each value with PrepareCSVValue and
 * ends the line with CR LF. Amounts and dates go through CsvAmount and CsvDate using the locale of
 * the CsvFormat. WriteCsvFile puts the byte-order mark in front of the UTF-8 text and hands the
 * bytes to WritePrivateFile.
 */
#include "reports/csv_export.h"

#include "store/private_files.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString joinLine(const QStringList &values, QChar separator)
{
    QStringList prepared;
    prepared.reserve(values.size());
    for (const QString &v : values)
        prepared.append(PrepareCSVValue(v, separator));
    return prepared.join(separator) + kLineEnd;
}

// The separator between day, month and year in the locale's short date format ("/" or ".").
QString dateSeparator(const QLocale &locale)
{
    // Takes the first character of the short format that is neither a letter nor a space. For
    // example, "dd.MM.yyyy" gives "."; a format with no such character falls back to "/".
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat)) {
        if (!c.isLetter() && !c.isSpace())
            return QString(c);
    }
    return QStringLiteral("/");
}

} // namespace

CsvFormat CsvFormat::current()
{
    const QLocale locale;
    return {locale, locale.decimalPoint() == u"," ? QChar(u';') : QChar(u',')};
}

QString PrepareCSVValue(const QString &s, QChar separator)
{
    // A comma forces quotes even when the separator is ";", so such a value is quoted in every
    // format. For example, the value a"b is written as "a""b".
    const bool quote = s.contains(separator) || s.contains(u',') || s.contains(u'"') || s.contains(u'\n')
                       || s.contains(u'\r');
    if (!quote)
        return s;
    return u'"' + QString(s).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString CsvAmount(Money m, const QLocale &locale)
{
    if (m.isZero())
        return {};
    // Spreadsheets and Tallowen's own import read a number without groups and with a plain
    // minus, whatever sign the locale draws.
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    const QString magnitude = m.abs().format(plain, 2);
    // The minus is put in front of the formatted magnitude, so -1234.5 with a German locale comes
    // out as -1234,50.
    return m.isNegative() ? u'-' + magnitude : magnitude;
}

QString CsvDate(const QDate &d, const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return d.toString(Qt::ISODate);
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year pattern is widened, so "M/d/yy" becomes "M/d/yyyy". A format that already
    // holds yyyy is left as it is.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return locale.toString(d, format);
}

QString TransactionsCsv(const TransactionTable &table, const QStringList &titles, const CsvFormat &format)
{
    QString text = joinLine(titles, format.separator);
    for (int i = 0; i < table.rowCount(); ++i) {
        const TransactionRow &r = table.row(i);
        text += joinLine({CsvDate(r.tdate, format.locale), r.name, r.notes, CsvAmount(r.inflow, format.locale),
                          CsvAmount(r.outflow, format.locale)},
                         format.separator);
    }
    return text;
}

QString CategoriesSummaryCsv(const CategorySummaryTable &table, const QDate &month, const QStringList &titles,
                             const CsvFormat &format)
{
    // The month column joins year and month with the locale's date separator, so March 2024 in a
    // dd.MM.yyyy locale reads 2024.03.
    const QString yearMonth = format.locale.toString(month, QStringLiteral("yyyy") + dateSeparator(format.locale)
                                                                + QStringLiteral("MM"));
    QString text = joinLine(titles, format.separator);
    for (int i = 0; i < table.rowCount(); ++i) {
        const CategorySummaryRow &r = table.row(i);
        // A row without a type code leaves that cell empty.
        text += joinLine({yearMonth, r.name, r.groupname, r.ctypeid ? QString::number(*r.ctypeid) : QString(),
                          QString::number(r.tcount), CsvAmount(r.inflow, format.locale), CsvAmount(r.outflow, format.locale),
                          CsvAmount(r.inflowYTD, format.locale), CsvAmount(r.outflowYTD, format.locale),
                          CsvAmount(r.YTDNet, format.locale)},
                         format.separator);
    }
    return text;
}

bool WriteCsvFile(const QString &fileName, const QString &text, QString *error)
{
    return WritePrivateFile(fileName, QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8(), error);
}
