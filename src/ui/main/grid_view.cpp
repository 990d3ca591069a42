/*
 * Provides the table view used for the main lists and its item delegate. TGridDelegate draws
 * highlighted rows and a category colour swatch; swatchSide gives the room that swatch takes so
 * FitColumn can include it. TMainGrid keeps its current row in step with a WorkingTableModel, with
 * m_followingTable stopping echo between the two and m_userMoving marking changes caused by keys,
 * mouse or wheel. It also fits column widths, stretches one fill column over the free width,
 * stores column widths, order and sort in a SettingsStore, and turns Delete and typed text into
 * signals.
 */
#include "ui/main/grid_view.h"

#include "store/settings_store.h"
#include "model/business_model.h"
#include "ui/main/qt_colors.h"
#include "ui/main/table_models.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QScopedValueRollback>
#include <QWheelEvent>

#include <algorithm>

namespace {
QString layoutKey(const QTableView *grid, QStringView suffix)
{
    // Gives keys such as "fmMain\" followed by the grid's name and "_Widths" or "_Order".
    return u"fmMain\\" + grid->objectName() + suffix;
}
} // namespace

void TGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    // Rows that keep their background are drawn as not selected, so the selection colour never
    // covers them.
    if (selected && index.data(GridRole::KeepBackgroundWhenSelected).toBool())
        opt.state &= ~QStyle::State_Selected;
    if (index.data(GridRole::Highlight).toBool()) {
        // A highlighted cell shows yellow text when selected and a yellow background with black
        // text otherwise.
        if (selected) {
            opt.palette.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0x00));
        } else {
            opt.backgroundBrush = QColor(0xFF, 0xFF, 0x00);
            opt.palette.setColor(QPalette::Text, Qt::black);
        }
    }
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const int catid = index.data(m_categoryIdRole).toInt();
    if (catid > 0 && m_lookup) {
        if (const TCategory *category = m_lookup(catid); category && HasOwnColours(*category))
            DrawCategorySwatch(*painter, option.rect, *category);
    }
}

int TGridDelegate::swatchSide(const QModelIndex &index, const QRect &cell) const
{
    const int catid = index.data(m_categoryIdRole).toInt();
    if (catid <= 0 || !m_lookup)
        return 0;
    const TCategory *category = m_lookup(catid);
    if (!category || !HasOwnColours(*category))
        return 0;
    // A square two pixels smaller than the cell's shorter side; 0 when no swatch is drawn.
    return std::max(0, std::min(cell.width() - 2, cell.height() - 2));
}

TMainGrid::TMainGrid(const QString &name, QWidget *parent)
    : QTableView(parent)
{
    m_delegate = new TGridDelegate(this);
    setItemDelegate(m_delegate);
    setObjectName(name);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->hide();
    // Rows are all one line: a fixed height keeps a million-row list cheap to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicatorClearable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A title double-click fits by the rows on screen, not by the default sample of rows.
    disconnect(header, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this, &TMainGrid::FitColumn);
    header->viewport()->installEventFilter(this);
    // A double-click on a title body picks the column from the x position recorded by eventFilter,
    // since the signal's own section is not used.
    connect(header, &QHeaderView::sectionDoubleClicked, this, [this](int) {
        const int column = ColumnToFitAt(m_lastTitleClickX);
        if (column >= 0)
            FitColumn(column);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowDoubleClicked(index.row());
    });
    setAlternateRowColor(DefaultAlternateRowColor);
}

void TMainGrid::setAlternateRowColor(TColor color)
{
    m_alternateRowColor = color;
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, ToQColor(color));
    // The alternate colour is light whatever the theme; keep the text readable on it.
    setPalette(p);
}

int TMainGrid::ColumnToFitAt(int headerX) const
{
    const QHeaderView *header = horizontalHeader();
    const int under = header->logicalIndexAt(headerX);
    // Looks 7 pixels to the right of the click. With sections A from 0 to 100 and B from 100 to
    // 200, a click at 150 finds B twice and returns A, the visually previous section; a click at
    // 195 returns whatever lies at 202, or B when nothing does.
    const int right = header->logicalIndexAt(headerX + 7);
    if (right < 0)
        return under;
    const int visual = header->visualIndex(right);
    if (right == under && visual > 0)
        return header->logicalIndex(visual - 1);
    return right;
}

void TMainGrid::FitColumn(int logicalIndex)
{
    if (!model() || logicalIndex < 0 || logicalIndex >= model()->columnCount())
        return;
    const QFontMetrics titleMetrics(horizontalHeader()->font());
    int widest = titleMetrics.horizontalAdvance(
        model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString());
    // A title that carries the sort arrow gets room for the arrow plus 6 pixels.
    if (horizontalHeader()->sortIndicatorSection() == logicalIndex)
        widest += style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this) + 6;
    widest += 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);

    // Only the rows on screen are measured: fitting stays instant on a million rows.
    const int first = std::max(0, rowAt(0));
    // rowAt gives -1 when the rows end above the bottom of the viewport; then every row down to
    // the last is measured.
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = model()->rowCount() - 1;
    const QFontMetrics metrics(font());
    int iconWidth = 0;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, logicalIndex);
        widest = std::max(widest, metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString())
                                      + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1));
        iconWidth = std::max(iconWidth, m_delegate->swatchSide(index, QRect(0, 0, columnWidth(logicalIndex), rowHeight(row))));
    }
    // The width never drops below 10 pixels.
    setColumnWidth(logicalIndex, std::max(10, widest + iconWidth + 4));
}

