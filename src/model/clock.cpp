#include "model/clock.h"

namespace {
QDate g_todayOverride;
}

QDate Today()
{
    return g_todayOverride.isValid() ? g_todayOverride : QDate::currentDate();
}

QDateTime Now()
{
    if (!g_todayOverride.isValid())
        return QDateTime::currentDateTime();
    return QDateTime(g_todayOverride, QTime::currentTime());
}

void SetTodayOverride(const QDate &day)
{
    g_todayOverride = day;
}
