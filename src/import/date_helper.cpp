/*
 * Turns statement date texts into QDate values when the file does not state its field order.
 * ConvertDate drops a time of day, rewrites every known separator to "/", splits the text into
 * fields with splitDateFields, then tries the orders of GetDefaultDateFormats (or the caller's
 * list), starting with the one passed in, until day, month and year form a valid date. A month
 * field that is not a number is looked up among the month names of the system language and
 * English, built once by monthNames. DateOrderTracker::Read wraps ConvertDate and counts how often
 * the order in force changes.
 */
#include "import/date_helper.h"

#include "model/clock.h"

#include <QLocale>

#include <array>

namespace {

struct MonthNames {
    // Short and long names, upper case: the user's language first, then English, which bank
    // files use whatever the user's language is.
    std::vector<std::array<QString, 12>> tables;
};

const MonthNames &monthNames()
{
    // Built on first use, so the system locale at that moment fixes the names for the rest of the
    // run.
    static const MonthNames names = [] {
        MonthNames m;
        QList<QLocale> locales{QLocale::system()};
        if (QLocale::system().language() != QLocale::English)
            locales.append(QLocale(QLocale::English));
        for (const QLocale &l : locales) {
            std::array<QString, 12> shortNames;
            std::array<QString, 12> longNames;
            for (int i = 0; i < 12; ++i) {
                shortNames[i] = l.monthName(i + 1, QLocale::ShortFormat).toUpper();
                longNames[i] = l.monthName(i + 1, QLocale::LongFormat).toUpper();
            }
            // Each locale adds its short table, then its long one; LocateMonth walks the tables in
            // pairs and relies on this order.
            m.tables.push_back(shortNames);
            m.tables.push_back(longNames);
        }
        return m;
    }();
    return names;
}

// Splits at "/" and runs of blanks; "//" gives an empty field; a field in double quotes runs
// to the closing quote.
QList<QStringView> splitDateFields(QStringView s)
{
    QList<QStringView> fields;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i].isSpace())
        ++i;
    while (i < n) {
        qsizetype start = i;
        qsizetype end;
        if (s[i] == u'"') {
            const qsizetype close = s.indexOf(u'"', i + 1);
            start = i + 1;
            // An unclosed quote takes the rest of the text as the field.
            end = close < 0 ? n : close;
            i = close < 0 ? n : close + 1;
        } else {
            while (i < n && s[i] != u'/' && !s[i].isSpace())
                ++i;
            end = i;
        }
        fields.append(s.sliced(start, end - start));
        // A fourth field already rules out a date, so a long text is not split to its end.
        if (fields.size() > 3)
            return fields;
        while (i < n && s[i].isSpace())
            ++i;
        if (i < n && s[i] == u'/') {
            ++i;
            while (i < n && s[i].isSpace())
                ++i;
            if (i == n)
                fields.append(QStringView()); // "12/31/" has an empty third field
        }
    }
    return fields;
}

int wholeNumber(QStringView s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    // A text that is not a number gives 0, so "Dec" goes on to LocateMonth and a non-numeric day
    // fails the day test.
    return ok ? v : 0;
}

} // namespace

const QStringList &TDateHelper::GetDefaultDateFormats()
{
    static const QStringList orders = QStringLiteral("m/d/y,d/m/y,y/m/d").split(u',');
    return orders;
}

const QStringList &TDateHelper::GetDateSeparators()
{
    static const QStringList separators = [] {
        QStringList list;
        const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
        for (QChar c : format) {
            // The first punctuation of the short format, such as "." in "dd.MM.yyyy"; a quote is
            // skipped because Qt formats use it to mark literal text.
            if (!c.isLetterOrNumber() && !c.isSpace() && c != u'\'') {
                list.append(QString(c));
                break;
            }
        }
        for (const char16_t *s : {u"/", u"-", u".", u"'"}) {
            const QString sep = QString::fromUtf16(s);
            if (!list.contains(sep))
                list.append(sep);
        }
        return list;
    }();
    return separators;
}

QString TDateHelper::GetDateFormatByIndex(int i, const QStringList *list)
{
    const QStringList &orders = list ? *list : GetDefaultDateFormats();
    if (i < 0)
        i = 0;
    return i < orders.size() ? orders.at(i) : QString();
}

