#pragma once

#include "model/business_model.h"

class IApproveTransactions;
class ScheduleStore;

// At most this many occurrences of one item are offered in one pass, so an item far behind
// cannot stall the program; the rest are offered once these are approved.
constexpr int MaxOccurrencesPerPass = 1000;

// An item with an end date earlier than its next date produces nothing more.
bool IsScheduleEnded(const QDate &next, const QDate &end);
// Due: held until confirmed, next date today or earlier, not ended, not Random. Items that are not
// held are never "due": their occurrences are offered for approval instead.
bool IsScheduleDue(const TSchedule &s, const QDate &today);

// Offers the occurrences of one item in date order: from its next date through `today`, none
// after its end date, at most MaxOccurrencesPerPass. Held and Random items offer nothing.
// Without a callback the occurrences are only counted. Returns how many were offered.
int ProcessScheduleItem(const TSchedule &s, const TScheduleItemCallback &ViewCallback,
                        const QDate &today);

// Turns recurring items into transactions. Stores a plain transaction through the procedure it is
// given (the transaction store's add), so that it writes rows the same way as every other add.
class ScheduleProcessor
{
public:
    ScheduleProcessor(ScheduleStore &store, TAddTransactionProc AddTransactionToDB);

    // Offers the due occurrences of item `atid`, or of every item in table order when it is 0.
    // Returns how many were offered; 0 when the item is gone.
    int TryProcessSchedule(const TScheduleItemCallback &ViewCallback, int atid);
    // Stores an approved occurrence and moves its item on past it, in one database transaction.
    // Returns the new transaction id (also set in t.Id); <= 0 when nothing was stored.
    int AddScheduledTransaction(TTransaction &t);

    // An approval pass over item `atid` (0 = all): the id of the last transaction stored, or 0.
    int RunApprovalPass(IApproveTransactions &approver, int atid);

    // "Save & Process" of the recurring editor. The item is stored (added when its Id is 0). A held
    // or Random item then gets exactly one transaction on its date, and a held item's date steps
    // on first unless it lies after the end date; any other item goes through an approval pass.
    // Returns the id of the last transaction stored, or 0.
    int SaveAndProcess(TSchedule &s, IApproveTransactions &approver);

    // "Process" (no date) and "Process as Today" (`asDate` = today) on a stored item.
    // Held: one transaction on the item's date when that has come and is not after the end date,
    // and the date steps on; otherwise nothing. Neither held nor Random: the item is stored with
    // its (new) date, then an approval pass runs for it. Random: one transaction dated today.
    // Returns the id of the last transaction stored, or 0.
    int ProcessSchedule(TSchedule s, const QDate &asDate, IApproveTransactions &approver);

private:
    void saveSchedule(TSchedule &s);
    int addOccurrence(const TSchedule &s, const QDate &date);

    ScheduleStore &m_store;
    TAddTransactionProc m_addTransaction;
};
