/*
 * Ties the main window's working tables to the shown period. The constructor wires each table's
 * filter, its delete question and the summary-to-detail link. The Refresh and Load methods read
 * from the open file through the period query functions and load the results into the tables. Most
 * methods return without effect while LedgerContext::db() is null. FromDate and ToDate form a
 * half-open range: UpdateMonth or UpdateDays sets it, and each load and summary reads it.
 */
#include "ledger/ledger_views.h"

#include "i18n/translator.h"
#include "ledger/category_store.h"
#include "ledger/transaction_store.h"
#include "model/user_interaction.h"
#include "store/database.h"

#include <QLocale>

LedgerViews::LedgerViews(LedgerContext context, CategoryStore &categories, TransactionStore &transactions,
                         IMessenger *messenger)
    : m_context(std::move(context))
    , m_categories(categories)
    , m_transactions(transactions)
    , m_messenger(messenger)
{
    // The filter reads Filters when a row is tested, so a new search text only takes effect after
    // applyFilter switches the filter off and on.
    tmTransactions.setFilter([this](const TransactionRow &r) {
        return TestFilter(Filters[veTransactions], r.name, r.notes, r.inflow, r.outflow);
    });
    tmTransactions.setBeforeDelete([this](const TransactionRow &) {
        // A row is deleted only on an explicit Yes; with no messenger, the table refuses every
        // delete.
        return m_messenger
            && m_messenger->ShowMessage(TranslatedText(QStringLiteral("TDM"), 30039), MessageIcon::Question,
                                        MessageButtons::YesNo, MessageAnswer::No) == MessageAnswer::Yes;
    });
    quCategories.setFilter([this](const CategorySummaryRow &r) {
        return TestCategoryFilter(Filters[veCategories], r.name, r.inflow, r.outflow, QLocale());
    });
    // The detail list follows the selected summary row.
    QObject::connect(&quCategories, &MemoryTableBase::currentRowChanged, &quCategories, [this] { RefreshTransCat(0); });
    // These are the default switches; SetFilterSwitch can replace them or add one for another
    // entity.
    m_filterSwitches[veTransactions] = [this](bool on) { tmTransactions.setFiltered(on); };
    m_filterSwitches[veCategories] = [this](bool on) { quCategories.setFiltered(on); };
}

void LedgerViews::UpdateMonth(const QDate &aDate)
{
    if (!m_context.db())
        return;
    FromDate = QDate(aDate.year(), aDate.month(), 1);
    // Any day of a month gives FromDate on its 1st and ToDate on the 1st of the next month;
    // addMonths carries December into the next year.
    ToDate = FromDate.addMonths(1);
}

void LedgerViews::UpdateDays(const QDate &aDate, const QDate &aDateEnd)
{
    if (!m_context.db())
        return;
    FromDate = aDate;
    // Adding one day keeps aDateEnd inside the half-open range: the 5th through the 7th gives
    // [5th, 8th).
    ToDate = (aDateEnd.isValid() ? aDateEnd : aDate).addDays(1);
}

void LedgerViews::RefreshTransactions(int tid)
{
    if (m_context.db())
        LoadTransactionsToMemoryTable(tid);
}

void LedgerViews::LoadTransactionsToMemoryTable(int tid)
{
    // The hold spans close, open, load and locate, so views see a single reset at the end, and the
    // hold also ends on the early return.
    MemoryTableBase::ViewHold hold(tmTransactions);
    // The current tid must be taken before close(), which drops every row and the current row.
    if (tid == 0 && tmTransactions.current())
        tid = tmTransactions.current()->tid;
    tmTransactions.close();
    tmTransactions.open();
    Database *db = m_context.db();
    if (!db)
        return;
    // The table is left open and its views released also when reading fails. The filter stays
    // switched as it was and applies to the new rows.
    tmTransactions.load(LoadPeriodTransactions(*db, FromDate, ToDate));
    // The query's order is replaced by the last sort the user chose.
    SortMemoryDatasetLast();
    // When tid is not found, the first visible row, made current by load, stays current.
    tmTransactions.locate([tid](const TransactionRow &r) { return r.tid == tid; });
}

void LedgerViews::SortMemoryDataset(const QString &fieldname, int sortorder)
{
    SortMemoryDatasetBy = fieldname;
    // Any sortorder other than 1 means ascending; an empty field name is only stored, and the rows
    // keep their order.
    SortMemoryDatasetOrder = sortorder == 1;
    if (!fieldname.isEmpty())
        tmTransactions.sort(fieldname, SortMemoryDatasetOrder);
}

void LedgerViews::SortMemoryDatasetLast()
{
    SortMemoryDataset(SortMemoryDatasetBy, SortMemoryDatasetOrder ? 1 : 0);
}

bool LedgerViews::LocateDate(const QDate &aDate)
{
    if (!m_context.db())
        return false;
    return tmTransactions.locate([&aDate](const TransactionRow &r) { return r.tdate == aDate; });
}

