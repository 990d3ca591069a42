/*
 * Checks the schedule-kind helpers: GetNextScheduleDate for each kind, including month ends, leap
 * days and invalid input, the mapping between kind codes and display positions, and the
 * ScheduleKinds name list, both on its own and as loaded by the data module. The date cases form
 * one table run through a parameterized test, with PrintTo and CaseName giving each case a
 * readable name.
 */
#include "app/data_module.h"
#include "recurring/schedule_kinds.h"
#include "support/case_names.h"
#include "support/test_home.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: a kind code, which may be out of range, a start date and the date expected
// after it.
struct NextDateCase {
    const char *name;
    int kind;
    QDate from;
    QDate expected; // null: no next date
};

QDate D(int y, int m, int d) { return QDate(y, m, d); }

// Semi-monthly steps depend on the month: 1 Jan goes to 16 Jan and 16 Jan to 1 Feb, but 1 Feb goes
// to 15 Feb in a 28-day February. Monthly kinds keep a month end at the month end (28 Feb to 31
// Mar) and clamp a missing day to the last (31 Jan to 28 Feb). Yearly keeps 28 Feb as 28 Feb even
// before a leap year. Random, unknown codes and a null start all give a null date.
const NextDateCase kNextDateCases[] = {
    {"daily across the year end", skDaily, D(2024, 12, 31), D(2025, 1, 1)},
    {"weekly across a month end", skWeekly, D(2025, 1, 29), D(2025, 2, 5)},
    {"bi-weekly", skBiWeekly, D(2025, 12, 25), D(2026, 1, 8)},
    {"three weeks", skEveryThreeWeeks, D(2025, 2, 20), D(2025, 3, 13)},
    {"four weeks", skEveryFourWeeks, D(2024, 2, 1), D(2024, 2, 29)},
    {"five weeks", skEveryFiveWeeks, D(2025, 1, 1), D(2025, 2, 5)},
    {"six weeks", skEverySixWeeks, D(2025, 1, 1), D(2025, 2, 12)},

    {"half-month 1 Jan", skSemiMonthly, D(2025, 1, 1), D(2025, 1, 16)},
    {"half-month 16 Jan", skSemiMonthly, D(2025, 1, 16), D(2025, 2, 1)},
    {"half-month 1 Feb, 28 days", skSemiMonthly, D(2025, 2, 1), D(2025, 2, 15)},
    {"half-month 15 Feb", skSemiMonthly, D(2025, 2, 15), D(2025, 3, 1)},
    {"half-month 15 Jan", skSemiMonthly, D(2025, 1, 15), D(2025, 1, 30)},
    {"half-month 30 Jan", skSemiMonthly, D(2025, 1, 30), D(2025, 2, 14)},
    {"half-month 31 Jan", skSemiMonthly, D(2025, 1, 31), D(2025, 2, 15)},
    {"half-month 10 Apr", skSemiMonthly, D(2025, 4, 10), D(2025, 4, 25)},
    {"half-month 25 Apr", skSemiMonthly, D(2025, 4, 25), D(2025, 5, 10)},
    {"half-month 29 Feb leap", skSemiMonthly, D(2024, 2, 29), D(2024, 3, 14)},
    {"half-month 16 Dec into next year", skSemiMonthly, D(2025, 12, 16), D(2026, 1, 1)},

    {"monthly mid-month", skMonthly, D(2025, 1, 15), D(2025, 2, 15)},
    {"monthly 31 Jan", skMonthly, D(2025, 1, 31), D(2025, 2, 28)},
    {"monthly month end stays month end", skMonthly, D(2025, 2, 28), D(2025, 3, 31)},
    {"monthly 30 Apr", skMonthly, D(2025, 4, 30), D(2025, 5, 31)},
    {"monthly 30 Jan", skMonthly, D(2025, 1, 30), D(2025, 2, 28)},
    {"monthly 30 Mar is not a month end", skMonthly, D(2025, 3, 30), D(2025, 4, 30)},
    {"monthly across the year end", skMonthly, D(2024, 12, 31), D(2025, 1, 31)},
    {"half-year from 31 Aug", skEveryHalfYear, D(2024, 8, 31), D(2025, 2, 28)},
    {"three months from 29 Nov", skEveryThreeMonths, D(2024, 11, 29), D(2025, 2, 28)},
    {"three months from 30 Nov", skEveryThreeMonths, D(2024, 11, 30), D(2025, 2, 28)},
    {"three months from 28 Feb", skEveryThreeMonths, D(2025, 2, 28), D(2025, 5, 31)},
    {"two months", skEveryTwoMonths, D(2025, 11, 15), D(2026, 1, 15)},
    {"four months", skEveryFourMonths, D(2025, 10, 31), D(2026, 2, 28)},

    {"yearly from 29 Feb", skYearly, D(2024, 2, 29), D(2025, 2, 28)},
    {"yearly from 28 Feb", skYearly, D(2025, 2, 28), D(2026, 2, 28)},
    {"yearly 28 Feb before a leap year keeps the day", skYearly, D(2023, 2, 28), D(2024, 2, 28)},

    {"random has no next date", skRandom, D(2025, 1, 1), QDate()},
    {"unknown code 15", 15, D(2025, 1, 1), QDate()},
    {"negative code", -1, D(2025, 1, 1), QDate()},
    {"no date in, none out", skDaily, QDate(), QDate()},
};