void TMainGrid::WidenToFit(int logicalIndex, const QString &text)
{
    const int needed = QFontMetrics(font()).horizontalAdvance(text)
                       + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
    // Only widens; a column already wide enough is left as it is.
    if (columnWidth(logicalIndex) < needed)
        setColumnWidth(logicalIndex, needed);
}

void TMainGrid::setWorkingModel(WorkingTableModel *model)
{
    m_model = model;
    setModel(model);
    // Sorting is the table's; the indicator only shows it. Nothing is sorted until a title click.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    // Design widths grow with the font: an average character width of 7 gives a scale of 1.4, so
    // 100 becomes 140. Smaller fonts never shrink them, and a width of 0 or less counts as 70.
    const double scale = std::max(1.0, fontMetrics().averageCharWidth() / 5.0);
    const auto &columns = model->columns();
    for (int c = 0; c < columns.size(); ++c) {
        const int designed = columns.at(c).width > 0 ? columns.at(c).width : 70;
        setColumnWidth(c, static_cast<int>(designed * scale));
    }
    // The table's current row and the grid's follow each other.
    connect(model, &WorkingTableModel::tableCurrentRowChanged, this, [this](int row) {
        if (!m_model || row == currentRow())
            return;
        // The flag stops the currentRowChanged handler below from writing the same row back to the
        // table.
        const QScopedValueRollback guard(m_followingTable, true);
        if (row < 0) {
            // A row below 0 from the table leaves the grid without a current row.
            selectionModel()->clearCurrentIndex();
            return;
        }
        const QModelIndex index = m_model->index(row, std::max(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_followingTable || !m_model || !current.isValid())
            return;
        m_model->setTableCurrentRow(current.row());
        // Only moves made by keys, mouse or wheel announce a chosen row; moves from code stay
        // silent.
        if (m_userMoving)
            Q_EMIT currentRowChosen();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // After a reset the grid takes its current row back from the table, under the same guard.
        const int row = m_model->tableCurrentRow();
        if (row >= 0 && row < m_model->rowCount()) {
            const QScopedValueRollback guard(m_followingTable, true);
            const QModelIndex index = m_model->index(row, 0);
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    });
}

void TMainGrid::setFillColumn(int logicalIndex)
{
    m_fillColumn = logicalIndex;
    // With a fill column the last section no longer stretches; with -1 it does again.
    horizontalHeader()->setStretchLastSection(logicalIndex < 0);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
        // Any other column's resize gives the change back to the fill column.
        if (logical != m_fillColumn)
            fitFillColumn();
    });
    fitFillColumn();
}

void TMainGrid::fitFillColumn()
{
    if (m_fillColumn < 0 || !model() || m_fillColumn >= model()->columnCount())
        return;
    int others = 0;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (c != m_fillColumn && !isColumnHidden(c))
            others += columnWidth(c);
    // The fill column takes what the visible columns leave, but never less than 60 pixels: with an
    // 800-pixel viewport, 650 gives 150 and 780 gives 60.
    const int width = std::max(60, viewport()->width() - others);
    if (width != columnWidth(m_fillColumn))
        setColumnWidth(m_fillColumn, width);
}

void TMainGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitFillColumn();
}

int TMainGrid::currentRow() const
{
    const QModelIndex index = currentIndex();
    // -1 when there is no current index.
    return index.isValid() ? index.row() : -1;
}

bool TMainGrid::locateKey(qint64 key)
{
    if (!model())
        return false;
    // The search starts at row 0 and stops at the first row whose key matches exactly; the current
    // column is kept.
    const QModelIndexList hits = model()->match(model()->index(0, 0), GridRole::RowKey, key, 1, Qt::MatchExactly);
    if (hits.isEmpty())
        return false;
    const QModelIndex target = model()->index(hits.first().row(), std::max(0, currentIndex().column()));
    setCurrentIndex(target);
    scrollTo(target);
    return true;
}

QList<int> TMainGrid::selectedRowNumbers() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // Only rows that are wholly selected are listed, which with row selection is every selected
    // row.
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    return rows;
}

