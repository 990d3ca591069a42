/*
 * Adds a schedule store and a schedule processor to the ledger fixture, so tests can add schedule
 * items, run them and read back what was stored. Both take the ledger's database and transaction
 * store, so SetUp must run the ledger's own SetUp first. The query helpers read the transactions
 * table directly and see only what the processor stored.
 */
#pragma once

#include "ledger_fixture.h"

#include "model/business_model.h"
#include "recurring/schedule_kinds.h"
#include "recurring/schedule_processing.h"
#include "recurring/schedule_store.h"

// The ledger's budget file and stores, with a schedule store and a processor that stores its
// transactions through the ledger's transaction store.
class ScheduleFixture : public LedgerFixture
{
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // The store settles each item's transaction type through the ledger's transaction store,
        // and the processor stores what it makes through AddTransactionToDB, so generated rows go
        // through the same path as ledger transactions.
        store = std::make_unique<ScheduleStore>(*db, dirty, [this](TBaseTransaction &t) { transactions->FixTransactionType(t); });
        processor = std::make_unique<ScheduleProcessor>(
            *store, [this](TTransaction &t) { return transactions->AddTransactionToDB(t); });
    }

    // Every item built here is the same expense of 25 in category 3; tests vary only the kind, the
    // next date, the end date and the hold flag.
    TSchedule makeSchedule(int kind, const QDate &next, const QDate &end = {}, bool hold = false)
    {
        TSchedule s;
        s.Date = next;
        s.EndDate = end;
        s.ScheduleType = kind;
        s.Hold = hold;
        s.TransactionType = ttExpense;
        s.AmountOut = Money::fromWhole(25);
        s.Category = 3;
        s.Notes = QStringLiteral("rent");
        return s;
    }

    int addSchedule(int kind, const QDate &next, const QDate &end = {}, bool hold = false)
    {
        TSchedule s = makeSchedule(kind, next, end, hold);
        return store->AddScheduleToDB(s);
    }

    QDate nextDateOf(int atid) { return store->GetSchedule(atid).value().Date; }

    // Dates of the stored transactions made from item `atid`, in date order.
    QList<QDate> transactionDates(int atid)
    {
        QList<QDate> dates;
        Statement st(*db, QStringLiteral("SELECT tdate FROM transactions WHERE atid=? ORDER BY tdate"));
        st.bind(1, atid);
        while (st.step())
            dates.append(st.columnDate(0));
        return dates;
    }

    // Counts all transactions in the table, whatever item made them.
    int transactionCount()
    {
        Statement st(*db, QStringLiteral("SELECT count(*) FROM transactions"));
        st.step();
        return st.columnInt(0);
    }

    std::unique_ptr<ScheduleStore> store;
    std::unique_ptr<ScheduleProcessor> processor;
};
