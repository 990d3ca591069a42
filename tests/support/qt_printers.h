/*
 * Gives GoogleTest readable failure output for Qt strings, string lists, dates and Money, which
 * are otherwise shown as raw bytes; each overload writes one line of plain text.
 */
#pragma once

#include "model/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable GoogleTest failure messages for Qt values.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(u", ").toStdString() << ']'; }
// An ISO date prints as, for example, 2024-06-15.
inline void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const Money &m, std::ostream *os) { *os << m.toPlainString().toStdString(); }
