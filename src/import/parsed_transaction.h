#pragma once

#include "model/money.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TParsedTransaction;

// Account kinds of a statement file (`TParsedAccount::AccountType`).
enum ParsedAccountType : uint8_t {
    patNone = 0,
    patBank = 1,
    patCreditCard = 2,
    patCash = 3,
    patInvestment = 4,
    patOtherAsset = 5,
    patOtherLiability = 6,
    patCreditLine = 7,
};

// One account of a statement file.
//
// Ownership: every transaction of the account holds the account through a shared pointer, so an
// account lives exactly as long as a reader or one of its transactions needs it; the account's
// own list of transactions does not own them. Destroying the last transaction therefore frees
// the account, and nothing can free an account under its transactions.
class TParsedAccount
{
public:
    static std::shared_ptr<TParsedAccount> Create(const QString &fileName);
    ~TParsedAccount();
    TParsedAccount(const TParsedAccount &) = delete;
    TParsedAccount &operator=(const TParsedAccount &) = delete;

    QString AccountName;    // QIF `N` of an account block; OFX <ACCTTYPE>
    QString BankID;
    QString AccountID;      // OFX <ACCTID>; QIF `T` of an account block
    QString AccountRawType; // QIF type header value; "Bank", "Credit Card" or "Investment" for OFX
    uint8_t AccountType = patNone;
    QString Currency;
    QString RawBalance;     // closing balance as written; ApplyBalance turns it into Balance
    Money Balance;
    QString FileName;
    QString IntuBID;
    QString FinancialOrganization;
    QString FinancialOrganizationID;

    // The live transactions in the order they were created.
    const std::vector<TParsedTransaction *> &Transactions() const;
    bool HasTransactions() const { return m_liveCount > 0; }
    // Earliest and latest transaction dates; null while there are none.
    QDateTime MinDate() const;
    QDateTime MaxDate() const;
    void UpdateMinMaxDateForTransaction(const TParsedTransaction &t);
    void RefreshMinMaxDate();

    // "Name (Id)" when both are known, otherwise whichever is.
    QString AccountLabel() const;
    // Reads RawBalance into Balance when it is a number, then gives every transaction the
    // balance after itself, walking back from the closing balance.
    void ApplyBalance();
    // Classifies a free text ("VISA GOLD", "Savings") into an account kind; patNone when unknown.
    static uint8_t GetAccountType(const QString &s);

    // Number of accounts alive in the process.
    static int RegisteredCount();

private:
    friend class TParsedTransaction;
    explicit TParsedAccount(QString fileName);
    void AddTransaction(TParsedTransaction *t);
    void RemoveTransaction(TParsedTransaction *t);
    void compact() const;

    // Removed transactions leave a null slot until the next read of the list: a statement of
    // 100,000 lines must be freed in linear time whatever order its lines go in.
    mutable std::vector<TParsedTransaction *> m_transactions;
    mutable bool m_hasHoles = false;
    int m_liveCount = 0;
    mutable QDateTime m_minDate;
    mutable QDateTime m_maxDate;
    mutable bool m_rangeStale = false;
};

// One statement line as a reader found it. Amounts are never negative; which side they are on
// says whether money came in or went out.
class TParsedTransaction
{
public:
    // A transaction of `account` (appended to its list), or of no account.
    explicit TParsedTransaction(std::shared_ptr<TParsedAccount> account = {});
    ~TParsedTransaction();
    TParsedTransaction(const TParsedTransaction &) = delete;
    TParsedTransaction &operator=(const TParsedTransaction &) = delete;

    int Row = 0;               // 1-based number under which the reader delivered it
    int Id = 0;                // spare
    int TransactionType = 0;   // 0 not known yet, 1 expense, 2 income (CSV)
    Money AmountIn;
    Money AmountOut;
    int Category = 0;          // spare
    QString RawCategory;       // category text from the file
    QString Memo;
    QString Payee;
    QString Reference;         // the bank's unique reference: drives duplicate detection
    QString CheckNum;
    QString TransType;         // OFX <TRNTYPE>
    Money Balance;             // running balance after this transaction
    QString Address;
    QString Cleared;
    QString Reimbursed;
    QString InvestmentAction;
    QString SecurityName;
    QString SecurityID;
    Money Price;
    double Quantity = 0;       // units of a security, not money
    Money Commission;
    Money AmountTransferred;
    bool SplitPart = false;    // one split line of a QIF transaction
    bool SplitParent = false;  // the head of a QIF split
    Money Fees;
    Money Markup;
    // The amount text was there but could not be read; the amounts are then 0.
    bool AmountUnreadable = false;
    // The date could not be read; the date is then today.
    bool DateUnreadable = false;
    // The line (or QIF record, or OFX elements) as the file wrote it, kept when its date or
    // amount could not be read: such a row is shown with this text and not offered for storing.
    QString UnreadableText;

    const QDateTime &Date() const { return m_date; }
    // Also keeps the owning account's date range up to date.
    void SetDate(const QDateTime &date);

    // Readers call this with every write; a QIF record that was never written is dropped.
    void Touch() { m_touched = true; }
    bool isTouched() const { return m_touched; }

    Money Amount() const { return AmountIn - AmountOut; }
    Money SplitAmount() const;
    void SetSplitAmount(Money amount) { m_splitAmount = amount; m_touched = true; }
    QString Security() const;
    // "Category: Payee: Memo" followed by ":  " and the check number, leaving out what is empty.
    QString Notes() const;
    QString NotesWithoutCategory() const;

    const std::shared_ptr<TParsedAccount> &Account() const { return m_account; }
    QString AccountName() const;
    QString AccountID() const;
    QString BankID() const;
    QString AccountRawType() const;
    uint8_t AccountType() const;
    QString Currency() const;
    QString FileName() const;
    QString IntuBID() const;
    QString FinancialOrganization() const;
    QString FinancialOrganizationID() const;
    Money AccountBalance() const;

    // Child lines; the transaction owns them. -1 when `t` is null, else its index.
    int AddSplitTransaction(std::unique_ptr<TParsedTransaction> t);
    const std::vector<std::unique_ptr<TParsedTransaction>> &Split() const { return m_split; }

private:
    friend class TParsedAccount;
    std::shared_ptr<TParsedAccount> m_account;
    size_t m_indexInAccount = 0;
    QDateTime m_date;
    Money m_splitAmount;
    bool m_touched = false;
    std::vector<std::unique_ptr<TParsedTransaction>> m_split;
};

// Midnight of `day` in local time, as the readers date their transactions. Working out a local
// time reads the time zone, and statements list many rows of one day in a row, so the last
// answer is kept.
QDateTime LocalMidnight(const QDate &day);

// How a reader talks to its caller.
// A finished transaction: from now on the caller owns it.
using TImportItemCallback = std::function<void(std::unique_ptr<TParsedTransaction>)>;
// loadmode 0 = reading starts, 1 = progress (`progress` delivered so far; false asks the reader
// to stop), 2 = reading has ended (also after a failure or a stop).
using TLoadCallback = std::function<bool(int loadmode, int progress)>;
// The reader starts over from the first line: forget everything delivered so far.
using TImportResetCallback = std::function<void()>;

struct TImportCallbacks {
    TImportItemCallback View;
    TLoadCallback Load;
    TImportResetCallback Reset;

    bool load(int mode, int progress) const { return !Load || Load(mode, progress); }
    void view(std::unique_ptr<TParsedTransaction> t) const { if (View) View(std::move(t)); }
    void reset() const { if (Reset) Reset(); }
};
