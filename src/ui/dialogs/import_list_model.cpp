/*
 * Presents the rows of an import session as a table: each data call reads the session's current
 * rows directly, formats account, date, category, amounts and notes, and picks colours and tips
 * from the row's state. The model keeps its own row count, which changes only through syncRows, so
 * callers must call syncRows or refreshAll after the session gains or loses rows; data and setData
 * also test the session's real size because it can shrink first. Ticking a row through setData
 * writes the session's checked flag and emits checksChanged. Column titles and tip templates are
 * set from outside.
 */
#include "ui/dialogs/import_list_model.h"

#include "app/data_module.h"
#include "i18n/translator.h"
#include "import/import_session.h"
#include "ui/main/grid_view.h"
#include "ui/main/table_models.h"
#include "i18n/date_texts.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace {

// The light green of every other row.
const QColor kOddRowColor(204, 255, 204);
constexpr int kRightAligned = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

ImportListModel::ImportListModel(TImportSession &session, const Tdm &dm, QObject *parent)
    : QAbstractTableModel(parent)
    , m_session(session)
    , m_dm(dm)
{
}

void ImportListModel::syncRows()
{
    const int count = static_cast<int>(m_session.Rows().size());
    // Nothing is reported when the count is unchanged; changed contents go through refreshAll or
    // refreshRow instead.
    if (count == m_rowCount)
        return;
    // Fewer rows means the session started over, so the whole model is reset rather than patched.
    if (count < m_rowCount) {
        beginResetModel();
        m_rowCount = count;
        endResetModel();
        return;
    }
    // Only new rows are announced, so the rows already shown stay in place. Example: with 10 rows
    // known and 25 in the session, rows 10 to 24 are inserted.
    beginInsertRows({}, m_rowCount, count - 1);
    m_rowCount = count;
    endInsertRows();
}

void ImportListModel::refreshAll()
{
    // The row count is matched first, then every cell is marked changed so the view rereads
    // checks, categories and colours.
    syncRows();
    if (m_rowCount > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rowCount - 1, ColumnCount - 1));
}

void ImportListModel::refreshRow(int row)
{
    // Rows the model has not synced yet are ignored like any other out-of-range row.
    if (row >= 0 && row < m_rowCount)
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void ImportListModel::setTitles(const QStringList &titles)
{
    m_titles = titles;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

QString ImportListModel::unknownName() const
{
    // The expense and income lists open with the pseudo category "Unknown".
    const TCategoryList *list = m_dm.GetCategoryList(ctExpenseCategory);
    // Rows without a category show the name of the first expense category; the text is empty when
    // that list is missing or empty.
    return list && !list->empty() ? list->front()->Name : QString();
}

QString ImportListModel::alreadyImportedTip(int matchedId) const
{
    // Read when the tip is asked for: a statement may match many thousands of stored rows.
    TTransaction stored;
    // Without a match id, or when the stored transaction cannot be read, the tip has no details.
    if (matchedId <= 0 || !m_dm.GetTransactionData(matchedId, stored))
        return m_alreadyImportedTip;
    // The net amount is in minus out, so a stored outflow of 50 shows as -50.
    const QString amount = (stored.AmountIn - stored.AmountOut).format(m_locale);
    return m_alreadyImportedTip + u'\n'
        + FormatText(m_matchedTip, {ShortDateText(stored.Date), amount, stored.Notes});
}

int ImportListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: child indexes have no rows.
    return parent.isValid() ? 0 : m_rowCount;
}

int ImportListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImportListModel::data(const QModelIndex &index, int role) const
{
    // A reader that starts over empties the session before the model hears of it.
    if (!index.isValid() || index.row() >= static_cast<int>(m_session.Rows().size()))
        return {};
    const TImportSession::Row &row = m_session.Rows()[static_cast<size_t>(index.row())];
    const TTransaction &t = row.record;
    const bool unreadable = TImportSession::Unreadable(row);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case colAccount:
            return t.AccountName;
        case colDate:
            return ShortDateText(t.Date);
        case colCategory:
            // Only positive ids are looked up by name; 0 and below show the Unknown name.
            return t.Category > 0 ? m_dm.GetCategoryNameById(0, t.Category) : unknownName();
        case colIn:
            return GridAmountText(t.AmountIn, m_locale);
        case colOut:
            return GridAmountText(t.AmountOut, m_locale);
        case colNotes:
            // Unreadable rows show the text from the file in place of the record's notes.
            return unreadable ? row.unreadableText : t.Notes;
        default:
            return {};
        }
    case Qt::CheckStateRole:
        // Only the account column carries the check box.
        return index.column() == colAccount ? QVariant(static_cast<int>(row.checked ? Qt::Checked : Qt::Unchecked))
                                            : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == colIn || index.column() == colOut ? QVariant(kRightAligned) : QVariant();
    case Qt::BackgroundRole:
        // Rows 1, 3, 5 and so on get the green background.
        return index.row() % 2 == 1 ? QVariant(kOddRowColor) : QVariant();
    case Qt::ForegroundRole:
        // An unreadable row is red even if it also counts as already imported.
        if (unreadable)
            return QColor(Qt::red);
        if (t.AlreadyAdded == 1)
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::ToolTipRole:
        if (unreadable)
            return FormatText(m_unreadableTip, {row.unreadableText});
        if (t.AlreadyAdded == 1)
            return alreadyImportedTip(row.matchedId);
        return {};
    case GridRole::CategoryId:
        // The id behind the category name, only for rows with a positive category.
        return index.column() == colCategory && t.Category > 0 ? QVariant(t.Category) : QVariant();
    default:
        return {};
    }
}

bool ImportListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the account column's check state can be changed; the size test covers a session that
    // shrank before syncRows.
    if (role != Qt::CheckStateRole || index.column() != colAccount
        || index.row() >= static_cast<int>(m_session.Rows().size()))
        return false;
    m_session.Rows()[static_cast<size_t>(index.row())].checked
        = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
    refreshRow(index.row());
    // Emitted after the session's flag is written, so listeners read the new value.
    Q_EMIT checksChanged();
    return true;
}

Qt::ItemFlags ImportListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == colAccount)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ImportListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Titles are taken by index; with fewer titles than columns, the remaining headers fall back
    // to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles.at(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && (section == colIn || section == colOut))
        return QVariant(kRightAligned);
    return QAbstractTableModel::headerData(section, orientation, role);
}
