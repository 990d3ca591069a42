#pragma once

#include "ledger/memory_table.h"
#include "ledger/period_queries.h"
#include "ledger/transaction_row.h"
#include "ledger/schedule_table.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QLocale>

#include <functional>

class ScheduleKinds;

// A grid column: which field of the row it shows, its title and its designed width.
struct GridColumn {
    int field = 0;
    std::function<QString()> title;
    int width = 0; // 0: the field's own width
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A Qt model over one of the data module's working tables. It copies no rows: every cell is read
// from the table when a view asks, so a million-row month costs nothing until it is painted.
// Table changes reach views as row inserts, removals, changes and resets; the table's current row
// and the view's current row follow each other.
class WorkingTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Sorts the table by one field; the data module's own sort for the transactions and recurring
    // lists, the table's sort for the others.
    using SortHandler = std::function<void(const QString &field, bool descending)>;

    WorkingTableModel(MemoryTableBase &table, QList<GridColumn> columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    const QList<GridColumn> &columns() const { return m_columns; }
    void setSortHandler(SortHandler handler) { m_sort = std::move(handler); }
    // The titles follow the language.
    void retranslate();

    int tableCurrentRow() const { return m_table.currentRow(); }
    virtual void setTableCurrentRow(int row) = 0;
    virtual QString fieldName(int field) const = 0;

Q_SIGNALS:
    void tableCurrentRowChanged(int row);

protected:
    virtual int tableRowCount() const = 0;
    virtual QVariant rawValue(int row, int field) const = 0;
    virtual QString displayText(int row, int field) const = 0;
    // Row-dependent roles (fonts, colours, keys); invalid when the model has nothing to say.
    virtual QVariant extraData(int row, int column, int role) const;

    QLocale m_locale;

private:
    MemoryTableBase &m_table;
    QList<GridColumn> m_columns;
    int m_rowCount = 0;
    SortHandler m_sort;
};

// The transactions of the shown period (tmTransactions) or of the selected category (quTransCat).
class TransactionsModel : public WorkingTableModel
{
    Q_OBJECT
public:
    TransactionsModel(TransactionTable &table, QList<GridColumn> columns, QObject *parent = nullptr);
    static QList<GridColumn> transactionColumns(); // tdate, name, notes, inflow, outflow
    static QList<GridColumn> categoryTransactionColumns(); // tdate, inflow, outflow, notes

    void setTableCurrentRow(int row) override { m_rows.setCurrentRow(row); }
    QString fieldName(int field) const override { return TransactionRow::fields()[field].name; }
    TransactionTable &table() { return m_rows; }
    // Rows of this category name get the highlight; empty for none.
    void setHighlightedName(const QString &name);
    // Rows made from a recurring item are drawn in italics.
    void setItalicAutoRows(bool on) { m_italicAutoRows = on; }

protected:
    int tableRowCount() const override { return m_rows.rowCount(); }
    QVariant rawValue(int row, int field) const override { return m_rows.value(row, field); }
    QString displayText(int row, int field) const override;
    QVariant extraData(int row, int column, int role) const override;

private:
    TransactionTable &m_rows;
    QString m_highlightedName;
    bool m_italicAutoRows = false;
};

// The recurring list (tmSchedule), with its due and ended rows painted.
class ScheduleModel : public WorkingTableModel
{
    Q_OBJECT
public:
    ScheduleModel(ScheduleTable &table, const ScheduleKinds &kinds, QObject *parent = nullptr);

    void setTableCurrentRow(int row) override { m_rows.setCurrentRow(row); }
    QString fieldName(int field) const override { return ScheduleRow::fields()[field].name; }
    // The shown month: occurrences inside it are marked on the amounts.
    void setShownMonth(const QDate &first, const QDate &last);

protected:
    int tableRowCount() const override { return m_rows.rowCount(); }
    QVariant rawValue(int row, int field) const override { return m_rows.value(row, field); }
    QString displayText(int row, int field) const override;
    QVariant extraData(int row, int column, int role) const override;

private:
    ScheduleTable &m_rows;
    const ScheduleKinds &m_kinds;
    QDate m_monthFirst;
    QDate m_monthLast;
};

// The category summary of the shown month (quCategories).
class CategorySummaryModel : public WorkingTableModel
{
    Q_OBJECT
public:
    explicit CategorySummaryModel(CategorySummaryTable &table, QObject *parent = nullptr);

    void setTableCurrentRow(int row) override { m_rows.setCurrentRow(row); }
    QString fieldName(int field) const override { return CategorySummaryRow::fields()[field].name; }

protected:
    int tableRowCount() const override { return m_rows.rowCount(); }
    QVariant rawValue(int row, int field) const override { return m_rows.value(row, field); }
    QString displayText(int row, int field) const override;
    QVariant extraData(int row, int column, int role) const override;

private:
    CategorySummaryTable &m_rows;
};

// Money in a grid: two decimals with groups, blank for zero.
QString GridAmountText(Money amount, const QLocale &locale);
