/*
 * Shows a shared, read-only CSV table to a view. setTable swaps the table inside a model reset,
 * and the counts, cells and headers read straight from the shared pointer. With no table, or for a
 * child index, the model has no rows and no columns.
 */
#include "ui/dialogs/csv_table_model.h"

void CsvTableModel::setTable(std::shared_ptr<const CsvTable> table)
{
    // Views drop their indexes and ask for the counts again between begin and end, so the swap
    // sits between the two calls.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int CsvTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_table ? 0 : static_cast<int>(m_table->Rows.size());
}

int CsvTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_table ? 0 : static_cast<int>(m_table->Columns.size());
}

QVariant CsvTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_table || !index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const CsvRows::Row row = m_table->Rows.at(static_cast<size_t>(index.row()));
    // A row may hold fewer cells than there are columns, and missing cells show empty: a 2-cell
    // row under 3 headers leaves column 2 blank. Tooltips show the same text.
    return index.column() < row.size() ? row.at(index.column()).toString() : QString();
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_table)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < m_table->Columns.size() ? m_table->Columns.at(section) : QString();
}
