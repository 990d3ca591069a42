#include "import/import_session.h"

#include "ledger/month_totals.h"

#include "import/category_import_patterns.h"
#include "import/date_helper.h"
#include "import/import_parser.h"
#include "import/qif_parser.h"
#include "import/utils_csv.h"
#include "ledger/category_store.h"
#include "ledger/transaction_store.h"
#include "model/clock.h"
#include "store/database.h"

#include <QFileInfo>

#include <algorithm>

TImportSession::TImportSession(LedgerContext context, const CategoryStore &categories,
                               const TransactionStore &transactions,
                               TCategoryImportPatterns &patterns)
    : m_context(std::move(context))
    , m_categories(categories)
    , m_transactions(transactions)
    , m_patterns(patterns)
{
}

void TImportSession::AdaptParsedTransaction(TTransaction &T, const TParsedTransaction &PT)
{
    // A CSV mapping without a date column gives no date; a transaction needs a day.
    T.Date = PT.Date().isValid() ? PT.Date().date() : Today();
    T.TransactionType = PT.TransactionType;
    T.AmountIn = PT.AmountIn;
    T.AmountOut = PT.AmountOut;
    T.ImportedCategory = PT.RawCategory;
    T.Notes = PT.Notes();
    T.Reference = PT.Reference;
    T.AccountName = PT.AccountName();
    T.AccountType = PT.AccountType();
}

TImportCallbacks TImportSession::Callbacks()
{
    TImportCallbacks cb;
    cb.View = [this](std::unique_ptr<TParsedTransaction> t) { TryImportCallback(std::move(t)); };
    cb.Reset = [this] {
        DateOrderIndex = DateOrderIndex == 0 ? 1 : 0;
        Clear();
    };
    cb.Load = [this](int mode, int progress) { return !LoadProgress || LoadProgress(mode, progress); };
    return cb;
}

void TImportSession::TryImportCallback(std::unique_ptr<TParsedTransaction> PT)
{
    Row row;
    AdaptParsedTransaction(row.record, *PT);
    row.unreadableText = PT->UnreadableText;
    row.account = PT->Account();
    // As CategoryStore::FindOrAddCategory, by the names gathered once.
    const QString wanted = row.record.ImportedCategory.trimmed().toUpper();
    if (!wanted.isEmpty()) {
        if (!m_categoryIds)
            m_categoryIds = m_categories.CategoryIdsByUpperName();
        if (const auto it = m_categoryIds->constFind(wanted); it != m_categoryIds->cend())
            row.record.Category = it.value();
    }
    if (row.record.Category > 0) {
        // The category is shown in its column; the notes do not repeat it.
        row.record.Notes = PT->NotesWithoutCategory();
        row.categoryFromFile = true;
        // The type follows the category the file names: money in on an expense category is a
        // refund, as it was when the file was written (Tallowen's own export names them so).
        row.record.TransactionType = 0;
        m_transactions.FixTransactionType(row.record);
    }
    row.record.AlreadyAdded = 2;
    m_rows.push_back(std::move(row));
}

void TImportSession::FinishReading(ReferenceRule rule)
{
    m_categoryIds.reset(); // categories may be added before the next file
    std::vector<int> matches;
    if (Database *db = m_context.db()) {
        std::vector<StatementRowKey> keys;
        keys.reserve(m_rows.size());
        for (const Row &r : m_rows) {
            const TTransaction &t = r.record;
            keys.push_back({t.Date, t.AmountIn - t.AmountOut, t.Reference.trimmed(), t.Notes, Unreadable(r)});
        }
        try {
            matches = FindStoredMatches(*db, keys, rule);
        } catch (const DatabaseError &e) {
            // Unmarked rows would all be offered again: nothing is offered instead.
            m_rows.clear();
            throw StatementFileError(
                QStringLiteral("The budget file could not be searched for rows imported before, so nothing was imported: %1")
                    .arg(e.message()));
        }
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        Row &r = m_rows[i];
        r.matchedId = i < matches.size() ? matches[i] : 0;
        const bool inFile = r.matchedId > 0;
        r.record.AlreadyAdded = inFile ? 1 : 2;
        r.checked = !inFile;
        // Card payments are usually recorded from the bank's side.
        if (r.checked && r.record.AccountType == patCreditCard
            && r.record.Notes.toUpper().contains(u"PAYMENT"))
            r.checked = false;
        // A row whose date or amount could not be read would be stored as today or 0.
        if (Unreadable(r))
            r.checked = false;
    }
    ApplyRules(-1, QString());
}

