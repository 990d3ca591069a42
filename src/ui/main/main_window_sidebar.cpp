// The sidebar's category box following the current row of the category summary and of the
// recurring list, so that a transaction added right after looking at a row gets its category.
// Only the user's own moves in those grids lead the box: the refresh after "Add Transaction"
// puts the summary back on its row, and must not undo the category the user chose meanwhile.

#include "ui/main/main_window.h"

#include "app/data_module.h"
#include "ui/category_box.h"
#include "ui/main/grid_view.h"

#include <QComboBox>
#include <QTabWidget>

void TfmMain::ConnectCategoryFollowing()
{
    connect(grCategories, &TMainGrid::currentRowChosen, this, &TfmMain::followCategorySummaryRow);
    connect(grSchedule, &TMainGrid::currentRowChosen, this, &TfmMain::followScheduleRow);
}

// Selects the category in the box when the row's category type is the type the box shows for
// the checked radio button; a refund (3) follows no row, as its rows are expense categories.
void TfmMain::selectComboCategory(int categoryType, int catid)
{
    if (categoryType != CurrentTransactionType())
        return;
    m_categoryBox->selectId(catid);
}

void TfmMain::followCategorySummaryRow()
{
    if (m_pcMain->currentIndex() != tabCategories)
        return;
    const CategorySummaryRow *row = m_dm.quCategories().current();
    if (!row || !row->catid || !row->ctypeid)
        return;
    selectComboCategory(*row->ctypeid, *row->catid);
}

void TfmMain::followScheduleRow()
{
    if (m_pcMain->currentIndex() != tabRecurring)
        return;
    CategorySummaryTable &categories = m_dm.quCategories();
    const ScheduleTable &schedule = m_dm.tmSchedule();
    if (!schedule.isOpen() || !categories.isOpen())
        return;
    const ScheduleRow *row = schedule.current();
    if (!row)
        return;
    selectComboCategory(row->typeId, row->catid);
    // The category summary moves along, so the Categories tab opens on the item's category;
    // a filtered summary may not hold it and keeps its row.
    if (categories.isFiltered())
        return;
    const int catid = row->catid;
    categories.locate([catid](const CategorySummaryRow &r) { return r.catid == catid; });
}
