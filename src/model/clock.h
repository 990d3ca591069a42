#pragma once

#include <QDate>
#include <QDateTime>

// The program's idea of "today". Every date decision goes through here so that the command
// line's --today option (and tests) can fix the day.
QDate Today();
QDateTime Now();
void SetTodayOverride(const QDate &day); // a null date clears the override
