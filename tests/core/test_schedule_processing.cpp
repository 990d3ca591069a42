/*
 * Checks how due occurrences of recurring items are worked out and stored. ProcessScheduleItem
 * lists dates from an item's next date through a given today, and IsScheduleDue marks held items
 * that have come due. The processor's approval pass, direct processing and save-and-process paths
 * then store transactions and move the next date. The fixture supplies the store, the processor
 * and helpers such as addSchedule and nextDateOf, and TodayIs pins the clock for anything that
 * reads Today(). Many tests run a second pass with an approver that approves nothing, to see where
 * the stored next date left off.
 */
#include "schedule_fixture.h"

#include "model/clock.h"
#include "recurring/schedule_approval.h"

namespace {

// Keeps the order of the transactions, so a whole offered sequence can be compared with one
// EXPECT_EQ.
QList<QDate> datesOf(const std::vector<TTransaction> &ts)
{
    QList<QDate> dates;
    for (const TTransaction &t : ts)
        dates.append(t.Date);
    return dates;
}

// Fixes "today" for the life of the object.
class TodayIs
{
public:
    explicit TodayIs(const QDate &day) { SetTodayOverride(day); }
    // Clearing with an empty date ends the override when the scope exits, including an early
    // return after a failed ASSERT, so later tests read the real clock.
    ~TodayIs() { SetTodayOverride({}); }
};

} // namespace

