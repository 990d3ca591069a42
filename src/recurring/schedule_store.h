#pragma once

#include "model/business_model.h"

#include <functional>
#include <optional>
#include <vector>

class Database;
class Statement;

// Recurring items in the "schedule" table of an open budget file, and the copies between a
// recurring item and the transactions it produces. Every write sets the owner's dirty mark.
class ScheduleStore
{
public:
    // Repairs the type and amounts of a record read from a file, as for every transaction read.
    using TypeRepair = std::function<void(TBaseTransaction &)>;

    ScheduleStore(Database &db, bool &dirty, TypeRepair fixTransactionType = {});

    // Inserts the item, sets its Id to the new `atid` and returns it.
    int AddScheduleToDB(TSchedule &s);
    // Rewrites the row of s.Id; nothing when the Id is not positive or the row is gone.
    void UpdateScheduleInDB(const TSchedule &s);
    // Transactions created from the item keep its `atid`.
    void DeleteSchedule(int atId);

    // Moves the item's next date to `next` only when that is later than the stored one, so
    // approving an older occurrence after a newer one leaves the item where the newer one put it.
    void MoveNextDateForward(int atid, const QDate &next);

    std::optional<TSchedule> GetSchedule(int atid);
    // Every stored item in table order.
    std::vector<TSchedule> GetSchedules();
    // Every stored item with its category's name (empty for an unknown category).
    struct NamedSchedule {
        TSchedule schedule;
        QString categoryName;
    };
    std::vector<NamedSchedule> GetSchedulesWithCategoryNames();

    Database &database() { return m_db; }

private:
    TSchedule FillSchedule(const Statement &row) const;

    Database &m_db;
    bool &m_dirty;
    TypeRepair m_fixTransactionType;
};

// A new item made from a transaction: date, amounts, category, type and notes; Random, not held,
// no end date.
void FillScheduleFromTransaction(const TBaseTransaction &t, TSchedule &s);
// The occurrence transaction of an item: date, amounts, category, type and notes, marked with
// the item's `atid` and kind.
void FillTransactionFromSchedule(const TSchedule &s, TTransaction &t);
// Fills an item from the recurring editor's values. `aScheduleType` is a display position;
// `categoryId` is the category the editor's box holds.
void AssignSchedule(TSchedule &s, const QDate &aDate, const QDate &anEndDate, int aType,
                    int aScheduleType, int categoryId, Money anAmount, const QString &aNotes,
                    bool aHold);
