/*
 * Keeps a copy of one of the category store's lists (id, name, colours) and turns each store
 * reload into the fewest row removals, insertions, moves and changes. The constructor fills the
 * copy once. refresh compares it with a fresh snapshot from wantedRows and emits the model signals
 * one step at a time, so m_rows agrees with what views have been told after each begin/end pair.
 */
#include "ledger/category_list_model.h"

#include "ledger/category_store.h"

#include <algorithm>

CategoryListModel::CategoryListModel(const CategoryStore &store, int aType, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_type(aType)
{
    // Filled directly, without begin/endResetModel: no view can be attached before the constructor
    // returns.
    m_rows = wantedRows();
}

int CategoryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CategoryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entry.name;
    case IdRole:
        return entry.id;
    default:
        return {};
    }
}

int CategoryListModel::idAt(int row) const
{
    // A row outside the list gives 0, the same id the "Unknown" row carries.
    return row >= 0 && row < rowCount() ? m_rows[static_cast<size_t>(row)].id : 0;
}

int CategoryListModel::rowOf(int id) const
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [id](const Entry &e) { return e.id == id; });
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

std::vector<CategoryListModel::Entry> CategoryListModel::wantedRows() const
{
    std::vector<Entry> rows;
    if (const TCategoryList *list = m_store.GetCategoryList(m_type)) {
        rows.reserve(list->size());
        for (const TCategory *c : *list)
            rows.push_back({c->Id, c->Name, c->Color, c->BackColor});
    }
    return rows;
}

void CategoryListModel::refresh()
{
    const std::vector<Entry> wanted = wantedRows();
    // Removes from the bottom up so rows not yet checked keep their indexes. With 6 rows where
    // rows 4 and 1 must go, row 4 is removed first and row 1 stays at index 1.
    for (int row = rowCount() - 1; row >= 0; --row) {
        const int id = m_rows[static_cast<size_t>(row)].id;
        if (std::none_of(wanted.begin(), wanted.end(), [id](const Entry &e) { return e.id == id; })) {
            beginRemoveRows({}, row, row);
            m_rows.erase(m_rows.begin() + row);
            endRemoveRows();
        }
    }
    // Rows 0..row-1 already match; the wanted entry is either further down (moved by a rename) or new.
    for (int row = 0; row < static_cast<int>(wanted.size()); ++row) {
        const Entry &entry = wanted[static_cast<size_t>(row)];
        // The search starts at `row` because rows above it already equal wanted[0..row-1].
        const auto it = std::find_if(m_rows.begin() + row, m_rows.end(), [&](const Entry &e) { return e.id == entry.id; });
        if (it == m_rows.end()) {
            beginInsertRows({}, row, row);
            m_rows.insert(m_rows.begin() + row, entry);
            endInsertRows();
            continue;
        }
        const int from = static_cast<int>(it - m_rows.begin());
        if (from != row) {
            // The search started at `row`, so here from > row, and Qt's destination index `row` is
            // also where the entry ends up.
            beginMoveRows({}, from, from, {}, row);
            Entry moved = std::move(*it);
            m_rows.erase(it);
            m_rows.insert(m_rows.begin() + row, std::move(moved));
            endMoveRows();
        }
        // Name and colours are compared too, so a recolour without a move still makes views
        // repaint that row.
        if (m_rows[static_cast<size_t>(row)] != entry) {
            m_rows[static_cast<size_t>(row)] = entry;
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
}
