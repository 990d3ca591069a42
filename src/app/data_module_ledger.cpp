// The ledger's part of the data module: hands over to the transaction and category stores and
// to the views of the shown period.

#include "app/data_module.h"

#include "ledger/category_palette.h"
#include "ledger/category_store.h"
#include "ledger/initial_categories.h"
#include "ledger/ledger_views.h"
#include "ledger/month_totals.h"
#include "ledger/transaction_store.h"
#include "model/clock.h"
#include "store/database.h"

// Bundles the ledger's context, stores and views. Members are built in declaration order, and each
// later one takes references to earlier ones, so reordering the fields would hand out references
// to objects not yet constructed.
struct Tdm::LedgerParts {
    // Both context callbacks ask dm at each call, so a database opened or swapped after
    // construction is the one the stores reach. dm owns the parts through m_ledger, so the
    // captured reference outlives them.
    explicit LedgerParts(Tdm &dm)
        : context{[&dm] { return dm.db(); }, [&dm] { dm.MarkFileChanged(); }}
        , categories(context)
        , transactions(context, categories)
        , views(context, categories, transactions, dm.messenger())
    {
    }
    LedgerContext context;
    CategoryStore categories;
    TransactionStore transactions;
    LedgerViews views;
};

// Defined here, where LedgerParts is complete, because delete needs the full type; the owning
// pointer can then be declared where only the name is known.
void Tdm::LedgerPartsDeleter::operator()(LedgerParts *parts) const
{
    delete parts;
}

// const so the const accessors below can reach the stores; the first call builds the parts on a
// non-const dm through const_cast, which is why m_ledger can be reset here.
Tdm::LedgerParts &Tdm::ledgerParts() const
{
    // Made on first use, so that every start-up path finds the ledger ready.
    if (!m_ledger)
        m_ledger.reset(new LedgerParts(const_cast<Tdm &>(*this)));
    return *m_ledger;
}

CategoryStore &Tdm::categoryStore() const { return ledgerParts().categories; }
TransactionStore &Tdm::transactionStore() const { return ledgerParts().transactions; }
LedgerViews &Tdm::ledger() const { return ledgerParts().views; }

// Does nothing while no database is open; otherwise hands the open file to MonthTotals::Ensure
// with the options' progress reporter and the TdmText(30013) message.
void Tdm::PrepareLedgerTables()
{
    if (Database *file = db())
        MonthTotals::Ensure(*file, m_options.progress, TdmText(30013));
}

// --- transactions ---

int Tdm::AddTransactionToDB(TTransaction &t) { return transactionStore().AddTransactionToDB(t); }
void Tdm::UpdateTransactionInDB(const TTransaction &t) { transactionStore().UpdateTransactionInDB(t); }
void Tdm::DeleteTransaction(int tId) { transactionStore().DeleteTransaction(tId); }
void Tdm::DeleleTransactionsInDateRange(const QDate &d1, const QDate &d2) { transactionStore().DeleleTransactionsInDateRange(d1, d2); }
int Tdm::GetTransactionCount(const QDate &d1, const QDate &d2) const { return transactionStore().GetTransactionCount(d1, d2); }
bool Tdm::GetTransactionData(int tid, TTransaction &T) const { return transactionStore().GetTransactionData(tid, T); }
// Unlike its neighbours this goes to the views, not the transaction store; the per-row write is
// UpdateTransactionCategoryInDB.
void Tdm::UpdateTransactionCategory(int catid) { ledger().UpdateTransactionCategory(catid); }
void Tdm::UpdateTransactionCategoryInDB(int tId, int catid) { transactionStore().UpdateTransactionCategoryInDB(tId, catid); }
bool Tdm::DeleteTransactions(const QList<int> &tIds, QString *error) { return transactionStore().DeleteTransactions(tIds, error); }
bool Tdm::SetTransactionsCategory(const QList<int> &tIds, int catid, QString *error)
{
    return transactionStore().SetTransactionsCategory(tIds, catid, error);
}
int Tdm::SearchTransactionReference(const QString &r) const { return transactionStore().SearchTransactionReference(r); }
QDate Tdm::GetEarliestDate() const { return transactionStore().GetEarliestDate(); }
void Tdm::FixTransactionType(TBaseTransaction &T) const { transactionStore().FixTransactionType(T); }

void Tdm::AssignTransaction(TTransaction &t, const QDate &aDate, int aType, int aCategoryId, Money anAmount,
                            const QString &aNotes) const
{
    transactionStore().AssignTransaction(t, aDate, aType, aCategoryId, anAmount, aNotes);
}

// The callback captures this, so it must not be called after this data module is gone; each call
// returns AddTransactionToDB's result.
TAddTransactionProc Tdm::AddTransactionProc()
{
    return [this](TTransaction &t) { return AddTransactionToDB(t); };
}

namespace {
// Settings key for the last viewed transaction per budget file, e.g. alias Home gives
// Home_LastTransaction; with no current file the key is just _LastTransaction, shared by all such
// sessions.
QString lastTransactionKey(const std::optional<TBudgetFile> &file)
{
    return (file ? file->Alias : QString()) + QStringLiteral("_LastTransaction");
}
} // namespace