int TMainGrid::fieldColumn(const QString &field) const
{
    if (!model())
        return -1;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (model()->headerData(c, Qt::Horizontal, GridRole::FieldName).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void TMainGrid::SaveLayout(SettingsStore &store) const
{
    const QHeaderView *header = horizontalHeader();
    QStringList widths;
    QStringList order;
    for (int c = 0; c < header->count(); ++c) {
        // Widths are stored by logical index, and the order lists the logical index at each visual
        // position. With "2,0,1", column 2 shows first.
        widths.append(QString::number(header->sectionSize(c)));
        order.append(QString::number(header->logicalIndex(c)));
    }
    store.writeString(layoutKey(this, u"_Widths"), widths.join(u','));
    store.writeString(layoutKey(this, u"_Order"), order.join(u','));
}

void TMainGrid::LoadLayout(const SettingsStore &store)
{
    QHeaderView *header = horizontalHeader();
    const QStringList widths = store.readString(layoutKey(this, u"_Widths")).split(u',', Qt::SkipEmptyParts);
    const QStringList order = store.readString(layoutKey(this, u"_Order")).split(u',', Qt::SkipEmptyParts);
    // A layout saved for another set of columns is ignored.
    if (widths.size() == header->count()) {
        for (int c = 0; c < widths.size(); ++c) {
            const int w = widths.at(c).toInt();
            if (w > 0)
                header->resizeSection(c, w);
        }
    }
    if (order.size() == header->count()) {
        for (int visual = 0; visual < order.size(); ++visual) {
            bool ok = false;
            const int logical = order.at(visual).toInt(&ok);
            if (ok && logical >= 0 && logical < header->count())
                header->moveSection(header->visualIndex(logical), visual);
        }
    }
}

void TMainGrid::SaveGridSort(SettingsStore &store) const
{
    QStringList entries;
    const QHeaderView *header = horizontalHeader();
    const int column = header->sortIndicatorSection();
    if (model() && isSortingEnabled() && column >= 0 && column < model()->columnCount()) {
        const QString field = model()->headerData(column, Qt::Horizontal, GridRole::FieldName).toString();
        if (!field.isEmpty())
            entries.append((header->sortIndicatorOrder() == Qt::DescendingOrder ? u"D" : u"A") + field);
    }
    // This key is the grid's name plus "_sort", without the prefix used for the layout keys.
    store.writeStringList(objectName() + u"_sort", entries);
}

void TMainGrid::LoadGridSort(const SettingsStore &store)
{
    const QStringList entries = store.readStringList(objectName() + u"_sort");
    for (const QString &entry : entries) {
        if (entry.isEmpty())
            continue;
        // The first character is the direction; fields no longer in the model are skipped. Any
        // entry not starting with "D" sorts ascending.
        const int column = fieldColumn(entry.mid(1));
        if (column < 0)
            continue;
        // One sorted column at a time: the first usable entry wins.
        sortByColumn(column, entry.startsWith(u'D') ? Qt::DescendingOrder : Qt::AscendingOrder);
        return;
    }
}

void TMainGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        Q_EMIT deletePressed();
        return;
    }
    const QString text = event->text();
    // Characters from code 28 up, typed with no Ctrl, Alt or Meta (Shift allowed), go to the
    // typedText signal while forwarding is on, instead of to the view's own key search.
    if (m_forwardTyping && !text.isEmpty() && text.at(0).unicode() >= 28
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        Q_EMIT typedText(text);
        return;
    }
    // Selection changes caused by the view's own key handling count as user moves.
    const QScopedValueRollback moving(m_userMoving, true);
    QTableView::keyPressEvent(event);
}

void TMainGrid::mousePressEvent(QMouseEvent *event)
{
    const QScopedValueRollback moving(m_userMoving, true);
    QTableView::mousePressEvent(event);
}

void TMainGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QScopedValueRollback moving(m_userMoving, true);
    QTableView::mouseMoveEvent(event);
}

void TMainGrid::wheelEvent(QWheelEvent *event)
{
    // A wheel step moves the current row by one, in the grid that has the focus.
    TMainGrid *target = qobject_cast<TMainGrid *>(QApplication::focusWidget());
    if (!target)
        target = this;
    // Fine wheels and touchpads send parts of a step: they add up until a whole step is reached.
    m_wheelDelta += event->angleDelta().y();
    // One step is 120 units, and what is left over is kept. A touchpad sending 40, 40 and 40 makes
    // one step on the third event.
    const int steps = m_wheelDelta / 120;
    m_wheelDelta -= steps * 120;
    if (steps == 0 || !target->model() || target->model()->rowCount() == 0) {
        event->accept();
        return;
    }
    if (!target->hasFocus())
        target->setFocus(Qt::MouseFocusReason);
    const int rows = target->model()->rowCount();
    // A step up (positive delta) moves the current row up. The row stays inside the list, and with
    // no current row it lands on row 0.
    const int row = std::clamp(target->currentRow() - steps, 0, rows - 1);
    const QModelIndex index = target->model()->index(row, std::max(0, target->currentIndex().column()));
    const QScopedValueRollback moving(target->m_userMoving, true);
    target->setCurrentIndex(index);
    target->scrollTo(index);
    // The event is always accepted, so the view never scrolls on its own.
    event->accept();
}

bool TMainGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonDblClick)
        m_lastTitleClickX = static_cast<QMouseEvent *>(event)->position().toPoint().x();
    return QTableView::eventFilter(watched, event);
}
