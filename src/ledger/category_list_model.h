#pragma once

#include "model/color.h"

#include <QAbstractListModel>
#include <QString>

#include <vector>

class CategoryStore;

// One of the category store's lists (all categories, or the expense or income list between
// "Unknown" and "Add new...") as a list model, so that every box and menu of the program shows
// the same list. It follows the store row by row: a category that comes, goes, is renamed or
// recoloured is inserted, removed, moved or changed in place, so a view's current item stays on
// the category it showed (a reset would send every box back to its first entry).
class CategoryListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role : int {
        IdRole = Qt::UserRole, // the category id: > 0 a category, 0 "Unknown", -1 "Add new..."
    };

    // aType as the store's list selection: 0 all, 1 and 3 expense, 2 income.
    CategoryListModel(const CategoryStore &store, int aType, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int categoryType() const { return m_type; }
    // The id on a row; 0 outside the list.
    int idAt(int row) const;
    // The row of a category id; -1 when the list does not hold it.
    int rowOf(int id) const;

    // Brings the rows in line with the store's list. The store calls it after every load.
    void refresh();

private:
    struct Entry {
        int id = 0;
        QString name;
        TColor color = 0;
        TColor backColor = 0;
        bool operator==(const Entry &) const = default;
    };
    std::vector<Entry> wantedRows() const;

    const CategoryStore &m_store;
    int m_type;
    std::vector<Entry> m_rows;
};