// Nothing is written without a connection or a current row, or for an id of zero or below,
// matching RestoreLastTransactionId, which treats such ids as none saved.
void Tdm::SaveCurrentTransactionId()
{
    const TransactionRow *row = ledger().tmTransactions.current();
    if (!CheckConnection() || !row || row->tid <= 0)
        return;
    Storage().writeInteger(lastTransactionKey(CurrentBudgetFile), row->tid);
}

// Tries in turn the saved transaction id, today's date, the table's last row, and finally the
// latest transaction date; each step returns as soon as it succeeds.
void Tdm::RestoreLastTransactionId(const std::function<void(const QDate &)> &DateUpdateCallback)
{
    TransactionTable &table = ledger().tmTransactions;
    if (!table.isOpen())
        return;
    MemoryTableBase::ViewHold hold(table);
    // 0 is both the default for a missing key and a value the check rejects, so a first run falls
    // straight through to the date-based steps.
    const int tid = Storage().readInteger(lastTransactionKey(CurrentBudgetFile), 0);
    if (tid > 0 && table.locate([tid](const TransactionRow &r) { return r.tid == tid; }))
        return;
    if (LocateDate(Today()))
        return;
    // Today has no row, so the table's last row is taken; the count check keeps rowCount() - 1
    // from being -1.
    if (table.rowCount() > 0) {
        table.setCurrentRow(table.rowCount() - 1);
        return;
    }
    // Reached only with an empty table. The callback must move the shown period to the latest date
    // before LocateDate can find it; with no callback or no valid date the table keeps no current
    // row.
    const QDate latest = transactionStore().GetLatestDate();
    if (latest.isValid() && DateUpdateCallback) {
        DateUpdateCallback(latest);
        LocateDate(latest);
    }
}

// --- categories ---

void Tdm::LoadCategories() { categoryStore().LoadCategories(); }
const TCategoryList *Tdm::GetCategoryList(int aType) const { return categoryStore().GetCategoryList(aType); }
const QStringList &Tdm::CategoryGroups() const { return categoryStore().CategoryGroups(); }
int Tdm::GetCategoryIndex(int aType, int Category) const { return categoryStore().GetCategoryIndex(aType, Category); }
int Tdm::GetCategoryId(int aType, int Index) const { return categoryStore().GetCategoryId(aType, Index); }
CategoryListModel *Tdm::GetCategoryListModel(int aType) const { return categoryStore().GetCategoryListModel(aType); }
TCategory *Tdm::GetCategoryById(int aType, int Id) const { return categoryStore().GetCategoryById(aType, Id); }
QString Tdm::GetCategoryNameById(int aType, int Id) const { return categoryStore().GetCategoryNameById(aType, Id); }
int Tdm::GetCategoryTypeById(int aType, int Id) const { return categoryStore().GetCategoryTypeById(aType, Id); }
TColor Tdm::GetCategoryBackColor(int aType, int Id) const { return categoryStore().GetCategoryBackColor(aType, Id); }
TColor Tdm::GetColor(int index) { return ::GetColor(index); }
TColor Tdm::NextPaletteColor() { return categoryStore().NextPaletteColor(); }
int Tdm::MaxColorUsed() const { return categoryStore().MaxColorUsed; }
TCategory *Tdm::GetUnknownCategory() { return categoryStore().GetUnknownCategory(); }
TCategory *Tdm::GetAddNewCategory() { return categoryStore().GetAddNewCategory(); }
int Tdm::AddCategory(TCategory &T, bool ReloadCategories) { return categoryStore().AddCategory(T, ReloadCategories); }
int Tdm::AddCategoryInitial(TCategory &T) { return categoryStore().AddCategory(T, false); }

// Returns false without a connection. AddCategoryInitial adds without reloading per category, so
// the lists are reloaded once at the end, and only when something was added.
bool Tdm::CategoriesInitialSetup(IInitialCategorySetup &setup)
{
    if (!Connected())
        return false;
    const bool added = setup.GetInitialCategories([this](TCategory &T) { return AddCategoryInitial(T); },
                                                  [this](const QString &name) { return CheckCategoryNameExists(name); });
    if (added)
        LoadCategories();
    return added;
}
void Tdm::UpdateCategory(const TCategory &T) { categoryStore().UpdateCategory(T); }
// Returns false with the import patterns untouched when the store refuses; patterns are reloaded
// only if they were already loaded.
bool Tdm::ReplaceAndDeleteCategory(int catid, int newcatid)
{
    if (!categoryStore().ReplaceAndDeleteCategory(catid, newcatid))
        return false;
    // The learned patterns in memory point where the file's do now.
    if (m_importPatterns)
        LoadCategoryImportPatterns();
    return true;
}
bool Tdm::CheckExistingTransactions(int catid) const { return categoryStore().CheckExistingTransactions(catid); }
bool Tdm::CheckExistingRecurringTransactions(int catid) const { return categoryStore().CheckExistingRecurringTransactions(catid); }
bool Tdm::CheckCategoryNameExists(const QString &CategoryName) const { return categoryStore().CheckCategoryNameExists(CategoryName); }
void Tdm::FindOrAddCategory(TBaseTransaction &T) const { categoryStore().FindOrAddCategory(T); }
// LastCategory is set unconditionally before the views move, so it holds the requested id whether
// or not the views find it.
void Tdm::LocateCategory(int catid)
{
    LastCategory = catid;
    ledger().LocateCategory(catid);
}

