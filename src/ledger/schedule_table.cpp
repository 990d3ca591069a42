/*
 * Keeps the recurring schedules in an in-memory table that can be sorted and filtered, and gives
 * each column's shown text and label. LoadrecurringToMemoryTable fills the table from the store,
 * then reapplies the last sort set by SortMemoryDatasetRecurring, restores the filter state and
 * locates the chosen row again. Rows convert back to TSchedule, so due checks use the same rules
 * as schedule processing.
 */
#include "ledger/schedule_table.h"

#include "i18n/translator.h"
#include "model/clock.h"
#include "recurring/schedule_kinds.h"
#include "recurring/schedule_processing.h"
#include "recurring/schedule_store.h"
#include "i18n/date_texts.h"

#include <QLocale>

#include <algorithm>

namespace {

// The getter and comparator work on the member itself, so sorting compares values rather than
// shown text.
template <auto Member>
TableField<ScheduleRow> field(const char16_t *name)
{
    return {QString::fromUtf16(name),
            [](const ScheduleRow &r) { return QVariant::fromValue(r.*Member); },
            [](const ScheduleRow &a, const ScheduleRow &b) { return CompareValues(a.*Member, b.*Member); }};
}

QString tdm(int id)
{
    return TranslatedText(QStringLiteral("TDM"), id);
}

// A zero amount shows as blank; any other amount uses two decimals in the given locale.
QString amountText(Money amount, const QLocale &locale)
{
    return amount.isZero() ? QString() : amount.format(locale, 2);
}

} // namespace

const std::vector<TableField<ScheduleRow>> &ScheduleRow::fields()
{
    // In the order of the Field enum.
    static const std::vector<TableField<ScheduleRow>> f{
        field<&ScheduleRow::atid>(u"atid"),
        field<&ScheduleRow::typeId>(u"typeid"),
        field<&ScheduleRow::name>(u"name"),
        field<&ScheduleRow::stype>(u"stype"),
        field<&ScheduleRow::tnext>(u"tnext"),
        field<&ScheduleRow::tend>(u"tend"),
        field<&ScheduleRow::notes>(u"notes"),
        field<&ScheduleRow::inflow>(u"inflow"),
        field<&ScheduleRow::outflow>(u"outflow"),
        field<&ScheduleRow::catid>(u"catid"),
        field<&ScheduleRow::hold>(u"hold"),
    };
    return f;
}

// Goes through toSchedule, so any change to the due rules belongs in IsScheduleDue.
bool ScheduleRow::isDue(const QDate &today) const
{
    return IsScheduleDue(toSchedule(), today);
}

TSchedule ScheduleRow::toSchedule() const
{
    TSchedule s;
    s.Id = atid;
    s.Date = tnext;
    s.TransactionType = typeId;
    s.AmountIn = inflow;
    s.AmountOut = outflow;
    s.Category = catid;
    s.Notes = notes;
    s.ScheduleType = stype;
    // Only a positive hold counts as held.
    s.Hold = hold > 0;
    s.EndDate = tend;
    return s;
}

QString ScheduleShownText(const ScheduleRow &row, int field, const ScheduleKinds &kinds,
                          const QLocale &locale)
{
    switch (ScheduleRow::Field(field)) {
    case ScheduleRow::Atid: return QString::number(row.atid);
    case ScheduleRow::TypeId:
        if (row.typeId == ttExpense)
            return tdm(30037);
        return row.typeId == ttIncome ? tdm(30036) : QString();
    case ScheduleRow::Name: return row.name;
    // Rows with atid at or below zero show no kind. An id that GetScheduleIndexById does not know
    // shows a fixed text followed by the raw number instead of a name.
    case ScheduleRow::Stype:
        if (row.atid <= 0)
            return {};
        if (GetScheduleIndexById(row.stype) < 0)
            return tdm(30038) + QString::number(row.stype);
        return kinds.GetScheduleNameById(row.stype);
    case ScheduleRow::Tnext:
        // A random schedule, or one already ended, shows no next date.
        if (row.stype == skRandom || IsScheduleEnded(row.tnext, row.tend))
            return {};
        return ShortDateText(row.tnext);
    case ScheduleRow::Tend:
        return row.tend.isValid() ? ShortDateText(row.tend) : QString();
    case ScheduleRow::Notes: return row.notes;
    case ScheduleRow::Inflow: return amountText(row.inflow, locale);
    case ScheduleRow::Outflow: return amountText(row.outflow, locale);
    case ScheduleRow::Catid: return QString::number(row.catid);
    // Drawn in a symbol font, where this letter is a check mark.
    case ScheduleRow::Hold: return row.hold > 0 ? QStringLiteral("\u0426") : QString();
    case ScheduleRow::FieldCount: break;
    }
    return {};
}

