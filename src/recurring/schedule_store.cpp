/*
 * Reads and writes recurring items in the schedule table through prepared statements, and copies
 * fields between an item and the transactions it produces. Every write binds its values through
 * FillScheduleDataset, whose nine columns follow one fixed order that both the INSERT and the
 * UPDATE text repeat. Every read goes through FillSchedule, which picks columns by the
 * SelectColumn positions of kSelectColumns. Each write raises the shared dirty flag: an insert
 * always, an update, a delete or a date move only when a row changed.
 */
#include "recurring/schedule_store.h"

#include "recurring/schedule_kinds.h"
#include "store/database.h"

namespace {

// Notes longer than 200 characters are cut on every write, so reading an item back can return
// shorter notes than were stored.
constexpr int kNotesLength = 200;

const QString kSelectColumns = QStringLiteral(
    "SELECT s.atid, s.tnext, s.tend, s.stype, s.inflow, s.outflow, s.catid, s.typeid, s.notes, "
    "s.hold");
// Positions of the columns in kSelectColumns. cName is an eleventh column that exists only when a
// query appends c.name, as GetSchedulesWithCategoryNames does.
enum SelectColumn { cAtid, cTnext, cTend, cStype, cInflow, cOutflow, cCatid, cTypeid, cNotes, cHold, cName };

// Binds the writable columns in the order of kWriteColumns, starting at parameter 1.
const QString kWriteColumns =
    QStringLiteral("tnext, tend, stype, inflow, outflow, catid, typeid, notes, hold");
void FillScheduleDataset(Statement &st, const TSchedule &s)
{
    // Hold is stored as 1 or 0, and FillSchedule reads any value above 0 as held.
    st.bindAll(s.Date, s.EndDate, s.ScheduleType, s.AmountIn, s.AmountOut, s.Category,
               s.TransactionType, s.Notes.left(kNotesLength), s.Hold ? 1 : 0);
}

} // namespace

ScheduleStore::ScheduleStore(Database &db, bool &dirty, TypeRepair fixTransactionType)
    : m_db(db)
    , m_dirty(dirty)
    , m_fixTransactionType(std::move(fixTransactionType))
{
}

