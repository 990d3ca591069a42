/*
 * Exposes the in-memory tables to Qt item views. WorkingTableModel follows the table's reset,
 * insert, change and remove signals with the matching begin and end calls and keeps its own row
 * count in step with them. Subclasses supply displayText and extraData for their fields and
 * install a sort handler. Column lists pair a field with a title function and an alignment, and
 * extra roles carry the row key, category id, highlight and colouring.
 */
#include "ui/main/table_models.h"

#include "i18n/date_texts.h"
#include "i18n/translator.h"
#include "model/business_model.h"
#include "model/clock.h"
#include "ui/main/grid_view.h"
#include "ui/main/italic_text.h"
#include "ui/main/qt_colors.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>

namespace {

QString tdm(int id)
{
    return TranslatedText(QStringLiteral("TDM"), id);
}

// The title is a function rather than a string, so headerData asks for the current translation
// each time it is read.
std::function<QString()> tdmTitle(int id)
{
    return [id] { return tdm(id); };
}

std::function<QString()> mainTitle(int id)
{
    return [id] { return TranslatedText(QStringLiteral("TfmMain"), id); };
}

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

} // namespace

QString GridAmountText(Money amount, const QLocale &locale)
{
    // A zero amount shows as an empty cell instead of 0.00.
    return amount.isZero() ? QString() : amount.format(locale, 2);
}

// --- WorkingTableModel ---

WorkingTableModel::WorkingTableModel(MemoryTableBase &table, QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_columns(std::move(columns))
{
    // The model keeps its own row count: the table has changed already when it announces an
    // append, and views must see the old count until the insert begins.
    m_rowCount = 0;
    // A reset is passed on as beginResetModel and endResetModel, and the count is re-read between
    // the two.
    connect(&table, &MemoryTableBase::aboutToReset, this, [this] { beginResetModel(); });
    connect(&table, &MemoryTableBase::reset, this, [this] {
        m_rowCount = tableRowCount();
        endResetModel();
    });
    connect(&table, &MemoryTableBase::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        m_rowCount = tableRowCount();
        endInsertRows();
    });
    connect(&table, &MemoryTableBase::rowChanged, this, [this](int row) {
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(&table, &MemoryTableBase::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(&table, &MemoryTableBase::rowRemoved, this, [this](int) {
        m_rowCount = tableRowCount();
        endRemoveRows();
    });
    connect(&table, &MemoryTableBase::currentRowChanged, this, &WorkingTableModel::tableCurrentRowChanged);
}

int WorkingTableModel::rowCount(const QModelIndex &parent) const
{
    // The table may have been filled before the model was made.
    if (parent.isValid())
        return 0;
    // The count is read from the table only while the cached count is zero and m_table.viewsHeld()
    // is false.
    if (m_rowCount == 0 && !m_table.viewsHeld())
        const_cast<WorkingTableModel *>(this)->m_rowCount = tableRowCount();
    return m_rowCount;
}

int WorkingTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant WorkingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    const GridColumn &c = m_columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return c.title ? c.title() : QString();
    case Qt::TextAlignmentRole:
        // Centred columns keep a centred header; all others, right-aligned amounts included, get a
        // left-aligned header.
        return QVariant::fromValue(c.alignment == kCentre ? kCentre : (Qt::AlignLeft | Qt::AlignVCenter));
    case GridRole::FieldName:
        return fieldName(c.field);
    default:
        return {};
    }
}

QVariant WorkingTableModel::data(const QModelIndex &index, int role) const
{
    // Rows at or beyond the cached count are refused, so a view never reads a row it has not been
    // told about.
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_columns.size())
        return {};
    const GridColumn &c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), c.field);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    case GridRole::Raw:
        return rawValue(index.row(), c.field);
    default:
        // Any other role goes to extraData, which answers nothing unless a subclass overrides it.
        return extraData(index.row(), index.column(), role);
    }
}

QVariant WorkingTableModel::extraData(int, int, int) const
{
    return {};
}

void WorkingTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size() || !m_sort)
        return;
    // Without a sort handler, or for a column outside the list, sorting does nothing.
    m_sort(fieldName(m_columns.at(column).field), order == Qt::DescendingOrder);
}

void WorkingTableModel::retranslate()
{
    if (!m_columns.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // Only the display role is refreshed, since translation changes the texts but not the keys or
    // colours.
    if (m_rowCount > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1), {Qt::DisplayRole});
}

// --- TransactionsModel ---

TransactionsModel::TransactionsModel(TransactionTable &table, QList<GridColumn> columns, QObject *parent)
    : WorkingTableModel(table, std::move(columns), parent)
    , m_rows(table)
{
    // The sort key is the field name with ";tid" appended before it is passed to m_rows.sort.
    setSortHandler([this](const QString &field, bool descending) { m_rows.sort(field + u";tid", descending); });
}

QList<GridColumn> TransactionsModel::transactionColumns()
{
    return {{TransactionRow::Tdate, tdmTitle(30003), 0},
            {TransactionRow::Name, tdmTitle(30004), 0},
            {TransactionRow::Notes, tdmTitle(30005), 0},
            {TransactionRow::Inflow, tdmTitle(30006), 0, kRight},
            {TransactionRow::Outflow, tdmTitle(30007), 0, kRight}};
}

QList<GridColumn> TransactionsModel::categoryTransactionColumns()
{
    return {{TransactionRow::Tdate, tdmTitle(30003), 54},
            {TransactionRow::Inflow, tdmTitle(30006), 54, kRight},
            {TransactionRow::Outflow, tdmTitle(30007), 56, kRight},
            {TransactionRow::Notes, tdmTitle(30005), 115}};
}

void TransactionsModel::setHighlightedName(const QString &name)
{
    // Setting the same name again sends no signal.
    if (name == m_highlightedName)
        return;
    m_highlightedName = name;
    // Only the highlight role of all rows is refreshed when the name changes.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {GridRole::Highlight});
}

QString TransactionsModel::displayText(int row, int field) const
{
    const TransactionRow &r = m_rows.row(row);
    switch (field) {
    case TransactionRow::Tdate:
        return ShortDateText(r.tdate);
    case TransactionRow::Inflow:
        return GridAmountText(r.inflow, m_locale);
    case TransactionRow::Outflow:
        return GridAmountText(r.outflow, m_locale);
    case TransactionRow::Name:
        return r.name;
    case TransactionRow::Notes:
        // One line in the grid: line breaks of the notes show as blanks.
        return QString(r.notes).replace(u'\n', u' ').remove(u'\r');
    case TransactionRow::TypeId:
        // Only expense and income types get a text; any other type shows an empty cell.
        return r.typeId == ttExpense ? tdm(30037) : (r.typeId == ttIncome ? tdm(30036) : QString());
    default:
        return m_rows.value(row, field).toString();
    }
}

QVariant TransactionsModel::extraData(int row, int column, int role) const
{
    const TransactionRow &r = m_rows.row(row);
    switch (role) {
    case GridRole::RowKey:
        return r.tid;
    case GridRole::CategoryId:
        // The category id is given only on the name column, so only that cell can show a category
        // swatch.
        return columns().at(column).field == TransactionRow::Name ? QVariant(r.catid) : QVariant();
    case GridRole::Highlight:
        return columns().at(column).field == TransactionRow::Name && !m_highlightedName.isEmpty()
               && r.name == m_highlightedName;
    case Qt::FontRole:
        // When m_italicAutoRows is on, rows with an atid above zero use the italic font that
        // ItalicWhereItDraws picks for that cell's text.
        if (m_italicAutoRows && r.atid > 0)
            return ItalicWhereItDraws(QApplication::font(), displayText(row, columns().at(column).field));
        return {};
    default:
        return {};
    }
}

// --- ScheduleModel ---

