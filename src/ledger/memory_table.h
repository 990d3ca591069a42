#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

// One column of a working table's row type: its name as callers and sort lists use it, the value
// a view shows (raw: dates as QDate, money as Money) and the ordering a sort uses.
template <typename Row>
struct TableField {
    QString name;
    QVariant (*value)(const Row &);
    int (*compare)(const Row &, const Row &);
};

// Three-way comparison helper for row field comparators.
template <typename T>
int CompareValues(const T &a, const T &b)
{
    if (a < b)
        return -1;
    return b < a ? 1 : 0;
}
inline int CompareValues(const QString &a, const QString &b)
{
    // Letter case matters only between texts that are otherwise equal, so "apple" sorts before
    // "Zed" as a person expects.
    int c = QString::compare(a, b, Qt::CaseInsensitive);
    if (c == 0)
        c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The part of a working table that does not depend on the row type: change signals for the Qt
// models that adapt the table, and the hold-back of views during bulk changes.
class MemoryTableBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // While views are held, changes reach them as one reset when the last hold is released.
    void holdViews();
    void releaseViews();
    bool viewsHeld() const { return m_holds > 0; }
    virtual int currentRow() const = 0;

    // Holds the views for the life of the guard.
    class ViewHold
    {
    public:
        explicit ViewHold(MemoryTableBase &table) : m_table(table) { m_table.holdViews(); }
        ~ViewHold() { m_table.releaseViews(); }
        ViewHold(const ViewHold &) = delete;
        ViewHold &operator=(const ViewHold &) = delete;

    private:
        MemoryTableBase &m_table;
    };

Q_SIGNALS:
    void aboutToReset();
    void reset();
    void rowInserted(int row);
    void rowChanged(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void currentRowChanged(int row);

protected:
    bool notifyNow() const { return m_holds == 0; }
    void beginResetNow()
    {
        if (notifyNow())
            Q_EMIT aboutToReset();
    }
    void endResetNow()
    {
        if (notifyNow()) {
            Q_EMIT reset();
            Q_EMIT currentRowChanged(currentRow());
        }
    }

private:
    int m_holds = 0;
};

// An in-memory working table: rows as plain structs, a sort on a list of fields, a row filter
// that can be switched on and off, a current row, and hooks around changes. The rows stay in
// their sorted order; the visible rows are those that pass the filter while it is on. Row
// positions in the interface are visible positions.
//
// Row must provide `static const std::vector<TableField<Row>> &fields()`.
template <typename Row>
class TMemoryTable : public MemoryTableBase
{
public:
    using Filter = std::function<bool(const Row &)>;
    using RowCheck = std::function<bool(const Row &)>;
    using RowNotice = std::function<void()>;

    static int fieldIndex(QStringView name)
    {
        const auto &f = Row::fields();
        for (size_t i = 0; i < f.size(); ++i) {
            if (QStringView(f[i].name).compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    // A closed table has no rows; opening it gives an empty table.
    bool isOpen() const { return m_open; }
    void open()
    {
        beginResetNow();
        m_open = true;
        endResetNow();
    }
    void close()
    {
        beginResetNow();
        m_open = false;
        m_rows.clear();
        m_visible.clear();
        m_current = -1;
        endResetNow();
    }

    int rowCount() const { return static_cast<int>(m_visible.size()); }
    const Row &row(int visibleRow) const { return m_rows[m_visible[visibleRow]]; }
    QVariant value(int visibleRow, int field) const { return Row::fields()[field].value(row(visibleRow)); }
    // Every row in sorted order, filtered or not.
    const std::vector<Row> &allRows() const { return m_rows; }

    // Replaces every row by `rows` (in their order) and opens the table; the first visible row
    // becomes current. The change hooks are not told: this is a load, not an edit.
    void load(std::vector<Row> rows)
    {
        beginResetNow();
        m_open = true;
        m_rows = std::move(rows);
        rebuildView(size_t(-1));
        endResetNow();
    }

    // Appends a row and makes it current. Rows are not re-sorted until the next sort.
    void append(Row r)
    {
        if (!m_open)
            open();
        m_rows.push_back(std::move(r));
        if (!passes(m_rows.back()))
            return;
        m_visible.push_back(m_rows.size() - 1);
        const int pos = rowCount() - 1;
        if (notifyNow())
            Q_EMIT rowInserted(pos);
        setCurrentRow(pos);
        if (m_afterChange)
            m_afterChange();
    }

    // Changes the row in place; a row that no longer passes the filter leaves the view.
    bool edit(int visibleRow, const std::function<void(Row &)> &change)
    {
        if (visibleRow < 0 || visibleRow >= rowCount())
            return false;
        const size_t physical = m_visible[visibleRow];
        change(m_rows[physical]);
        if (!passes(m_rows[physical])) {
            removeFromView(visibleRow);
        } else if (notifyNow()) {
            Q_EMIT rowChanged(visibleRow);
        }
        if (m_afterChange)
            m_afterChange();
        return true;
    }

    // Deletes a row after the before-delete check agrees; answers whether it was deleted.
    bool remove(int visibleRow)
    {
        if (visibleRow < 0 || visibleRow >= rowCount())
            return false;
        if (m_beforeDelete && !m_beforeDelete(row(visibleRow)))
            return false;
        const size_t physical = m_visible[visibleRow];
        removeFromView(visibleRow);
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(physical));
        for (size_t &v : m_visible) {
            if (v > physical)
                --v;
        }
        if (m_afterChange)
            m_afterChange();
        return true;
    }

    // Sorts on the fields named in `fieldList` (names separated by ";"), all in one direction;
    // equal rows keep their order. Unknown names are ignored; an empty list leaves the order.
    void sort(const QString &fieldList, bool descending)
    {
        std::vector<int> keys;
        for (const QString &name : fieldList.split(u';', Qt::SkipEmptyParts)) {
            const int f = fieldIndex(QStringView(name).trimmed());
            if (f >= 0)
                keys.push_back(f);
        }
        if (keys.empty())
            return;
        const auto &fields = Row::fields();
        std::vector<size_t> order(m_rows.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            for (int k : keys) {
                const int c = fields[k].compare(m_rows[a], m_rows[b]);
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        });
        const size_t currentPhysical = m_current >= 0 ? m_visible[m_current] : size_t(-1);
        beginResetNow();
        std::vector<Row> sorted;
        sorted.reserve(m_rows.size());
        size_t newCurrent = size_t(-1);
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] == currentPhysical)
                newCurrent = i;
            sorted.push_back(std::move(m_rows[order[i]]));
        }
        m_rows = std::move(sorted);
        rebuildView(newCurrent);
        endResetNow();
    }

    // The filter applies while it is switched on.
    void setFilter(Filter filter) { m_filter = std::move(filter); }
    bool isFiltered() const { return m_filtered; }
    void setFiltered(bool on)
    {
        const size_t currentPhysical = m_current >= 0 ? m_visible[m_current] : size_t(-1);
        beginResetNow();
        m_filtered = on;
        rebuildView(currentPhysical);
        endResetNow();
    }

    // Current row: -1 when the table shows no rows.
    int currentRow() const override { return m_current; }
    const Row *current() const { return m_current >= 0 ? &row(m_current) : nullptr; }
    void setCurrentRow(int visibleRow)
    {
        if (visibleRow < -1 || visibleRow >= rowCount() || visibleRow == m_current)
            return;
        m_current = visibleRow;
        if (notifyNow())
            Q_EMIT currentRowChanged(m_current);
    }
    // Moves to the first visible row that satisfies `match`; answers whether there was one.
    bool locate(const RowCheck &match)
    {
        for (int i = 0; i < rowCount(); ++i) {
            if (match(row(i))) {
                setCurrentRow(i);
                return true;
            }
        }
        return false;
    }
    // The value of `fieldName` in the row after the current one, else in the row before it (or
    // the row itself when it is the only one); an invalid value when there is none. Moves the
    // current row to the row whose value was taken, as deleting callers expect.
    QVariant neighborValue(const QString &fieldName)
    {
        const int f = fieldIndex(fieldName);
        if (f < 0 || m_current < 0)
            return {};
        // No value, or the number 0 (an id that names nothing), counts as none.
        const auto usable = [](const QVariant &v) {
            if (!v.isValid() || v.isNull())
                return false;
            const int type = v.typeId();
            const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
                || type == QMetaType::ULongLong;
            return !(number && v.toLongLong() == 0);
        };
        if (m_current + 1 < rowCount()) {
            setCurrentRow(m_current + 1);
            const QVariant v = value(m_current, f);
            if (usable(v))
                return v;
            setCurrentRow(m_current - 1);
        }
        if (m_current > 0)
            setCurrentRow(m_current - 1);
        const QVariant v = value(m_current, f);
        return usable(v) ? v : QVariant();
    }

    // Hooks: asked before a row is deleted (false cancels); told after every insert, edit and
    // delete.
    void setBeforeDelete(RowCheck check) { m_beforeDelete = std::move(check); }
    void setAfterChange(RowNotice notice) { m_afterChange = std::move(notice); }

private:
    bool passes(const Row &r) const { return !m_filtered || !m_filter || m_filter(r); }

    void rebuildView(size_t keepPhysical)
    {
        m_visible.clear();
        m_current = -1;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (!passes(m_rows[i]))
                continue;
            if (i == keepPhysical)
                m_current = static_cast<int>(m_visible.size());
            m_visible.push_back(i);
        }
        if (m_current < 0 && !m_visible.empty())
            m_current = 0;
    }

    void removeFromView(int visibleRow)
    {
        const bool tell = notifyNow();
        if (tell)
            Q_EMIT rowAboutToBeRemoved(visibleRow);
        m_visible.erase(m_visible.begin() + visibleRow);
        if (tell)
            Q_EMIT rowRemoved(visibleRow);
        // The row that follows takes the deleted row's place; at the end, the one before it.
        const int old = m_current;
        if (m_current >= rowCount())
            m_current = rowCount() - 1;
        else if (m_current > visibleRow)
            --m_current;
        if (old != m_current || old == visibleRow) {
            if (notifyNow())
                Q_EMIT currentRowChanged(m_current);
        }
    }

    std::vector<Row> m_rows;
    std::vector<size_t> m_visible;
    int m_current = -1;
    bool m_open = false;
    bool m_filtered = false;
    Filter m_filter;
    RowCheck m_beforeDelete;
    RowNotice m_afterChange;
};

// The value of `aField` in the row after the current one, else in the row before; the current
// row moves there. Used before deleting the current row, to know which row to select afterwards.
template <typename Row>
QVariant GetNeighbor(TMemoryTable<Row> &D, const QString &aField)
{
    return D.neighborValue(aField);
}
