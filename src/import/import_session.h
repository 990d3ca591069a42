#pragma once

#include "import/parsed_transaction.h"
#include "import/stored_matches.h"
#include "ledger/ledger_context.h"
#include "model/business_model.h"

#include <QHash>
#include <QString>

#include <deque>
#include <optional>

class CategoryStore;
class ICSVConfigProvider;
class TCategoryImportPatterns;
class TransactionStore;

// One import: the rows read from a statement file as ledger records, which of them are already
// in the budget file, the categories proposed for them and learned from the user's choices, and
// storing the checked rows. The import window drives it; so does `tallowen-cli import`.
class TImportSession
{
public:
    // What the list keeps of a statement line: the ledger record made from it and the little
    // the window still asks about the line itself. The parsed transaction is let go once
    // adapted; a statement of 100,000 lines is held as 100,000 records, not twice over.
    struct Row {
        TTransaction record;
        bool checked = true;
        bool categoryFromFile = false; // the file's category text named an existing category
        // The line as the file wrote it, when its date or amount could not be read; the user
        // clears it by giving the row a date and an amount.
        QString unreadableText;
        // The statement account the line was read from; shared by all its rows.
        std::shared_ptr<const TParsedAccount> account;
        // The stored transaction this line was imported as (`AlreadyAdded` 1); 0 for a new line.
        int matchedId = 0;
    };

    TImportSession(LedgerContext context, const CategoryStore &categories,
                   const TransactionStore &transactions, TCategoryImportPatterns &patterns);

    // The "Learn" box: choices are learned and spread to other rows.
    bool LearnEnabled = true;
    // The date-order choice for QIF and CSV files: 0 month first, 1 day first. A reader that
    // finds the other order flips it.
    int DateOrderIndex = 0;
    // What the progress window would do; may be empty.
    TLoadCallback LoadProgress;

    // Reads a statement file into the list (replacing it) with the reader its content calls for
    // (DetectStatementKind), marks the rows already in the file, unchecks card payments and
    // unreadable rows, and proposes categories. `dateOrder` overrides the order that
    // DateOrderIndex gives (the command line's y/m/d). Throws StatementFileError when the file
    // cannot be read or the budget file cannot be searched for the rows it holds already (the
    // list is then empty).
    void ShowFile(const QString &fileName, ICSVConfigProvider &csvMapping, const QString &dateOrder = {});

    // The reader callbacks: each delivered transaction becomes a row; a restart empties the list.
    TImportCallbacks Callbacks();
    // After a reader has delivered everything: duplicate marks (FindStoredMatches under `rule`),
    // card payments, categories. Throws StatementFileError, leaving the list empty, when the
    // duplicate search fails.
    void FinishReading(ReferenceRule rule);

    // Fills a ledger record from a parsed transaction.
    static void AdaptParsedTransaction(TTransaction &T, const TParsedTransaction &PT);

    // Sets categories from the learned patterns on every row (but `ignoreRow`) that has none,
    // or whose notes equal `currentDescription`. Nothing while learning is off.
    void ApplyRules(int ignoreRow, const QString &currentDescription);
    // The user chose a category for a row: it is checked, categorised, learned from, and the
    // choice spreads to the rows the new pattern matches.
    void SetCategoryItem(int row, int catid);
    void Learn(const TTransaction &T);
    // "Select All": checks or unchecks every row that is not in the file already and could be read.
    void SelectAll(bool checked);

    // Stores every checked row through `addTransProc` in one database transaction; answers the
    // id of the last one stored, 0 when nothing was.
    int AddImportedTransactions(const TAddTransactionProc &addTransProc);

    std::deque<Row> &Rows() { return m_rows; }
    const std::deque<Row> &Rows() const { return m_rows; }
    void Clear()
    {
        m_rows.clear();
        m_categoryIds.reset();
    }

    // Counts of the last file shown.
    int AlreadyImportedCount() const;
    // Rows left unchecked because their date or amount could not be read.
    int UnreadableRowCount() const;
    static bool Unreadable(const Row &r);
    int CategorisedFromFileCount() const;

private:
    void TryImportCallback(std::unique_ptr<TParsedTransaction> PT);

    LedgerContext m_context;
    const CategoryStore &m_categories;
    const TransactionStore &m_transactions;
    TCategoryImportPatterns &m_patterns;
    // A deque grows without copying what it holds: a growing vector of 100,000 rows would
    // briefly hold its old and its new block, twice the room the rows take.
    std::deque<Row> m_rows;
    // Category ids by upper-cased name while a file is read, built at its first row: a
    // statement of many rows must not compare every category name for every row.
    std::optional<QHash<QString, int>> m_categoryIds;
};
