#pragma once

#include "ledger/memory_table.h"
#include "model/business_model.h"

#include <QDate>
#include <QString>

class QLocale;
class ScheduleKinds;
class ScheduleStore;

// One row of the recurring working table: a stored recurring item with its category's name.
struct ScheduleRow {
    int atid = 0;
    int typeId = 0;     // column "typeid"
    QString name;       // the category's name; empty when the category is missing
    int stype = 0;      // kind code
    QDate tnext;        // today when the stored item has none
    QDate tend;         // null when there is none; always null for Random items
    QString notes;
    Money inflow;
    Money outflow;
    int catid = 0;
    int hold = 0;

    enum Field { Atid, TypeId, Name, Stype, Tnext, Tend, Notes, Inflow, Outflow, Catid, Hold, FieldCount };
    static const std::vector<TableField<ScheduleRow>> &fields();

    // Not held items are offered for approval instead: only held items are ever due.
    bool isDue(const QDate &today) const;
    // The item as a record (the row's fields; the category name is not part of it).
    TSchedule toSchedule() const;
};

using ScheduleTable = TMemoryTable<ScheduleRow>;

// The text the recurring list shows for a field: type and kind names, blank dates for Random and
// ended items, amounts with two decimals and blank for zero, and the hold mark.
QString ScheduleShownText(const ScheduleRow &row, int field, const ScheduleKinds &kinds,
                          const QLocale &locale);
// The caption of a field, as the list's column header shows it; empty for hidden fields.
QString ScheduleFieldLabel(int field);

// The recurring list's sort and its reload, kept by the data module beside the table.
class RecurringWorkingTable
{
public:
    ScheduleTable tmSchedule;
    // The last sort of the list: a field list and 1 for descending. Empty: table order.
    QString SortMemoryDatasetRecurringBy;
    int SortMemoryDatasetRecurringOrder = 0;

    // Rebuilds the table from the file and keeps the filter switch, the sort and the current row
    // (`atid`, or the row that was current when it is 0). Reading is not a change of the file.
    void LoadrecurringToMemoryTable(ScheduleStore &store, int atid);
    void SortMemoryDatasetRecurring(const QString &fieldname, int sortorder);
    void SortMemoryDatasetRecurringLast();
    // Due rows, whether or not the search filter shows them; 0 when the table is closed.
    int getDueScheduleCount(const QDate &today) const;
};
