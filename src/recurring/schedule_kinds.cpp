/*
 * Maps schedule kind codes to display positions and names, and steps a date to a kind's next
 * occurrence. A position indexes kCodeAtPosition and, after LoadScheduleTypes, the name list in
 * the same order; a code reaches its name through its position.
 */
#include "recurring/schedule_kinds.h"

#include "i18n/translator.h"

#include <algorithm>
#include <array>

namespace {

// Display position -> code. The names have ids 30021.. in the same order.
constexpr std::array<int, ScheduleKindCount> kCodeAtPosition = {
    skRandom,       skDaily,          skWeekly,           skBiWeekly,        skSemiMonthly,
    skEveryThreeWeeks, skEveryFourWeeks, skMonthly,       skEveryFiveWeeks,  skEverySixWeeks,
    skYearly,       skEveryTwoMonths, skEveryThreeMonths, skEveryFourMonths, skEveryHalfYear,
};
constexpr int kFirstNameId = 30021;

QDate addMonthsKeepingMonthEnd(const QDate &d, int months)
{
    // Starting from the first of the month leaves the day free to choose: 31 Jan plus one month
    // gives 28 Feb (29 in a leap year), and 15 Jan gives 15 Feb.
    const QDate firstOfTarget = QDate(d.year(), d.month(), 1).addMonths(months);
    const int lastDay = firstOfTarget.daysInMonth();
    // The last day of a month stays the last day, so 28 Feb steps to 31 Mar, not 28 Mar.
    const int day = d.day() == d.daysInMonth() ? lastDay : std::min(d.day(), lastDay);
    return QDate(firstOfTarget.year(), firstOfTarget.month(), day);
}

// Two occurrences a month, half a month apart: the 1st and the 16th of a 31-day month, the
// 1st and the 15th of February.
QDate addHalfMonth(const QDate &d)
{
    const int daysInMonth = d.daysInMonth();
    const int half = daysInMonth / 2;
    const int day = d.day();
    if (day <= half)
        return d.addDays(half);
    const QDate nextMonth = QDate(d.year(), d.month(), 1).addMonths(1);
    // A day past the middle moves into the next month. The 16th of a 31-day month gives 16 + 15 -
    // 31 = 0, which is raised to the 1st; the 20th gives the 4th.
    return QDate(nextMonth.year(), nextMonth.month(), std::max(1, day + half - daysInMonth));
}

QDate addYear(const QDate &d)
{
    const QDate firstOfTarget(d.year() + 1, d.month(), 1);
    // Only the day is clamped, with no month-end rule: 29 Feb 2024 gives 28 Feb 2025, and 28 Feb
    // 2023 gives 28 Feb 2024.
    return QDate(firstOfTarget.year(), firstOfTarget.month(),
                 std::min(d.day(), firstOfTarget.daysInMonth()));
}

} // namespace

int GetScheduleIdByIndex(int Index)
{
    // Position 0 holds Random too, so this guard changes the result only for positions outside the
    // table.
    if (Index < 1 || Index >= ScheduleKindCount)
        return skRandom;
    return kCodeAtPosition[Index];
}

int GetScheduleIndexById(int id)
{
    const auto it = std::find(kCodeAtPosition.begin(), kCodeAtPosition.end(), id);
    return it == kCodeAtPosition.end() ? -1 : int(it - kCodeAtPosition.begin());
}

QDate GetNextScheduleDate(int ScheduleType, const QDate &date1)
{
    // An invalid start date gives a null date for every kind.
    if (!date1.isValid())
        return {};
    switch (ScheduleType) {
    case skDaily: return date1.addDays(1);
    case skWeekly: return date1.addDays(7);
    case skBiWeekly: return date1.addDays(14);
    case skEveryThreeWeeks: return date1.addDays(21);
    case skEveryFourWeeks: return date1.addDays(28);
    case skEveryFiveWeeks: return date1.addDays(35);
    case skEverySixWeeks: return date1.addDays(42);
    case skMonthly: return addMonthsKeepingMonthEnd(date1, 1);
    case skEveryTwoMonths: return addMonthsKeepingMonthEnd(date1, 2);
    case skEveryThreeMonths: return addMonthsKeepingMonthEnd(date1, 3);
    case skEveryFourMonths: return addMonthsKeepingMonthEnd(date1, 4);
    case skEveryHalfYear: return addMonthsKeepingMonthEnd(date1, 6);
    case skSemiMonthly: return addHalfMonth(date1);
    case skYearly: return addYear(date1);
    case skRandom: return {};
    }
    return {}; // a stored code with no rule behaves like Random
}

QDate GetNextScheduleDate(int ScheduleType, const QDateTime &date1)
{
    return GetNextScheduleDate(ScheduleType, date1.date());
}

void ScheduleKinds::LoadScheduleTypes()
{
    m_names.clear();
    // Name i has id kFirstNameId + i, so the list follows display order, not code order.
    for (int i = 0; i < ScheduleKindCount; ++i)
        m_names.append(TranslatedText(QStringLiteral("TDM"), kFirstNameId + i));
}

QString ScheduleKinds::GetScheduleNameByIndex(int Index) const
{
    if (Index < 0 || Index >= m_names.size())
        return {};
    return m_names.at(Index);
}

QString ScheduleKinds::GetScheduleNameById(int Id) const
{
    const int index = GetScheduleIndexById(Id);
    // A known code gives an empty string while the name list is not loaded, because its index lies
    // past the end of the list.
    if (index < 0)
        return u'#' + QString::number(Id);
    return GetScheduleNameByIndex(index);
}