namespace {
QList<GridColumn> scheduleColumns()
{
    // Each column title is a function that calls ScheduleFieldLabel, so it follows the current
    // language.
    const auto label = [](int field) { return [field] { return ScheduleFieldLabel(field); }; };
    return {{ScheduleRow::Hold, mainTitle(29093), 33, kCentre},
            {ScheduleRow::TypeId, label(ScheduleRow::TypeId), 55},
            {ScheduleRow::Name, label(ScheduleRow::Name), 105},
            {ScheduleRow::Stype, label(ScheduleRow::Stype), 79},
            {ScheduleRow::Tnext, label(ScheduleRow::Tnext), 58},
            {ScheduleRow::Tend, label(ScheduleRow::Tend), 60},
            {ScheduleRow::Inflow, label(ScheduleRow::Inflow), 56, kRight},
            {ScheduleRow::Outflow, label(ScheduleRow::Outflow), 48, kRight},
            {ScheduleRow::Notes, label(ScheduleRow::Notes), 87}};
}
} // namespace

ScheduleModel::ScheduleModel(ScheduleTable &table, const ScheduleKinds &kinds, QObject *parent)
    : WorkingTableModel(table, scheduleColumns(), parent)
    , m_rows(table)
    , m_kinds(kinds)
{
    setSortHandler([this](const QString &field, bool descending) { m_rows.sort(field, descending); });
}