int ScheduleStore::AddScheduleToDB(TSchedule &s)
{
    Statement st(m_db, QStringLiteral("INSERT INTO schedule (") + kWriteColumns
                           + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    FillScheduleDataset(st, s);
    st.execute();
    m_dirty = true;
    // The row id of this insert becomes the item's atid and is written back into s.
    s.Id = int(m_db.lastInsertRowId());
    return s.Id;
}

void ScheduleStore::UpdateScheduleInDB(const TSchedule &s)
{
    if (s.Id <= 0)
        return;
    Statement st(m_db, QStringLiteral("UPDATE schedule SET tnext=?, tend=?, stype=?, inflow=?, "
                                      "outflow=?, catid=?, typeid=?, notes=?, hold=? WHERE atid=?"));
    FillScheduleDataset(st, s);
    // The nine data columns take parameters 1 to 9, so the atid key is parameter 10.
    st.bind(10, s.Id);
    st.execute();
    // changes() is 0 when no row has this atid, so updating a missing row leaves the dirty flag as
    // it was.
    if (m_db.changes() > 0)
        m_dirty = true;
}

void ScheduleStore::DeleteSchedule(int atId)
{
    Statement st(m_db, QStringLiteral("DELETE FROM schedule WHERE atid=?"));
    st.bind(1, atId);
    st.execute();
    if (m_db.changes() > 0)
        m_dirty = true;
}

void ScheduleStore::MoveNextDateForward(int atid, const QDate &next)
{
    if (!next.isValid())
        return;
    // ISO day texts compare in date order.
    Statement st(m_db, QStringLiteral("UPDATE schedule SET tnext=?1 WHERE atid=?2 AND tnext<?1"));
    // The numbered parameter ?1 serves both as the new value and in the comparison. With
    // 2024-03-10 stored, a call with 2024-03-05 changes no row and leaves the flag untouched.
    st.bind(1, next);
    st.bind(2, atid);
    st.execute();
    if (m_db.changes() > 0)
        m_dirty = true;
}

std::optional<TSchedule> ScheduleStore::GetSchedule(int atid)
{
    Statement st(m_db, kSelectColumns + QStringLiteral(" FROM schedule s WHERE s.atid=?"));
    st.bind(1, atid);
    if (!st.step())
        return std::nullopt;
    return FillSchedule(st);
}

std::vector<TSchedule> ScheduleStore::GetSchedules()
{
    std::vector<TSchedule> result;
    Statement st(m_db, kSelectColumns + QStringLiteral(" FROM schedule s ORDER BY s.atid"));
    while (st.step())
        result.push_back(FillSchedule(st));
    return result;
}

std::vector<ScheduleStore::NamedSchedule> ScheduleStore::GetSchedulesWithCategoryNames()
{
    std::vector<NamedSchedule> result;
    Statement st(m_db, kSelectColumns
                           + QStringLiteral(", c.name FROM schedule s LEFT JOIN categories c "
                                            "ON c.catid=s.catid ORDER BY s.atid"));
    while (st.step())
        result.push_back({FillSchedule(st), st.columnText(cName)});
    return result;
}

TSchedule ScheduleStore::FillSchedule(const Statement &row) const
{
    TSchedule s;
    s.Id = row.columnInt(cAtid);
    s.Date = row.columnDate(cTnext);
    s.TransactionType = row.columnInt(cTypeid);
    s.AmountOut = row.columnMoney(cOutflow);
    s.AmountIn = row.columnMoney(cInflow);
    s.Category = row.columnInt(cCatid);
    s.Notes = row.columnText(cNotes);
    // The repair sees only the base transaction fields read so far; kind, hold and end date are
    // set after it.
    if (m_fixTransactionType)
        m_fixTransactionType(s);
    s.ScheduleType = row.columnInt(cStype);
    s.Hold = row.columnInt(cHold) > 0;
    // A NULL end date becomes an invalid QDate, which is the value of an item without an end.
    s.EndDate = row.isNull(cTend) ? QDate() : row.columnDate(cTend);
    return s;
}

void FillScheduleFromTransaction(const TBaseTransaction &t, TSchedule &s)
{
    s.Date = t.Date;
    s.AmountIn = t.AmountIn;
    s.AmountOut = t.AmountOut;
    s.Category = t.Category;
    s.TransactionType = t.TransactionType;
    s.Notes = t.Notes;
    s.EndDate = QDate();
    s.Hold = false;
    s.ScheduleType = skRandom;
}

void FillTransactionFromSchedule(const TSchedule &s, TTransaction &t)
{
    t.Date = s.Date;
    t.AmountIn = s.AmountIn;
    t.AmountOut = s.AmountOut;
    t.Category = s.Category;
    t.TransactionType = s.TransactionType;
    t.Notes = s.Notes;
    // AutoId and AutoScheduleId tie the transaction to the item's atid and kind.
    t.AutoId = s.Id;
    t.AutoScheduleId = s.ScheduleType;
}

void AssignSchedule(TSchedule &s, const QDate &aDate, const QDate &anEndDate, int aType,
                    int aScheduleType, int categoryId, Money anAmount, const QString &aNotes,
                    bool aHold)
{
    s.Date = aDate;
    s.EndDate = anEndDate;
    s.TransactionType = aType;
    // The editor's display position is turned into the stored kind by GetScheduleIdByIndex.
    s.ScheduleType = GetScheduleIdByIndex(aScheduleType);
    s.Category = categoryId;
    s.AmountIn = Money();
    s.AmountOut = Money();
    // Both sides are cleared first, so only one side holds the amount: AmountIn for income and
    // refund types, AmountOut for every other type.
    if (aType == ttIncome || aType == ttRefund)
        s.AmountIn = anAmount;
    else
        s.AmountOut = anAmount;
    s.Notes = aNotes;
    s.Hold = aHold;
}
