#include "model/clock.h"

namespace {
QDate g_todayOverride;
QTime g_timeOverride;
}

QDate Today()
{
    return g_todayOverride.isValid() ? g_todayOverride : QDate::currentDate();
}

QDateTime Now()
{
    // Turning the system clock into local time reads the time zone every time, and an import
    // asks for the write time of each of its rows; the stamps keep whole seconds only, so the
    // time is worked out once a second.
    if (g_todayOverride.isValid() && g_timeOverride.isValid())
        return QDateTime(g_todayOverride, g_timeOverride);
    static qint64 cachedSecond = -1;
    static QDate cachedOverride;
    static QDateTime cached;
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != cachedSecond || cachedOverride != g_todayOverride) {
        cached = g_todayOverride.isValid() ? QDateTime(g_todayOverride, QTime::currentTime())
                                           : QDateTime::currentDateTime();
        cachedSecond = second;
        cachedOverride = g_todayOverride;
    }
    return cached;
}

void SetTodayOverride(const QDate &day, const QTime &timeOfDay)
{
    g_todayOverride = day;
    g_timeOverride = timeOfDay;
}
