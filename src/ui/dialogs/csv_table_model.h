#pragma once

#include "import/utils_csv.h"

#include <QAbstractTableModel>

#include <memory>

// A CSV table as rows and columns for a view; the view reads the table, nothing is copied.
class CsvTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTable(std::shared_ptr<const CsvTable> table);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const CsvTable> m_table;
};