void ScheduleModel::setShownMonth(const QDate &first, const QDate &last)
{
    if (first == m_monthFirst && last == m_monthLast)
        return;
    m_monthFirst = first;
    m_monthLast = last;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QString ScheduleModel::displayText(int row, int field) const
{
    if (field == ScheduleRow::Hold)
        return m_rows.row(row).hold > 0 ? QStringLiteral("\u2713") : QString();
    if (field == ScheduleRow::Tnext || field == ScheduleRow::Tend) {
        // The shown text decides whether the date is blank; the grid writes it in the short form.
        const ScheduleRow &r = m_rows.row(row);
        const QString shown = ScheduleShownText(r, field, m_kinds, m_locale);
        const QDate date = field == ScheduleRow::Tnext ? r.tnext : r.tend;
        // A date whose shown text is empty, or that is invalid, leaves the cell blank.
        return shown.isEmpty() || !date.isValid() ? QString() : ShortDateText(date);
    }
    return ScheduleShownText(m_rows.row(row), field, m_kinds, m_locale);
}

QVariant ScheduleModel::extraData(int row, int column, int role) const
{
    const ScheduleRow &r = m_rows.row(row);
    const int field = columns().at(column).field;
    switch (role) {
    case GridRole::RowKey:
        return r.atid;
    case GridRole::CategoryId:
        return field == ScheduleRow::Name ? QVariant(r.catid) : QVariant();
    default:
        break;
    }
    constexpr int random = 6;
    const QDate today = Today();
    // Rows whose stype equals random are never coloured. A held row with tnext today or earlier
    // and no tend before tnext is magenta; a row with tend before tnext is greyed.
    const bool notEnded = !r.tend.isValid() || r.tend >= r.tnext;
    const bool overdueHeld = r.hold > 0 && r.tnext.isValid() && r.tnext <= today && notEnded && r.stype != random;
    if (overdueHeld) {
        // Magenta on every cell; on the selected row only the hold cell keeps it.
        if (role == Qt::BackgroundRole)
            return QBrush(QColor(0xFF, 0x00, 0xFF));
        if (role == GridRole::KeepBackgroundWhenSelected)
            return field == ScheduleRow::Hold;
        if (role == Qt::ForegroundRole)
            return QApplication::palette().brush(QPalette::Text);
        return {};
    }
    const bool ended = r.tend.isValid() && r.tend < r.tnext && r.stype != random;
    if (ended) {
        if (role == Qt::ForegroundRole)
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    }
    const bool amount = (field == ScheduleRow::Inflow && !r.inflow.isZero()) || (field == ScheduleRow::Outflow && !r.outflow.isZero());
    // For example, an expense with a non-zero outflow and tnext inside the shown month gets a
    // yellow outflow cell with black text; an income row's amount cell turns green.
    if (amount && r.stype != random && notEnded && m_monthFirst.isValid() && r.tnext >= m_monthFirst && r.tnext <= m_monthLast) {
        if (role == Qt::BackgroundRole)
            return QBrush(r.typeId == ttExpense ? QColor(0xFF, 0xFF, 0x00) : QColor(0x00, 0xFF, 0x00));
        if (role == Qt::ForegroundRole)
            return QBrush(Qt::black);
    }
    return {};
}

// --- CategorySummaryModel ---

namespace {
QList<GridColumn> summaryColumns()
{
    return {{CategorySummaryRow::Ctypeid, mainTitle(29123), 76},
            {CategorySummaryRow::Name, tdmTitle(30004), 164},
            {CategorySummaryRow::Groupname, tdmTitle(30010), 70},
            {CategorySummaryRow::Tcount, tdmTitle(30012), 44, kRight},
            {CategorySummaryRow::Inflow, tdmTitle(30006), 57, kRight},
            {CategorySummaryRow::Outflow, tdmTitle(30007), 53, kRight},
            {CategorySummaryRow::InflowYTD, tdmTitle(30043), 50, kRight},
            {CategorySummaryRow::OutflowYTD, tdmTitle(30045), 54, kRight},
            {CategorySummaryRow::YtdNet, tdmTitle(30044), 0, kRight}};
}
} // namespace

CategorySummaryModel::CategorySummaryModel(CategorySummaryTable &table, QObject *parent)
    : WorkingTableModel(table, summaryColumns(), parent)
    , m_rows(table)
{
    setSortHandler([this](const QString &field, bool descending) { m_rows.sort(field, descending); });
}

QString CategorySummaryModel::displayText(int row, int field) const
{
    const CategorySummaryRow &r = m_rows.row(row);
    switch (field) {
    case CategorySummaryRow::Ctypeid:
        return GetCTypeIdName(r.ctypeid);
    case CategorySummaryRow::Name:
        return r.name;
    case CategorySummaryRow::Groupname:
        return r.groupname;
    case CategorySummaryRow::Tcount:
        // A count of zero leaves the cell empty, the same way amounts do.
        return r.tcount == 0 ? QString() : m_locale.toString(r.tcount);
    case CategorySummaryRow::Inflow:
        return GridAmountText(r.inflow, m_locale);
    case CategorySummaryRow::Outflow:
        return GridAmountText(r.outflow, m_locale);
    case CategorySummaryRow::InflowYTD:
        return GridAmountText(r.inflowYTD, m_locale);
    case CategorySummaryRow::OutflowYTD:
        return GridAmountText(r.outflowYTD, m_locale);
    case CategorySummaryRow::YtdNet:
        return GridAmountText(r.YTDNet, m_locale);
    default:
        return m_rows.value(row, field).toString();
    }
}

QVariant CategorySummaryModel::extraData(int row, int column, int role) const
{
    const CategorySummaryRow &r = m_rows.row(row);
    const int field = columns().at(column).field;
    switch (role) {
    case GridRole::RowKey:
        // A row without a category id answers 0.
        return r.catid.value_or(0);
    case GridRole::CategoryId:
        return field == CategorySummaryRow::Name ? QVariant(r.catid.value_or(0)) : QVariant();
    case GridRole::YearToDate:
        return field == CategorySummaryRow::InflowYTD || field == CategorySummaryRow::OutflowYTD
               || field == CategorySummaryRow::YtdNet;
    case Qt::BackgroundRole:
        // The three year-to-date columns use the button colour as their background to set them
        // apart from the other columns.
        if (field == CategorySummaryRow::InflowYTD || field == CategorySummaryRow::OutflowYTD
            || field == CategorySummaryRow::YtdNet)
            return QApplication::palette().brush(QPalette::Button);
        return {};
    default:
        return {};
    }
}