// Prints only the case name, so failure messages show it instead of the struct's raw bytes.
void PrintTo(const NextDateCase &c, std::ostream *os) { *os << c.name; }

} // namespace

class NextDate : public ::testing::TestWithParam<NextDateCase>
{
};

TEST_P(NextDate, FollowsTheKind)
{
    const NextDateCase &c = GetParam();
    EXPECT_EQ(GetNextScheduleDate(c.kind, c.from), c.expected);
}

// CaseName() is passed as the name generator for the instantiated tests.
INSTANTIATE_TEST_SUITE_P(ScheduleKinds, NextDate, ::testing::ValuesIn(kNextDateCases), CaseName());

TEST(ScheduleKinds, NextDateDropsTheTimeOfDay)
{
    const QDateTime afternoon(QDate(2025, 5, 10), QTime(14, 30));
    // The overload taking a date and time uses only the date: 14:30 on 10 May gives 11 May with no
    // time.
    EXPECT_EQ(GetNextScheduleDate(skDaily, afternoon), QDate(2025, 5, 11));
}

TEST(ScheduleKinds, CodesAndDisplayPositions)
{
    // Every position maps to a distinct code and back.
    for (int index = 0; index < ScheduleKindCount; ++index)
        EXPECT_EQ(GetScheduleIndexById(GetScheduleIdByIndex(index)), index) << index;

    // Positions outside the list, above or below, fall back to the random kind, which also sits at
    // position 0; an unknown code has no position and gives -1.
    EXPECT_EQ(GetScheduleIdByIndex(0), skRandom);
    EXPECT_EQ(GetScheduleIdByIndex(15), skRandom);
    EXPECT_EQ(GetScheduleIdByIndex(-3), skRandom);
    EXPECT_EQ(GetScheduleIdByIndex(5), skEveryThreeWeeks);
    EXPECT_EQ(GetScheduleIndexById(skRandom), 0);
    EXPECT_EQ(GetScheduleIndexById(skYearly), 10);
    EXPECT_EQ(GetScheduleIndexById(15), -1);
}

TEST(ScheduleKinds, NamesInDisplayOrder)
{
    ScheduleKinds kinds;
    // Before LoadScheduleTypes no names exist, so a lookup by code returns an empty string.
    EXPECT_EQ(kinds.GetScheduleNameById(skDaily), QString()); // not loaded yet
    kinds.LoadScheduleTypes();
    kinds.LoadScheduleTypes(); // reloading replaces, never appends

    // Names follow the display order, from Random first through Monthly at 7 to Every half-year
    // last; a position out of range gives an empty string, and a code with no name gives "#"
    // followed by the number.
    ASSERT_EQ(kinds.ScheduleTypes().size(), ScheduleKindCount);
    EXPECT_EQ(kinds.ScheduleTypes().first(), QStringLiteral("Random"));
    EXPECT_EQ(kinds.ScheduleTypes().last(), QStringLiteral("Every half-year"));
    EXPECT_EQ(kinds.GetScheduleNameByIndex(7), QStringLiteral("Monthly"));
    EXPECT_EQ(kinds.GetScheduleNameByIndex(-1), QString());
    EXPECT_EQ(kinds.GetScheduleNameByIndex(15), QString());
    EXPECT_EQ(kinds.GetScheduleNameById(skEveryFourWeeks), QStringLiteral("Every four weeks"));
    EXPECT_EQ(kinds.GetScheduleNameById(skSemiMonthly), QStringLiteral("Semi-Monthly"));
    EXPECT_EQ(kinds.GetScheduleNameById(21), QStringLiteral("#21"));
}

TEST(ScheduleKinds, LoadedWhenTheBudgetFileIsLoaded)
{
    TestHome home;
    Tdm dm({});
    // Creating the data module is expected to load the schedule names itself, with no separate
    // call.
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    EXPECT_EQ(dm.ScheduleTypes().size(), ScheduleKindCount);
    EXPECT_EQ(dm.GetScheduleNameById(skWeekly), QStringLiteral("Weekly"));
}