int TDateHelper::LocateMonth(QStringView s)
{
    // Every name contains the empty text, so without this check it would give January.
    if (s.isEmpty())
        return 0;
    const QString u = s.toString().toUpper();
    const auto &tables = monthNames().tables;
    // Short then long name for each month in turn, in the user's language first.
    for (size_t t = 0; t + 1 < tables.size(); t += 2) {
        for (int m = 0; m < 12; ++m) {
            // A fragment matches the first month whose name contains it: in English "JU" is not in
            // "JANUARY" but is in "JUNE", giving 6 before July is reached.
            if (tables[t][m].contains(u) || tables[t + 1][m].contains(u))
                return m + 1;
        }
    }
    return 0;
}

bool TDateHelper::ConvertDate(const QString &s, QDate &aDate, QString &aDateFormat,
                              const QStringList *dateFormats)
{
    QString text = s;
    // A time of day goes: "12/31/2010 10:30:00", "31 Dec 2010 10:30".
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0) {
        // The blank before the colon starts the time: "31 Dec 2010 10:30" keeps "31 Dec 2010".
        // Without a blank before the colon the text stays whole.
        const qsizetype blank = text.lastIndexOf(u' ', colon);
        if (blank >= 0)
            text.truncate(blank);
    }
    const QStringList &separators = GetDateSeparators();
    // "31.12.2010" becomes "31/12/2010"; a character missing from the separator list stays and
    // ends up inside a field.
    for (QChar &c : text) {
        if (c == u'/' || c.isLetterOrNumber() || c.isSpace())
            continue;
        for (const QString &sep : separators) {
            if (sep.size() == 1 && sep.front() == c) {
                c = u'/';
                break;
            }
        }
    }
    const QList<QStringView> fields = splitDateFields(text);
    if (fields.size() != 3)
        return false;

    const QStringList &orders = dateFormats ? *dateFormats : GetDefaultDateFormats();
    // An order not in the list starts the search at its first entry.
    qsizetype first = 0;
    for (qsizetype i = 0; i < orders.size(); ++i) {
        if (orders.at(i).compare(aDateFormat, Qt::CaseInsensitive) == 0) {
            first = i;
            break;
        }
    }
    for (qsizetype k = 0; k < orders.size(); ++k) {
        // The search wraps around: starting at "d/m/y" in the default list tries d/m/y, y/m/d,
        // then m/d/y.
        const QString &order = orders.at((first + k) % orders.size());
        int dayField = -1, monthField = -1, yearField = -1;
        int field = 0;
        bool atFieldStart = true;
        for (QChar c : order) {
            if (c == u'/') {
                ++field;
                atFieldStart = true;
                continue;
            }
            // Only a field's first character names its role, so "dd/mm/yyyy" reads like "d/m/y".
            if (atFieldStart && field < 3) {
                const QChar role = c.toLower();
                if (role == u'd') dayField = field;
                else if (role == u'm') monthField = field;
                else if (role == u'y') yearField = field;
            }
            atFieldStart = false;
        }
        if (dayField < 0 || monthField < 0 || yearField < 0)
            continue;
        const int day = wholeNumber(fields[dayField]);
        if (day <= 0)
            continue;
        int year = wholeNumber(fields[yearField]);
        // An empty year field, as in "12/31/", would give 0 and so 2000; it is rejected instead.
        if (year < 0 || fields[yearField].isEmpty())
            continue;
        // Two-digit years: "49" gives 2049 and "50" gives 1950; longer years stay as written.
        if (year < 50)
            year += 2000;
        else if (year < 100)
            year += 1900;
        int month = wholeNumber(fields[monthField]);
        if (month == 0)
            month = LocateMonth(fields[monthField]);
        if (month <= 0)
            continue;
        const QDate date(year, month, day);
        // "12/31/2010" under d/m/y gives month 31, which is invalid, so the next order is tried;
        // under m/d/y it is 31 December.
        if (!date.isValid())
            continue;
        aDate = date;
        aDateFormat = order;
        return true;
    }
    return false;
}

DateOrderTracker::Outcome DateOrderTracker::Read(const QString &text, QDate &date)
{
    const QString before = m_order;
    QDate d;
    // ConvertDate writes the order that worked into m_order, so the comparison below sees whether
    // it changed.
    if (!TDateHelper::ConvertDate(text, d, m_order)) {
        date = Today();
        return Outcome::Unrecognised;
    }
    if (m_order.compare(before, Qt::CaseInsensitive) == 0) {
        date = d;
        return Outcome::Date;
    }
    ++m_changes;
    // The first and second changes ask for a restart; the third date read under a new order is
    // returned as it is.
    if (m_changes < 3)
        return Outcome::Restart;
    date = d;
    return Outcome::Date;
}
