#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringList>

// The fifteen recurring kinds. The numbers are the codes stored in `stype` of "schedule";
// lists show the kinds in a display order of their own (see ScheduleKinds).
enum ScheduleKindCode : int {
    skDaily = 0,
    skWeekly = 1,
    skBiWeekly = 2,
    skSemiMonthly = 3,
    skMonthly = 4,
    skYearly = 5,
    skRandom = 6,
    skEveryTwoMonths = 7,
    skEveryThreeMonths = 8,
    skEveryFourMonths = 9,
    skEveryHalfYear = 10,
    skEveryFourWeeks = 11,
    skEveryThreeWeeks = 12,
    skEveryFiveWeeks = 13,
    skEverySixWeeks = 14,
};

constexpr int ScheduleKindCount = 15;

// The code shown at a display position; any position outside 1..14 (0 included) gives Random.
int GetScheduleIdByIndex(int Index);
// The display position of a code; -1 for a code outside 0..14.
int GetScheduleIndexById(int id);

// The occurrence after the one on `date1` (a whole day), or a null date when the kind has none:
// Random, and any code outside 0..14.
QDate GetNextScheduleDate(int ScheduleType, const QDate &date1);
// The time of day is dropped first.
QDate GetNextScheduleDate(int ScheduleType, const QDateTime &date1);

// The translated kind names in display order (`Tdm::ScheduleTypes`).
class ScheduleKinds
{
public:
    // Fills the list from the current language; run again after the language changes.
    void LoadScheduleTypes();
    const QStringList &ScheduleTypes() const { return m_names; }

    // Empty for a position that is negative or not in the list.
    QString GetScheduleNameByIndex(int Index) const;
    // "#" and the code for a code outside 0..14.
    QString GetScheduleNameById(int Id) const;

private:
    QStringList m_names;
};