void TImportSession::ShowFile(const QString &fileName, ICSVConfigProvider &csvMapping,
                              const QString &dateOrder)
{
    Clear();
    const QString kind = DetectStatementKind(fileName);
    const QString order = dateOrder.isEmpty() ? TDateHelper::GetDateFormatByIndex(DateOrderIndex) : dateOrder;
    const TImportCallbacks cb = Callbacks();
    if (kind == u"CSV") {
        if (QFileInfo::exists(fileName))
            ReadCSVStatement(fileName, order, cb, csvMapping);
    } else {
        ParseStatementFile(fileName, kind, order, cb);
    }
    // A QIF memo or a CSV reference column may repeat from month to month; an OFX transaction
    // id does not.
    FinishReading(kind == u"QIF" || kind == u"CSV" ? ReferenceRule::WithDateAndAmount : ReferenceRule::IdentifiesAlone);
}

void TImportSession::ApplyRules(int ignoreRow, const QString &currentDescription)
{
    if (!LearnEnabled)
        return;
    const QString d = currentDescription.toUpper().trimmed();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (static_cast<int>(i) == ignoreRow)
            continue;
        TTransaction &t = m_rows[i].record;
        if (t.Category > 0 && t.Notes.toUpper().trimmed() != d)
            continue;
        const int learned = m_patterns.SearchImportPattern(t.Notes);
        // A category the file named stays unless a learned pattern says otherwise.
        if (learned == 0 && m_rows[i].categoryFromFile)
            continue;
        t.Category = learned;
        m_rows[i].categoryFromFile = false;
        t.TransactionType = 0;
        m_transactions.FixTransactionType(t);
    }
}

void TImportSession::Learn(const TTransaction &T)
{
    if (LearnEnabled && !T.Notes.isEmpty())
        m_patterns.LearnImportPattern(T.Notes, T.Category);
}

void TImportSession::SetCategoryItem(int row, int catid)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    Row &r = m_rows[static_cast<size_t>(row)];
    // A row whose date or amount could not be read waits for the user to give it both.
    r.checked = !Unreadable(r);
    r.record.Category = catid;
    r.categoryFromFile = false;
    m_transactions.FixTransactionType(r.record);
    Learn(r.record);
    ApplyRules(row, r.record.Notes);
}

void TImportSession::SelectAll(bool checked)
{
    for (Row &r : m_rows) {
        if (r.record.AlreadyAdded == 2 && !Unreadable(r))
            r.checked = checked;
    }
}

int TImportSession::AddImportedTransactions(const TAddTransactionProc &addTransProc)
{
    Database *db = m_context.db();
    if (!db || !addTransProc)
        return 0;
    int last = 0;
    Transaction transaction(*db);
    // The month sums are recomputed once for the months the rows went to, not row by row.
    MonthTotals::BulkInsert bulk(*db);
    for (Row &r : m_rows) {
        if (!r.checked)
            continue;
        // A row whose type nothing decided yet (a file category, learning off) gets it from its
        // category and amount, so that no transaction is stored without a type.
        m_transactions.FixTransactionType(r.record);
        last = addTransProc(r.record);
    }
    bulk.finish();
    transaction.commit();
    return last;
}

int TImportSession::AlreadyImportedCount() const
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(),
                                          [](const Row &r) { return r.record.AlreadyAdded == 1; }));
}

bool TImportSession::Unreadable(const Row &r)
{
    return !r.unreadableText.isEmpty();
}

int TImportSession::UnreadableRowCount() const
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), &TImportSession::Unreadable));
}

int TImportSession::CategorisedFromFileCount() const
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(),
                                          [](const Row &r) { return r.categoryFromFile; }));
}