QString ScheduleFieldLabel(int field)
{
    switch (ScheduleRow::Field(field)) {
    case ScheduleRow::TypeId: return tdm(30011);
    case ScheduleRow::Name: return tdm(30004);
    case ScheduleRow::Stype: return tdm(30042);
    case ScheduleRow::Tnext: return tdm(30041);
    case ScheduleRow::Tend: return tdm(30040);
    case ScheduleRow::Notes: return tdm(30005);
    case ScheduleRow::Inflow: return tdm(30006);
    case ScheduleRow::Outflow: return tdm(30007);
    case ScheduleRow::Hold: return tdm(30046);
    // These fields have no label and get an empty string.
    case ScheduleRow::Atid:
    case ScheduleRow::Catid:
    case ScheduleRow::FieldCount: break;
    }
    return {};
}

void RecurringWorkingTable::LoadrecurringToMemoryTable(ScheduleStore &store, int atid)
{
    const std::vector<ScheduleStore::NamedSchedule> stored = store.GetSchedulesWithCategoryNames();
    const QDate today = Today();
    MemoryTableBase::ViewHold hold(tmSchedule);
    // An atid of 0 means keep the row that is current now, read before the table is closed and
    // refilled.
    if (atid == 0 && tmSchedule.isOpen() && tmSchedule.current())
        atid = tmSchedule.current()->atid;
    const bool filtered = tmSchedule.isFiltered();
    tmSchedule.close();
    // The filter is switched off while the table is filled and sorted, then put back as it was.
    tmSchedule.setFiltered(false);
    tmSchedule.open();
    for (const ScheduleStore::NamedSchedule &item : stored) {
        const TSchedule &s = item.schedule;
        ScheduleRow row;
        row.atid = s.Id;
        row.stype = s.ScheduleType;
        // A schedule without a valid date is shown as due today.
        row.tnext = s.Date.isValid() ? s.Date : today;
        // Random schedules keep the row's default end date.
        if (s.ScheduleType != skRandom)
            row.tend = s.EndDate;
        row.inflow = s.AmountIn;
        row.outflow = s.AmountOut;
        row.catid = s.Category;
        row.typeId = s.TransactionType;
        row.notes = s.Notes;
        row.hold = s.Hold ? 1 : 0;
        row.name = item.categoryName;
        tmSchedule.append(std::move(row));
    }
    // Reapplies the field and order saved by the last SortMemoryDatasetRecurring call.
    SortMemoryDatasetRecurringLast();
    tmSchedule.setFiltered(filtered);
    // When that schedule is gone, the first row becomes current, or none (-1) when the table is
    // empty.
    if (!tmSchedule.locate([atid](const ScheduleRow &r) { return r.atid == atid; }))
        tmSchedule.setCurrentRow(tmSchedule.rowCount() > 0 ? 0 : -1);
}

// Saves the field and order so that every later reload sorts the same way.
void RecurringWorkingTable::SortMemoryDatasetRecurring(const QString &fieldname, int sortorder)
{
    SortMemoryDatasetRecurringBy = fieldname;
    SortMemoryDatasetRecurringOrder = sortorder;
    SortMemoryDatasetRecurringLast();
}

void RecurringWorkingTable::SortMemoryDatasetRecurringLast()
{
    // An order of 1 passes true to sort; any other value passes false.
    tmSchedule.sort(SortMemoryDatasetRecurringBy, SortMemoryDatasetRecurringOrder == 1);
}

int RecurringWorkingTable::getDueScheduleCount(const QDate &today) const
{
    // A closed table counts as having nothing due.
    if (!tmSchedule.isOpen())
        return 0;
    // Counts over allRows() with each row's own isDue check.
    return int(std::count_if(tmSchedule.allRows().begin(), tmSchedule.allRows().end(),
                             [&](const ScheduleRow &r) { return r.isDue(today); }));
}
