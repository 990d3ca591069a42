/*
 * Shows the transactions of one category, or of all of them, over a date span in a modal grid. A
 * search box filters the rows, and the toolbar's edit and delete actions call procedures the
 * caller hands in. Open fills the owned TransactionTable from the data module and installs the
 * search filter, and the TransactionsModel presents that table to the grid. After an edit or
 * delete that reports a change, RequeryDataset reloads the rows and keeps the sort and the current
 * transaction. ShowTransactionView runs the whole sequence, either for explicit dates or for a
 * range code that RangeOf turns into dates.
 */
#include "ui/dialogs/form_view_transactions.h"

#include "app/data_module.h"
#include "ui/main/grid_view.h"
#include "ui/main/search_box.h"
#include "ui/main/table_models.h"
#include "i18n/date_texts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The title is looked up inside the lambda from the TDM section, so the text is read each time the
// lambda is called, not once here.
GridColumn column(int field, int titleId, int width, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    return {field, [titleId] { return TranslatedText(QStringLiteral("TDM"), titleId); }, width, alignment};
}

} // namespace

TfmTransactionView::TfmTransactionView(Tdm &dm, TTransactionViewCommands commands, QWidget *parent)
    : QDialog(parent)
    , ToolBar2(new QToolBar(this))
    , btTransactionEdit(new QAction(this))
    , btTransactionDelete(new QAction(this))
    , edSearchTransactions(new TSearchBox(this))
    , grTransactionsView(new TMainGrid(QStringLiteral("grTransactionsView"), this))
    , Button1(new QPushButton(this))
    , m_dm(dm)
    , m_commands(std::move(commands))
    , m_table(std::make_unique<TransactionTable>())
{
    setObjectName(QStringLiteral("fmTransactionView"));
    // Adds the maximize-button and system-menu hints to the dialog's own flags.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    setSizeGripEnabled(true);
    btTransactionEdit->setObjectName(QStringLiteral("btTransactionEdit"));
    btTransactionDelete->setObjectName(QStringLiteral("btTransactionDelete"));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar2->addAction(btTransactionEdit);
    ToolBar2->addAction(btTransactionDelete);
    ToolBar2->addSeparator();
    ToolBar2->addWidget(edSearchTransactions);
    edSearchTransactions->setObjectName(QStringLiteral("edSearchTransactions"));
    edSearchTransactions->setMinimumWidth(200);

    m_model = new TransactionsModel(*m_table,
                                    {column(TransactionRow::Tdate, 30003, 74), column(TransactionRow::Name, 30004, 176),
                                     column(TransactionRow::Inflow, 30006, 58, Qt::AlignRight | Qt::AlignVCenter),
                                     column(TransactionRow::Outflow, 30007, 59, Qt::AlignRight | Qt::AlignVCenter),
                                     column(TransactionRow::Notes, 30005, 113)},
                                    this);
    grTransactionsView->setWorkingModel(m_model);
    // Column 4 is Notes, the fifth column in the list above.
    grTransactionsView->setFillColumn(4);
    grTransactionsView->gridDelegate()->setCategoryLookup(
        [this](int id) -> const TCategory * { return m_dm.GetCategoryById(0, id); });

    connect(btTransactionEdit, &QAction::triggered, this, &TfmTransactionView::btTransactionEditClick);
    connect(btTransactionDelete, &QAction::triggered, this, &TfmTransactionView::btTransactionDeleteClick);
    // Only a row with a positive transaction id opens the editor on a double-click; other rows are
    // ignored.
    connect(grTransactionsView, &TMainGrid::rowDoubleClicked, this, [this] {
        const TransactionRow *row = m_table->current();
        if (row && row->tid > 0)
            btTransactionEditClick();
    });
    connect(grTransactionsView, &TMainGrid::deletePressed, this, &TfmTransactionView::btTransactionDeleteClick);
    connect(edSearchTransactions, &TSearchBox::filterChanged, this, &TfmTransactionView::ApplySearch);
    // Leaving the search box moves the focus to the grid.
    connect(edSearchTransactions, &TSearchBox::leaveToGrid, grTransactionsView,
            [this] { grTransactionsView->setFocus(Qt::OtherFocusReason); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button1->setDefault(true);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar2);
    layout->addWidget(grTransactionsView, 1);
    layout->addLayout(bottom);

    for (int id : TranslatedTextIds())
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
    // The search hint and the box's accessible name both come from text 29129 of the TfmMain
    // section.
    edSearchTransactions->setHint(TranslatedText(QStringLiteral("TfmMain"), 29129));
    edSearchTransactions->setAccessibleName(TranslatedText(QStringLiteral("TfmMain"), 29129));
    grTransactionsView->setAccessibleName(windowTitle());
    resize(620, 420);
}

TfmTransactionView::~TfmTransactionView()
{
    // the grid's model reads the table: it goes first
    grTransactionsView->setModel(nullptr);
    delete m_model;
}

const QList<int> &TfmTransactionView::TranslatedTextIds()
{
    static const QList<int> ids{25001, 25002, 25003, 25004, 25005};
    return ids;
}

void TfmTransactionView::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 25001:
        setWindowTitle(value);
        break;
    case 25002:
        btTransactionEdit->setText(value);
        break;
    case 25003:
        btTransactionDelete->setText(value);
        break;
    case 25004:
        Button1->setText(value);
        break;
    default:
        break; // 25005 is part of the title
    }
}