TEST(ScheduleDue, OffersFromNextDateThroughToday)
{
    // Each case gives an item, the day to treat as today and the exact dates expected, in order.
    struct Case {
        const char *name;
        TSchedule s;
        QDate today;
        QList<QDate> offered;
    };
    // Sets only the fields the due rules read; end defaults to no end date and hold to false.
    auto item = [](int kind, QDate next, QDate end = {}, bool hold = false) {
        TSchedule s;
        s.ScheduleType = kind;
        s.Date = next;
        s.EndDate = end;
        s.Hold = hold;
        return s;
    };
    // First case traced: monthly from 15 Jan with today 20 Mar gives 15 Jan, 15 Feb and 15 Mar,
    // and 15 Apr is past today. An end date on an occurrence still includes it, while held,
    // Random, unknown-kind and dateless items offer nothing.
    const Case cases[] = {
        {"monthly, three due", item(skMonthly, D(2025, 1, 15)), D(2025, 3, 20),
         {D(2025, 1, 15), D(2025, 2, 15), D(2025, 3, 15)}},
        {"next date today counts", item(skWeekly, D(2025, 3, 20)), D(2025, 3, 20), {D(2025, 3, 20)}},
        {"not yet due", item(skWeekly, D(2025, 3, 21)), D(2025, 3, 20), {}},
        {"end date cuts the list", item(skMonthly, D(2025, 1, 15), D(2025, 2, 10)), D(2025, 3, 20),
         {D(2025, 1, 15)}},
        {"occurrence on the end date happens", item(skMonthly, D(2025, 1, 15), D(2025, 2, 15)),
         D(2025, 3, 20), {D(2025, 1, 15), D(2025, 2, 15)}},
        {"ended item", item(skMonthly, D(2025, 3, 15), D(2025, 2, 10)), D(2025, 3, 20), {}},
        {"held items are never offered", item(skDaily, D(2025, 3, 1), {}, true), D(2025, 3, 20), {}},
        {"random items are never offered", item(skRandom, D(2025, 3, 1)), D(2025, 3, 20), {}},
        {"a code without a rule offers nothing", item(20, D(2025, 3, 1)), D(2025, 3, 20), {}},
        {"no next date", item(skDaily, QDate()), D(2025, 3, 20), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TTransaction> offered;
        // The callback runs once for each occurrence, so the returned count must equal how many it
        // received.
        const int count = ProcessScheduleItem(c.s, [&](TTransaction &t) { offered.push_back(t); }, c.today);
        EXPECT_EQ(count, int(offered.size()));
        EXPECT_EQ(datesOf(offered), c.offered);
    }
}

TEST(ScheduleDue, CapOfOneThousandPerPass)
{
    TSchedule s;
    s.ScheduleType = skDaily;
    s.Date = D(2022, 1, 1);
    QDate last;
    // Daily from 1 Jan 2022 to 1 Jan 2025 spans more days than the cap, so the pass stops at
    // MaxOccurrencesPerPass. The last date offered is the start plus the cap minus one day.
    const int count = ProcessScheduleItem(s, [&](TTransaction &t) { last = t.Date; }, D(2025, 1, 1));
    EXPECT_EQ(count, MaxOccurrencesPerPass);
    EXPECT_EQ(last, D(2022, 1, 1).addDays(MaxOccurrencesPerPass - 1));
    // A null callback still counts the occurrences and gives the same cap.
    EXPECT_EQ(ProcessScheduleItem(s, nullptr, D(2025, 1, 1)), MaxOccurrencesPerPass); // counted only
}

TEST(ScheduleDue, DueMarkIsForHeldItemsOnly)
{
    auto item = [](int kind, QDate next, QDate end, bool hold) {
        TSchedule s;
        s.ScheduleType = kind;
        s.Date = next;
        s.EndDate = end;
        s.Hold = hold;
        return s;
    };
    const QDate today = D(2025, 3, 20);
    // Only held, non-Random items count, and only when the next date is on or before today. An end
    // date earlier than the next date makes the item not due.
    EXPECT_TRUE(IsScheduleDue(item(skWeekly, D(2025, 3, 19), {}, true), today));
    EXPECT_TRUE(IsScheduleDue(item(skWeekly, today, today, true), today));
    EXPECT_FALSE(IsScheduleDue(item(skWeekly, D(2025, 3, 21), {}, true), today));
    EXPECT_FALSE(IsScheduleDue(item(skWeekly, D(2025, 3, 19), D(2025, 3, 18), true), today));
    EXPECT_FALSE(IsScheduleDue(item(skWeekly, D(2025, 3, 19), {}, false), today));
    EXPECT_FALSE(IsScheduleDue(item(skRandom, D(2025, 3, 19), {}, true), today));
}

using ApprovalTest = ScheduleFixture;

TEST_F(ApprovalTest, ApprovingSomeOccurrencesMovesTheNextDate)
{
    const TodayIs today(D(2025, 3, 20));
    struct Case {
        const char *name;
        QSet<QDate> approve;
        QDate nextAfter;
        QList<QDate> offeredNextTime;
    };
    // Each case approves part of the three monthly dates due by 20 Mar. The next date moves past
    // the latest approved one, unapproved dates before it are dropped for good, and later ones are
    // offered again.
    const Case cases[] = {
        {"all three", {D(2025, 1, 15), D(2025, 2, 15), D(2025, 3, 15)}, D(2025, 4, 15), {}},
        {"only the middle one: the first is skipped for good", {D(2025, 2, 15)}, D(2025, 3, 15),
         {D(2025, 3, 15)}},
        {"only the first", {D(2025, 1, 15)}, D(2025, 2, 15), {D(2025, 2, 15), D(2025, 3, 15)}},
        {"none", {}, D(2025, 1, 15), {D(2025, 1, 15), D(2025, 2, 15), D(2025, 3, 15)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh item, so no case inherits stored transactions or a moved next
        // date.
        const int id = addSchedule(skMonthly, D(2025, 1, 15));
        AutoApprover approver(c.approve);
        // The return is the id of the last stored transaction, or zero when nothing was approved;
        // that is why lastId > 0 exactly when the approve set is non-empty.
        const int lastId = processor->RunApprovalPass(approver, id);
        EXPECT_EQ(approver.offered().size(), 3u);
        EXPECT_EQ(lastId > 0, !c.approve.isEmpty());
        EXPECT_EQ(nextDateOf(id), c.nextAfter);
        EXPECT_EQ(transactionDates(id).size(), c.approve.size());

        // Approving nothing changes nothing, so this pass only shows which dates the stored next
        // date now yields.
        AutoApprover again(QSet<QDate>{});
        processor->RunApprovalPass(again, id);
        EXPECT_EQ(datesOf(again.offered()), c.offeredNextTime);
    }
}

TEST_F(ApprovalTest, StoredOccurrenceCarriesItsItem)
{
    const TodayIs today(D(2025, 3, 20));
    const int id = addSchedule(skMonthly, D(2025, 3, 1));
    AutoApprover approver;
    // The stored transaction takes the item's amount and notes, links back through AutoId, and has
    // the id the pass returned; the next date steps one month.
    const int tid = processor->RunApprovalPass(approver, 0);
    ASSERT_EQ(approver.stored().size(), 1u);
    const TTransaction &t = approver.stored().front();
    EXPECT_EQ(t.Id, tid);
    EXPECT_EQ(t.AutoId, id);
    EXPECT_EQ(t.AmountOut, Money::fromWhole(25));
    EXPECT_EQ(t.Notes, QStringLiteral("rent"));
    EXPECT_EQ(nextDateOf(id), D(2025, 4, 1));
}

TEST_F(ApprovalTest, OlderOccurrenceApprovedLaterDoesNotMoveBack)
{
    const int id = addSchedule(skMonthly, D(2025, 1, 15));
    TTransaction newer;
    FillTransactionFromSchedule(*store->GetSchedule(id), newer);
    // The newer occurrence is stored first; adding the older one afterwards must leave the next
    // date at 15 Apr, because the next date never moves back.
    newer.Date = D(2025, 3, 15);
    TTransaction older = newer;
    older.Date = D(2025, 1, 15);
    EXPECT_GT(processor->AddScheduledTransaction(newer), 0);
    EXPECT_GT(processor->AddScheduledTransaction(older), 0);
    EXPECT_EQ(nextDateOf(id), D(2025, 4, 15));
}

TEST_F(ApprovalTest, TransactionAndNextDateAreOneWrite)
{
    const int id = addSchedule(skMonthly, D(2025, 1, 15));
    TTransaction t;
    FillTransactionFromSchedule(*store->GetSchedule(id), t);
    // The trigger aborts any update of the schedule table, so moving the next date fails after the
    // insert. Finding no transaction afterwards shows the insert and the move commit or roll back
    // together.
    db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON schedule BEGIN "
                            "SELECT RAISE(ABORT, 'disk gone'); END"));
    EXPECT_THROW(processor->AddScheduledTransaction(t), DatabaseError);
    EXPECT_EQ(transactionCount(), 0);
    EXPECT_EQ(nextDateOf(id), D(2025, 1, 15));
}

TEST_F(ApprovalTest, NothingDueOffersNothing)
{
    const TodayIs today(D(2025, 3, 20));
    addSchedule(skMonthly, D(2025, 4, 1));
    addSchedule(skRandom, D(2025, 1, 1));
    addSchedule(skDaily, D(2025, 1, 1), {}, true);
    AutoApprover approver;
    EXPECT_EQ(processor->RunApprovalPass(approver, 0), 0);
    EXPECT_TRUE(approver.offered().empty());
    // An id with no stored item returns 0 and writes nothing.
    EXPECT_EQ(processor->TryProcessSchedule(nullptr, 4242), 0); // a vanished item
    EXPECT_EQ(transactionCount(), 0);
}

TEST_F(ApprovalTest, DeletingAnItemKeepsItsTransactions)
{
    const TodayIs today(D(2025, 3, 20));
    const int id = addSchedule(skMonthly, D(2025, 2, 1));
    AutoApprover approver;
    // Stores both due dates, 1 Feb and 1 Mar; after deletion those transactions must still be
    // found by the item's id.
    processor->RunApprovalPass(approver, id);
    store->DeleteSchedule(id);
    EXPECT_EQ(transactionDates(id), (QList<QDate>{D(2025, 2, 1), D(2025, 3, 1)}));
}

using ProcessCommandTest = ScheduleFixture;

TEST_F(ProcessCommandTest, HeldItemProcessesOneOccurrenceWhenItHasCome)
{
    const TodayIs today(D(2025, 3, 20));
    AutoApprover approver;
    const int due = addSchedule(skWeekly, D(2025, 3, 19), {}, true);
    // The held item skips approval: it stores only its next date and steps one week, from 19 Mar
    // to 26 Mar.
    EXPECT_GT(processor->ProcessSchedule(*store->GetSchedule(due), {}, approver), 0);
    EXPECT_EQ(transactionDates(due), QList<QDate>{D(2025, 3, 19)});
    EXPECT_EQ(nextDateOf(due), D(2025, 3, 26));
    EXPECT_TRUE(approver.offered().empty()); // held items never go through approval

    const int tomorrow = addSchedule(skWeekly, D(2025, 3, 21), {}, true);
    // A held item due tomorrow returns 0 and keeps its date, and one past its end stores nothing;
    // hence the single transaction.
    EXPECT_EQ(processor->ProcessSchedule(*store->GetSchedule(tomorrow), {}, approver), 0);
    EXPECT_EQ(nextDateOf(tomorrow), D(2025, 3, 21));

    const int ended = addSchedule(skWeekly, D(2025, 3, 19), D(2025, 3, 1), true);
    EXPECT_EQ(processor->ProcessSchedule(*store->GetSchedule(ended), {}, approver), 0);
    EXPECT_EQ(transactionCount(), 1);
}

TEST_F(ProcessCommandTest, ProcessAsTodayMovesTheDateBackAndOffersToday)
{
    const TodayIs today(D(2025, 3, 20));
    const int id = addSchedule(skWeekly, D(2025, 4, 10));
    AutoApprover approver;
    // Passing today moves the next date back from 10 Apr to 20 Mar and offers only that day;
    // approving it steps the date on to 27 Mar.
    EXPECT_GT(processor->ProcessSchedule(*store->GetSchedule(id), Today(), approver), 0);
    EXPECT_EQ(datesOf(approver.offered()), QList<QDate>{D(2025, 3, 20)});
    EXPECT_EQ(nextDateOf(id), D(2025, 3, 27));

    // Cancelling the approval still leaves today stored as the next date.
    const int other = addSchedule(skWeekly, D(2025, 4, 10));
    AutoApprover cancel(QSet<QDate>{});
    EXPECT_EQ(processor->ProcessSchedule(*store->GetSchedule(other), Today(), cancel), 0);
    EXPECT_EQ(nextDateOf(other), D(2025, 3, 20));
}

TEST_F(ProcessCommandTest, RandomItemStoresOneOccurrenceToday)
{
    const TodayIs today(D(2025, 3, 20));
    const int id = addSchedule(skRandom, D(2024, 1, 1));
    AutoApprover approver;
    // A Random item stores one occurrence dated today, whatever its stored date.
    EXPECT_GT(processor->ProcessSchedule(*store->GetSchedule(id), {}, approver), 0);
    EXPECT_EQ(transactionDates(id), QList<QDate>{D(2025, 3, 20)});
    EXPECT_EQ(nextDateOf(id), D(2024, 1, 1)); // a Random item has no next date to move
}

TEST_F(ProcessCommandTest, SaveAndProcess)
{
    const TodayIs today(D(2025, 3, 20));
    AutoApprover approver;

    // A new held item: stored with its date stepped on, one transaction carrying its id.
    TSchedule held = makeSchedule(skMonthly, D(2025, 3, 1), {}, true);
    // Saving writes the new id into the passed record, which the checks then use.
    EXPECT_GT(processor->SaveAndProcess(held, approver), 0);
    EXPECT_GT(held.Id, 0);
    EXPECT_EQ(transactionDates(held.Id), QList<QDate>{D(2025, 3, 1)});
    EXPECT_EQ(nextDateOf(held.Id), D(2025, 4, 1));

    // A held item past its end date: one transaction, the date stays.
    TSchedule pastEnd = makeSchedule(skMonthly, D(2025, 3, 1), D(2025, 2, 1), true);
    processor->SaveAndProcess(pastEnd, approver);
    EXPECT_EQ(transactionDates(pastEnd.Id), QList<QDate>{D(2025, 3, 1)});
    EXPECT_EQ(nextDateOf(pastEnd.Id), D(2025, 3, 1));

    // Any other item: stored, then an approval pass for it alone.
    addSchedule(skDaily, D(2025, 3, 1)); // another due item, not part of this pass
    TSchedule plain = makeSchedule(skWeekly, D(2025, 3, 6));
    processor->SaveAndProcess(plain, approver);
    // Only the new weekly item's dates through today are offered (6, 13 and 20 Mar), none of the
    // daily item's, and the next date steps to 27 Mar.
    EXPECT_EQ(datesOf(approver.offered()), (QList<QDate>{D(2025, 3, 6), D(2025, 3, 13), D(2025, 3, 20)}));
    EXPECT_EQ(nextDateOf(plain.Id), D(2025, 3, 27));
}
