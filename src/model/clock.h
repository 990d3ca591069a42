#pragma once

#include <QDate>
#include <QDateTime>

// The program's idea of "today". Every date decision goes through here so that the command
// line's --today option (and tests) can fix the day.
QDate Today();
// The overridden day takes the real time of day, unless the override fixes that too.
QDateTime Now();
// A null date clears the override; a valid time of day makes Now() stand still at that moment.
void SetTodayOverride(const QDate &day, const QTime &timeOfDay = QTime());