// --- shown period, summaries and totals ---

QDate Tdm::FromDate() const { return ledger().FromDate; }
QDate Tdm::ToDate() const { return ledger().ToDate; }
void Tdm::UpdateMonth(const QDate &aDate) { ledger().UpdateMonth(aDate); }
void Tdm::UpdateDays(const QDate &aDate, const QDate &aDateEnd) { ledger().UpdateDays(aDate, aDateEnd); }
void Tdm::RefreshCategories(int catid) { ledger().RefreshCategories(catid); }
void Tdm::RefreshTransCat(int tid) { ledger().RefreshTransCat(tid); }
CategorySummaryTable &Tdm::quCategories() const { return ledger().quCategories; }
TransactionTable &Tdm::quTransCat() const { return ledger().quTransCat; }

std::vector<CategorySummaryRow> Tdm::RunSummary(SummaryKind kind) const
{
    return ledger().RunSummary(kind);
}

Money Tdm::GetInitialRunningTotal(const QDate &fromDate) const
{
    Database *file = db();
    return file ? InitialRunningTotal(*file, fromDate) : Money();
}

// An empty catid is passed through unchanged; with no open database the series is empty.
std::vector<MonthAmount> Tdm::GetMonthSeries(std::optional<int> catid, const QDate &fromDate, const QDate &toDate) const
{
    Database *file = db();
    return file ? MonthSeries(*file, catid, fromDate, toDate) : std::vector<MonthAmount>();
}

// These return totals as stored in the views; nothing here recomputes them.
Money Tdm::TotalIn() const { return ledger().Totals.TotalIn; }
Money Tdm::TotalOut() const { return ledger().Totals.TotalOut; }
Money Tdm::NetIncome() const { return ledger().Totals.NetIncome; }
Money Tdm::RunningTotal() const { return ledger().Totals.RunningTotal; }
Money Tdm::ExpectedIn() const { return ledger().ExpectedIn; }
Money Tdm::ExpectedOut() const { return ledger().ExpectedOut; }
const TDailyTotals &Tdm::DailyTotals() const { return ledger().Totals.DailyTotals; }
void Tdm::RefreshActualTotals() { ledger().RefreshActualTotals(); }
void Tdm::RefreshExpectedTotals() { ledger().RefreshExpectedTotals(); }

// Returns true even when no database is open, and then leaves both result arguments as the caller
// passed them.
bool Tdm::GetExpectedTotals(const QDate &aDate, Money &ExpectedInResult, Money &ExpectedOutResult) const
{
    if (Database *file = db())
        ::GetExpectedTotals(*file, aDate, ExpectedInResult, ExpectedOutResult);
    return true;
}

// --- the transactions working table ---

TransactionTable &Tdm::tmTransactions() const { return ledger().tmTransactions; }
void Tdm::RefreshTransactions(int tid) { ledger().RefreshTransactions(tid); }
void Tdm::LoadTransactionsToMemoryTable(int tid) { ledger().LoadTransactionsToMemoryTable(tid); }
void Tdm::SortMemoryDataset(const QString &fieldname, int sortorder) { ledger().SortMemoryDataset(fieldname, sortorder); }
void Tdm::SortMemoryDatasetLast() { ledger().SortMemoryDatasetLast(); }
void Tdm::SetViewFilter(TViewEntity ViewEntity, const QString &sFilter) { ledger().SetViewFilter(ViewEntity, sFilter); }
const std::array<QString, ViewEntityCount> &Tdm::Filters() const { return ledger().Filters; }
bool Tdm::LocateDate(const QDate &aDate) { return ledger().LocateDate(aDate); }
bool Tdm::DeleteCurrentTransactionRow() { return ledger().DeleteCurrentTransactionRow(); }

bool Tdm::TestFilter(const QString &sfilter, const QString &name, const QString &notes, Money inflow, Money outflow)
{
    return ::TestFilter(sfilter, name, notes, inflow, outflow);
}

// Builds a table of its own, apart from the working table, owned by the caller; nullptr with no
// open database. A tid above 0 is made current if the view holds it.
std::unique_ptr<TransactionTable> Tdm::GetTransactionView(const QDate &fromDate, const QDate &toDate, int CategoryId,
                                                          int tid) const
{
    Database *file = db();
    if (!file)
        return nullptr;
    auto view = std::make_unique<TransactionTable>();
    view->load(LoadTransactionView(*file, fromDate, toDate, CategoryId));
    if (tid > 0)
        view->locate([tid](const TransactionRow &r) { return r.tid == tid; });
    return view;
}
