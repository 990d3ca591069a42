/*
 * Checks the data module's recurring-schedule paths against a real budget file: adding schedules,
 * loading them into the in-memory list, filtering that list and approving due items into
 * transactions. The fixture pins today to 20 March 2025 so that due dates are fixed, and clears
 * the override after each test. item() builds a 10-unit expense schedule with notes 'gym'.
 */
#include "app/data_module.h"
#include "model/clock.h"
#include "recurring/schedule_approval.h"
#include "support/budget_file.h"
#include "support/test_home.h"

#include <gtest/gtest.h>

namespace {

class TdmRecurring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTodayOverride(QDate(2025, 3, 20));
        file = home.path() + QStringLiteral("/budget.tlwf");
        CreateTestBudgetFile(file);
    }
    // Clearing the override keeps the pinned date from leaking into later tests.
    void TearDown() override { SetTodayOverride({}); }

    TSchedule item(int kind, const QDate &next, bool hold = false)
    {
        TSchedule s;
        s.ScheduleType = kind;
        s.Date = next;
        s.Hold = hold;
        s.TransactionType = ttExpense;
        s.AmountOut = Money::fromWhole(10);
        s.Notes = QStringLiteral("gym");
        return s;
    }

    TestHome home;
    QString file;
};

} // namespace

// Adding through the first module marks the file dirty. A fresh module on the same file loads the
// list and must stay clean, and the held weekly item from 1 March still counts as due.
TEST_F(TdmRecurring, LoadingTheListIsNotAChangeOfTheFile)
{
    {
        auto dm = OpenTestDataModule(file);
        TSchedule s = item(skWeekly, QDate(2025, 3, 1), true);
        EXPECT_GT(dm->AddScheduleToDB(s), 0);
        EXPECT_TRUE(dm->Dirty);
    }
    auto dm = OpenTestDataModule(file);
    dm->LoadrecurringToMemoryTable(0);
    EXPECT_EQ(dm->tmSchedule().rowCount(), 1);
    EXPECT_EQ(dm->getDueScheduleCount(), 1);
    EXPECT_FALSE(dm->Dirty);
}

TEST_F(TdmRecurring, SearchBoxFiltersTheRecurringList)
{
    auto dm = OpenTestDataModule(file);
    TSchedule gym = item(skWeekly, QDate(2025, 4, 1));
    TSchedule rent = item(skMonthly, QDate(2025, 4, 1));
    rent.Notes = QStringLiteral("Rent");
    dm->AddScheduleToDB(gym);
    dm->AddScheduleToDB(rent);
    dm->LoadrecurringToMemoryTable(0);
    // The search text is expected to match 'Rent' despite the surrounding spaces and the different
    // case.
    dm->SetViewFilter(veSchedule, QStringLiteral(" RENT "));
    ASSERT_EQ(dm->tmSchedule().rowCount(), 1);
    EXPECT_EQ(dm->tmSchedule().row(0).atid, rent.Id);
    dm->LoadrecurringToMemoryTable(0); // a reload keeps the search
    EXPECT_EQ(dm->tmSchedule().rowCount(), 1);
    dm->SetViewFilter(veSchedule, QString());
    EXPECT_EQ(dm->tmSchedule().rowCount(), 2);
}

TEST_F(TdmRecurring, ApprovalPassStoresThroughTheLedger)
{
    auto dm = OpenTestDataModule(file);
    TSchedule s = item(skMonthly, QDate(2025, 2, 10));
    dm->AddScheduleToDB(s);
    AutoApprover approver;
    // On 20 March the monthly schedule due 10 February has two occurrences due; both are approved,
    // the returned id is the 10 March transaction, and the schedule moves on to 10 April.
    const int tid = dm->ApproveDueSchedules(approver, 0);
    ASSERT_GT(tid, 0);
    TTransaction t;
    ASSERT_TRUE(dm->GetTransactionData(tid, t));
    EXPECT_EQ(t.Date, QDate(2025, 3, 10));
    EXPECT_EQ(t.AutoId, s.Id);
    EXPECT_EQ(dm->GetSchedule(s.Id)->Date, QDate(2025, 4, 10));
    EXPECT_EQ(dm->GetTransactionCount(QDate(2025, 1, 1), QDate(2025, 12, 31)), 2);
}

TEST_F(TdmRecurring, NothingHappensWithoutAnOpenFile)
{
    auto dm = OpenTestDataModule(file);
    // Once the connection is closed, every call returns 0 and nothing is offered to the approver.
    dm->DBConnectionClose();
    TSchedule s = item(skDaily, QDate(2025, 1, 1));
    EXPECT_EQ(dm->AddScheduleToDB(s), 0);
    AutoApprover approver;
    EXPECT_EQ(dm->ApproveDueSchedules(approver, 0), 0);
    EXPECT_TRUE(approver.offered().empty());
    dm->LoadrecurringToMemoryTable(0);
    EXPECT_EQ(dm->getDueScheduleCount(), 0);
}