bool LedgerViews::DeleteCurrentTransactionRow()
{
    const TransactionRow *row = tmTransactions.current();
    if (!row || !m_context.db())
        return false;
    const int tid = row->tid;
    // remove() runs the before-delete hook, the Yes/No question; on No, nothing is removed from
    // the table or the file.
    if (!tmTransactions.remove(tmTransactions.currentRow()))
        return false;
    // A row taken out of the working table and left in the file would come back on the next
    // reload.
    if (tid > 0)
        m_transactions.DeleteTransaction(tid);
    m_context.dirty();
    return true;
}

void LedgerViews::UpdateTransactionCategory(int catid)
{
    const TransactionRow *row = tmTransactions.current();
    if (!m_context.db() || !tmTransactions.isOpen() || !row || row->tid <= 0)
        return;
    const int tid = row->tid;
    {
        // The hold ends at the closing brace, so views get their reset before the file is written.
        MemoryTableBase::ViewHold hold(tmTransactions);
        // Type 0 searches all categories; r.name shows the category's name in the row.
        const QString name = m_categories.GetCategoryNameById(0, catid);
        tmTransactions.edit(tmTransactions.currentRow(), [&](TransactionRow &r) {
            r.catid = catid;
            r.name = name;
        });
    }
    m_transactions.UpdateTransactionCategoryInDB(tid, catid);
}

SummaryWindow LedgerViews::SummaryWindowOf(SummaryKind kind) const
{
    // Computed from the current FromDate and ToDate on every call, not cached.
    return SummaryWindowFor(kind, FromDate, ToDate);
}

std::vector<CategorySummaryRow> LedgerViews::RunSummary(SummaryKind kind) const
{
    Database *db = m_context.db();
    // An invalid FromDate means no period was set yet, so the answer is empty.
    if (!db || !FromDate.isValid())
        return {};
    return RunCategorySummary(*db, kind, SummaryWindowOf(kind));
}

void LedgerViews::RefreshCategories(int catid)
{
    Database *db = m_context.db();
    if (!db || !FromDate.isValid())
        return;
    const SummaryWindow window = SummaryWindowOf(SummaryKind::Categories);
    // These are kept so that RefreshTransCat lists the same window the summary counted.
    m_transCatFrom = window.monthStart;
    m_transCatTo = window.windowEnd;
    // Releasing the views announces the current row, which re-runs the detail list.
    MemoryTableBase::ViewHold hold(quCategories);
    if (catid < 0 && quCategories.current())
        catid = quCategories.current()->catid.value_or(-1);
    quCategories.load(RunCategorySummary(*db, SummaryKind::Categories, window));
    LocateCategory(catid);
}

void LedgerViews::LocateCategory(int catid)
{
    if (!m_context.db() || catid < 0)
        return;
    quCategories.locate([catid](const CategorySummaryRow &r) { return r.catid == catid; });
}

void LedgerViews::RefreshTransCat(int tid)
{
    Database *db = m_context.db();
    if (!db)
        return;
    MemoryTableBase::ViewHold hold(quTransCat);
    const CategorySummaryRow *category = quCategories.current();
    // The list follows the selected summary row; a group without a category id lists nothing.
    if (!category || !category->catid || !m_transCatFrom.isValid()) {
        quTransCat.load({});
        return;
    }
    quTransCat.load(LoadCategoryTransactions(*db, *category->catid, m_transCatFrom, m_transCatTo));
    // tid 0 leaves the first loaded row current.
    if (tid > 0)
        quTransCat.locate([tid](const TransactionRow &r) { return r.tid == tid; });
}

void LedgerViews::SetFilterSwitch(TViewEntity ViewEntity, std::function<void(bool)> apply)
{
    m_filterSwitches[ViewEntity] = std::move(apply);
}

void LedgerViews::SetViewFilter(TViewEntity ViewEntity, const QString &sFilter)
{
    // Lower-casing once here lets the filter functions compare against lower-case text.
    Filters[ViewEntity] = sFilter.trimmed().toLower();
    applyFilter(ViewEntity);
}

void LedgerViews::applyFilter(TViewEntity entity)
{
    // An entity without a switch only has its text stored.
    const auto &apply = m_filterSwitches[entity];
    if (!apply)
        return;
    // Off and on again, so that every row is tested anew.
    apply(false);
    // An empty text leaves the filter off, so every row shows.
    if (!Filters[entity].isEmpty())
        apply(true);
}

void LedgerViews::RefreshActualTotals()
{
    Database *db = m_context.db();
    if (!db || !FromDate.isValid())
        return;
    ::RefreshActualTotals(*db, m_categories, FromDate, ToDate, Totals);
}

void LedgerViews::RefreshExpectedTotals()
{
    Database *db = m_context.db();
    if (!db || !FromDate.isValid())
        return;
    // Only FromDate is passed, so after UpdateDays the expected totals still follow the month that
    // FromDate falls in.
    GetExpectedTotals(*db, FromDate, ExpectedIn, ExpectedOut);
}
