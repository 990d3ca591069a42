#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates as the interface writes them. The order and separators follow the user's regional
// settings (the system locale); month and day names follow the interface language, so a German
// interface on an English system shows "13 Dez. 2026" and its calendar "Dezember".

// The locale of the interface language, for month and day names.
QLocale InterfaceLocale();

// `date` in the pattern of the system's short date format, with names in the interface language.
QString ShortDateText(const QDate &date);

// The short date as above, a space, and the system's short time.
QString ShortDateTimeText(const QDateTime &moment);

// `date` in `pattern` (QLocale's date pattern letters), with names in the interface language.
QString DateText(const QDate &date, const QString &pattern);
