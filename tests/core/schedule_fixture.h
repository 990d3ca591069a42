#pragma once

#include "model/business_model.h"
#include "recurring/schedule_kinds.h"
#include "recurring/schedule_processing.h"
#include "recurring/schedule_store.h"
#include "store/database.h"
#include "support/qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A budget file with the "schedule", "transactions" and "categories" tables, a schedule store
// and a processor over it.
class ScheduleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        db = Database::open(m_dir.filePath(QStringLiteral("budget.tlwf")), {}, true);
        db->exec(QStringLiteral(
            "CREATE TABLE categories (catid INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT(31), "
            "typeid TINYINT, color TEXT(31), backcolor TEXT(31), groupname TEXT(31));"
            "CREATE TABLE schedule (atid INTEGER PRIMARY KEY AUTOINCREMENT, tnext DATETIME, "
            "tend DATETIME, stype TINYINT, inflow MONEY, outflow MONEY, catid INTEGER, "
            "typeid TINYINT, notes TEXT(200), hold TINYINT);"
            "CREATE TABLE transactions (tid INTEGER PRIMARY KEY AUTOINCREMENT, tdate DATETIME, "
            "inflow MONEY, outflow MONEY, catid INTEGER, typeid TINYINT, atid INTEGER, "
            "notes TEXT(200), reference TEXT(63), account TEXT(24), stamp DATETIME);"
            "PRAGMA synchronous=OFF;"));
        store = std::make_unique<ScheduleStore>(*db, dirty);
        processor = std::make_unique<ScheduleProcessor>(*store, [this](TTransaction &t) { return addTransaction(t); });
    }

    int addTransaction(TTransaction &t)
    {
        Statement st(*db, QStringLiteral("INSERT INTO transactions (tdate, inflow, outflow, catid, "
                                         "typeid, atid, notes) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        st.bindAll(t.Date, t.AmountIn, t.AmountOut, t.Category, t.TransactionType, t.AutoId, t.Notes);
        st.execute();
        t.Id = int(db->lastInsertRowId());
        return t.Id;
    }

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

    int transactionCount()
    {
        Statement st(*db, QStringLiteral("SELECT count(*) FROM transactions"));
        st.step();
        return st.columnInt(0);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> db;
    bool dirty = false;
    std::unique_ptr<ScheduleStore> store;
    std::unique_ptr<ScheduleProcessor> processor;
};

inline QDate D(int y, int m, int d) { return QDate(y, m, d); }