std::pair<QDate, QDate> TfmTransactionView::RangeOf(const QDate &aDate, int viewRange)
{
    // Range code 2 starts on the first day of the year and any other code on the first day of the
    // month, both ending on the month's last day. For a day in month 3, code 2 gives months 1 to 3
    // and code 1 gives month 3 alone.
    const QDate monthEnd(aDate.year(), aDate.month(), aDate.daysInMonth());
    if (viewRange == 2)
        return {QDate(aDate.year(), 1, 1), monthEnd};
    return {QDate(aDate.year(), aDate.month(), 1), monthEnd};
}

bool TfmTransactionView::Open(const QDate &aFromDate, const QDate &aToDate, int CategoryId)
{
    fromDate = aFromDate;
    toDate = aToDate;
    m_categoryId = CategoryId;
    QString title;
    // The category id picks the title: above 0 it is the category's name, 0 gives text 25005 of
    // this form, and below 0 gives text 29075 of TfmMain.
    if (CategoryId > 0)
        title = m_dm.GetCategoryNameById(0, CategoryId);
    else if (CategoryId == 0)
        title = TranslatedText(GetTranslateSectionName(), 25005);
    else
        title = TranslatedText(QStringLiteral("TfmMain"), 29075);
    setWindowTitle(title + u' ' + ShortDateText(fromDate) + QStringLiteral(" - ")
                   + ShortDateText(toDate));
    grTransactionsView->setAccessibleName(windowTitle());
    std::unique_ptr<TransactionTable> rows = m_dm.GetTransactionView(fromDate, toDate, CategoryId, 0);
    // With no table from the data module, Open reports failure and ShowTransactionView skips exec.
    if (!rows)
        return false;
    m_table->load(rows->allRows());
    // The filter reads searchString when it runs, so ApplySearch only has to change the string and
    // filter again.
    m_table->setFilter([this](const TransactionRow &r) {
        return Tdm::TestFilter(searchString, r.name, r.notes, r.inflow, r.outflow);
    });
    // Makes the last row current: with 3 rows, row index 2 starts selected.
    if (m_table->rowCount() > 0)
        m_table->setCurrentRow(m_table->rowCount() - 1);
    edSearchTransactions->showHintIfEmpty();
    return true;
}

void TfmTransactionView::ApplySearch(const QString &text)
{
    // The search text is kept trimmed and in lower case for the filter.
    searchString = text.trimmed().toLower();
    // off and on again, so that every row is tested anew
    m_table->setFiltered(false);
    // An empty search leaves filtering off, so every row shows.
    if (!searchString.isEmpty())
        m_table->setFiltered(true);
}

void TfmTransactionView::RequeryDataset()
{
    const TransactionRow *current = m_table->current();
    // Remembers the current transaction's id so the same transaction can be made current after the
    // reload; 0 means there is none to find.
    const int tid = current ? current->tid : 0;
    std::unique_ptr<TransactionTable> rows = m_dm.GetTransactionView(fromDate, toDate, m_categoryId, 0);
    if (!rows)
        return;
    // Repainting stays off while the rows are replaced, sorted and located, and comes back on at
    // the end.
    setUpdatesEnabled(false);
    m_table->load(rows->allRows());
    const QHeaderView *header = grTransactionsView->horizontalHeader();
    // The sort shown in the header is applied again, since load replaces the rows.
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() >= 0)
        m_model->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    // Finds the row whose tid matches the remembered one.
    if (tid > 0)
        m_table->locate([tid](const TransactionRow &r) { return r.tid == tid; });
    setUpdatesEnabled(true);
}

void TfmTransactionView::btTransactionEditClick()
{
    if (!m_commands.edit || !m_table->current())
        return;
    // A positive answer from the edit procedure means something changed, and the rows are
    // reloaded.
    if (m_commands.edit(*m_table) > 0)
        RequeryDataset();
}

void TfmTransactionView::btTransactionDeleteClick()
{
    if (!m_commands.remove)
        return;
    // The delete procedure gets the grid itself and answers true when the rows must be reloaded.
    if (m_commands.remove(grTransactionsView))
        RequeryDataset();
}

void TfmTransactionView::ShowTransactionView(Tdm &dm, const QDate &aFromDate, const QDate &aToDate, int CategoryId,
                                             const TTransactionViewCommands &commands, QWidget *parent)
{
    TfmTransactionView view(dm, commands, parent);
    if (!view.Open(aFromDate, aToDate, CategoryId))
        return;
    view.exec();
}

void TfmTransactionView::ShowTransactionView(Tdm &dm, const QDate &aDate, int viewRange, int CategoryId,
                                             const TTransactionViewCommands &commands, QWidget *parent)
{
    const auto [from, to] = RangeOf(aDate, viewRange);
    ShowTransactionView(dm, from, to, CategoryId, commands, parent);
}
