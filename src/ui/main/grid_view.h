#pragma once

#include "model/color.h"

#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class SettingsStore;
class TCategory;
class WorkingTableModel;

// Roles every main-window grid model answers besides the display texts.
namespace GridRole {
enum : int {
    Raw = Qt::UserRole + 1, // the value to sort and compare by (dates, amounts as numbers)
    FieldName,              // header data: the column's field name ("tdate", "name", ...)
    CategoryId,             // the row's `catid` (for the swatch of the name column)
    RowKey,                 // the row's id (`tid`, `atid` or `catid`)
    Highlight,              // true: the cell shows the highlight of the sidebar's category
    KeepBackgroundWhenSelected, // true: the cell keeps its background on the selected row
    YearToDate,             // true: a column over the year to date (categories grid)
};
}

// Paints the main-window grids' cells: the category swatch in name columns, the highlight of
// the sidebar's category, and backgrounds that stay on a selected row.
class TGridDelegate : public QStyledItemDelegate
{
public:
    using CategoryLookup = std::function<const TCategory *(int catid)>;
    using QStyledItemDelegate::QStyledItemDelegate;
    void setCategoryLookup(CategoryLookup lookup) { m_lookup = std::move(lookup); }
    // The role that holds a row's category id (GridRole::CategoryId unless a list says otherwise).
    void setCategoryIdRole(int role) { m_categoryIdRole = role; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The side of the swatch drawn in the cell; 0 without one.
    int swatchSide(const QModelIndex &index, const QRect &cell) const;

private:
    CategoryLookup m_lookup;
    int m_categoryIdRole = GridRole::CategoryId;
};

// The grid kind of the main window: read-only rows over a table model, one current row (several
// where multi-selection is on), an alternate row colour, a title click to sort by one column,
// a title double-click to fit a column to the rows on screen, and typing that goes on to the
// tab's search box.
class TMainGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr TColor DefaultAlternateRowColor = colors::rgb(0xCC, 0xFF, 0xCC);

    explicit TMainGrid(const QString &name, QWidget *parent = nullptr);

    TColor alternateRowColor() const { return m_alternateRowColor; }
    void setAlternateRowColor(TColor color);

    // Shows a working table; the table's current row and the grid's follow each other.
    void setWorkingModel(WorkingTableModel *model);
    WorkingTableModel *workingModel() const { return m_model; }
    TGridDelegate *gridDelegate() const { return m_delegate; }
    // This column takes the width the others leave.
    void setFillColumn(int logicalIndex);

    // Typing into the grid goes on to the search box through typedText().
    void setForwardTyping(bool on) { m_forwardTyping = on; }

    // Fits a column (logical index) to its title and the rows on screen.
    void FitColumn(int logicalIndex);
    // Widens a column (logical index) so that `text` fits in it; a wider column stays.
    void WidenToFit(int logicalIndex, const QString &text);
    // The column a title double-click at a header x position fits: the column left of the one
    // under the point 7 pixels to the right when both are the same, else that column.
    int ColumnToFitAt(int headerX) const;

    // The current row (-1 for none).
    int currentRow() const;
    // Moves the current row to the first row whose RowKey is `key`; false when there is none.
    bool locateKey(qint64 key);
    QList<int> selectedRowNumbers() const;

    // Column widths and order under "fmMain\<grid name>_Widths" and "_Order".
    void SaveLayout(SettingsStore &store) const;
    void LoadLayout(const SettingsStore &store);
    // The sort under "<grid name>_sort": entries "A<field>" or "D<field>".
    void SaveGridSort(SettingsStore &store) const;
    void LoadGridSort(const SettingsStore &store);

Q_SIGNALS:
    void typedText(const QString &text);
    void deletePressed();
    void rowDoubleClicked(int row);
    // The user moved the current row (mouse, keys or wheel); a reload or a program moving the
    // table does not count.
    void currentRowChosen();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int fieldColumn(const QString &field) const;
    TColor m_alternateRowColor = DefaultAlternateRowColor;
    bool m_forwardTyping = false;
    int m_lastTitleClickX = 0;
    int m_wheelDelta = 0; // wheel movement not yet turned into a row step
    int m_fillColumn = -1;
    bool m_followingTable = false;
    bool m_userMoving = false;
    WorkingTableModel *m_model = nullptr;
    TGridDelegate *m_delegate = nullptr;
    void fitFillColumn();
};
