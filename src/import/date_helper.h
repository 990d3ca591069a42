#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Recognises statement dates whose field order the file does not state. The orders are tried
// starting with the one in force; the caller learns which order worked.
class TDateHelper
{
public:
    TDateHelper() = delete;

    // True when `s` is a date under one of `dateFormats` (the default orders when null):
    // `aDate` is the day, `aDateFormat` the order that worked. Unchanged otherwise.
    static bool ConvertDate(const QString &s, QDate &aDate, QString &aDateFormat,
                            const QStringList *dateFormats = nullptr);
    // 1-12 for a month name or a fragment of one ("Dec", "JU"); 0 otherwise.
    static int LocateMonth(QStringView s);
    // "m/d/y", "d/m/y", "y/m/d".
    static const QStringList &GetDefaultDateFormats();
    // The locale's date separator, then "/", "-", "." and "'".
    static const QStringList &GetDateSeparators();
    // The order at `i` (below 0 counts as 0; past the end gives the empty text).
    static QString GetDateFormatByIndex(int i, const QStringList *list = nullptr);
};

// The restart rule of the readers that learn the date order while reading (QIF, CSV): a date
// read under another order than the one in force restarts the reading from the first line,
// at most twice; the third change is taken as it comes.
class DateOrderTracker
{
public:
    explicit DateOrderTracker(QString order) : m_order(std::move(order)) {}

    enum class Outcome { Date, Unrecognised, Restart };
    // Unrecognised gives today; Restart leaves `date` unset and the new order in force.
    Outcome Read(const QString &text, QDate &date);
    const QString &Order() const { return m_order; }
    int Changes() const { return m_changes; }

private:
    QString m_order;
    int m_changes = 0;
};
