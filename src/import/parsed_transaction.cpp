/*
 * Keeps the accounts and transactions that the statement readers build. Each transaction adds
 * itself to its account's list when constructed and takes itself out when destroyed. A removal
 * leaves a null slot, and the next read of the list squeezes those slots out. The account's date
 * range grows on each add or date change, and after a removal it is worked out again on the next
 * read. A process-wide registry counts the live accounts. Transactions read account fields through
 * their shared pointer, answering empty values when they have no account, and they own their split
 * lines.
 */
#include "import/parsed_transaction.h"

#include "import/parser_helper.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace {

// Every account alive, so that leaks show in tests.
struct AccountRegistry {
    std::mutex mutex;
    std::unordered_set<const TParsedAccount *> accounts;
};

AccountRegistry &registry()
{
    // Function-local static, so the registry exists on first use, and its mutex serialises account
    // constructors and destructors on any thread.
    static AccountRegistry r;
    return r;
}

} // namespace

std::shared_ptr<TParsedAccount> TParsedAccount::Create(const QString &fileName)
{
    // The constructor is private, so std::make_shared cannot reach it; a plain new inside this
    // member can.
    return std::shared_ptr<TParsedAccount>(new TParsedAccount(fileName));
}

TParsedAccount::TParsedAccount(QString fileName)
    : FileName(std::move(fileName))
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    r.accounts.insert(this);
}

TParsedAccount::~TParsedAccount()
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    // Erased in the destructor, so RegisteredCount falls again once the last shared pointer to an
    // account goes.
    r.accounts.erase(this);
}

int TParsedAccount::RegisteredCount()
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    return static_cast<int>(r.accounts.size());
}

void TParsedAccount::compact() const
{
    if (!m_hasHoles)
        return;
    // Slides the live pointers down in order and rewrites each one's m_indexInAccount, because
    // RemoveTransaction finds a slot only through that index. Example: [a, null, c] becomes [a,
    // c], and c's index changes from 2 to 1.
    size_t out = 0;
    for (TParsedTransaction *t : m_transactions) {
        if (!t)
            continue;
        t->m_indexInAccount = out;
        m_transactions[out++] = t;
    }
    m_transactions.resize(out);
    m_hasHoles = false;
}

const std::vector<TParsedTransaction *> &TParsedAccount::Transactions() const
{
    compact();
    return m_transactions;
}

void TParsedAccount::AddTransaction(TParsedTransaction *t)
{
    t->m_indexInAccount = m_transactions.size();
    m_transactions.push_back(t);
    ++m_liveCount;
    UpdateMinMaxDateForTransaction(*t);
}

void TParsedAccount::RemoveTransaction(TParsedTransaction *t)
{
    const size_t i = t->m_indexInAccount;
    // A stale index or a pointer that does not match is ignored, so removing a transaction a
    // second time changes nothing.
    if (i >= m_transactions.size() || m_transactions[i] != t)
        return;
    m_transactions[i] = nullptr;
    --m_liveCount;
    // Trailing empty slots are dropped at once, so only a hole before the end needs compact.
    // Example: removing c from [a, null, c] leaves [a].
    while (!m_transactions.empty() && !m_transactions.back())
        m_transactions.pop_back();
    if (i < m_transactions.size())
        m_hasHoles = true;
    // A removal can shrink the date range, which the add-only update cannot do, so MinDate and
    // MaxDate work it out again on their next call.
    m_rangeStale = true;
}

QDateTime TParsedAccount::MinDate() const
{
    // A const read triggers the recompute; the fields it writes are mutable.
    if (m_rangeStale)
        const_cast<TParsedAccount *>(this)->RefreshMinMaxDate();
    return m_minDate;
}

QDateTime TParsedAccount::MaxDate() const
{
    if (m_rangeStale)
        const_cast<TParsedAccount *>(this)->RefreshMinMaxDate();
    return m_maxDate;
}

void TParsedAccount::UpdateMinMaxDateForTransaction(const TParsedTransaction &t)
{
    const QDateTime &d = t.Date();
    // Invalid dates, such as that of a record whose date is not set yet, never widen the range.
    if (!d.isValid())
        return;
    if (!m_minDate.isValid() || d < m_minDate)
        m_minDate = d;
    if (!m_maxDate.isValid() || d > m_maxDate)
        m_maxDate = d;
}

void TParsedAccount::RefreshMinMaxDate()
{
    m_minDate = {};
    m_maxDate = {};
    m_rangeStale = false;
    // Goes through Transactions(), which compacts first, so no null slot is dereferenced.
    for (const TParsedTransaction *t : Transactions())
        UpdateMinMaxDateForTransaction(*t);
}

QString TParsedAccount::AccountLabel() const
{
    if (!AccountID.isEmpty() && !AccountName.isEmpty())
        return QStringLiteral("%1 (%2)").arg(AccountName, AccountID);
    // At least one of the two is empty here, so the sum is simply the other one, or empty when
    // both are empty.
    return AccountID + AccountName;
}

void TParsedAccount::ApplyBalance()
{
    // When RawBalance cannot be read, the Balance already set stays as the closing figure.
    if (auto b = ReadOfxAmount(RawBalance))
        Balance = *b;
    Money running = Balance;
    const auto &list = Transactions();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        (*it)->Balance = running;
        running = running - (*it)->AmountIn + (*it)->AmountOut;
    }
}

uint8_t TParsedAccount::GetAccountType(const QString &s)
{
    const QString u = s.toUpper();
    const auto any = [&u](std::initializer_list<const char16_t *> words) {
        return std::any_of(words.begin(), words.end(),
                           [&u](const char16_t *w) { return u.contains(QStringView(w)); });
    };
    // The groups are tried in this order and the first hit wins, matching by substring on the
    // upper-cased text. "CREDIT UNION VISA" is patBank because the bank words come first, and
    // "Savings" hits SAVING.
    if (any({u"DEBIT", u"BANK", u"CREDIT UNION", u"CHECKING", u"CHEQUING", u"SAVING"}))
        return patBank;
    if (any({u"CREDIT LINE"}))
        return patCreditLine;
    if (any({u"INVESTMENT", u"INVST"}))
        return patInvestment;
    if (any({u"VISA", u"MASTER", u"AMERICAN EXPRESS", u"CREDIT CARD"}))
        return patCreditCard;
    return patNone;
}

TParsedTransaction::TParsedTransaction(std::shared_ptr<TParsedAccount> account)
    : m_account(std::move(account))
{
    if (m_account)
        m_account->AddTransaction(this);
}

TParsedTransaction::~TParsedTransaction()
{
    // Split lines are destroyed, and so leave their account, before this transaction leaves its
    // own.
    m_split.clear();
    if (m_account)
        m_account->RemoveTransaction(this);
}

QDateTime LocalMidnight(const QDate &day)
{
    static QDate lastDay;
    static QDateTime last;
    // Recomputes only when the day changes. A null day gives an invalid result, and because that
    // result is invalid it is computed again on every such call rather than kept.
    if (day != lastDay || !last.isValid()) {
        last = QDateTime(day, QTime(0, 0));
        lastDay = day;
    }
    return last;
}

void TParsedTransaction::SetDate(const QDateTime &date)
{
    m_date = date;
    m_touched = true;
    // Widens the account's range to take in the new date.
    if (m_account)
        m_account->UpdateMinMaxDateForTransaction(*this);
}

Money TParsedTransaction::SplitAmount() const
{
    // A split head's money is carried by its split lines, so the head contributes nothing. A split
    // line answers the $ amount given to it, and any other transaction answers its own amount.
    if (SplitParent)
        return {};
    if (SplitPart)
        return m_splitAmount;
    return Amount();
}

QString TParsedTransaction::Security() const
{
    if (!SecurityName.isEmpty() && !SecurityID.isEmpty())
        return QStringLiteral("%1 (%2)").arg(SecurityName, SecurityID);
    return SecurityName.isEmpty() ? SecurityID : SecurityName;
}

QString TParsedTransaction::NotesWithoutCategory() const
{
    QString text = Memo;
    if (!Payee.isEmpty())
        text = text.isEmpty() ? Payee : Payee + QStringLiteral(": ") + text;
    return text;
}

QString TParsedTransaction::Notes() const
{
    QString text = Memo;
    bool started = !Memo.isEmpty();
    if (!Payee.isEmpty()) {
        text = started ? Payee + QStringLiteral(": ") + text : Payee;
        started = true;
    }
    if (!RawCategory.isEmpty()) {
        text = started ? RawCategory + QStringLiteral(": ") + text : RawCategory;
        started = true;
    }
    // The check number goes last, after two spaces. Example: category Housing, payee ACME, memo
    // rent and check 101 give "Housing: ACME: rent:  101"; a check number alone gives " 101".
    if (!CheckNum.isEmpty())
        text += (started ? QStringLiteral(":  ") : QStringLiteral(" ")) + CheckNum;
    return text;
}

// Each account text accessor answers an empty string for a transaction made without an account.
#define ACCOUNT_TEXT(name) \
    QString TParsedTransaction::name() const { return m_account ? m_account->name : QString(); }
ACCOUNT_TEXT(AccountID)
ACCOUNT_TEXT(BankID)
ACCOUNT_TEXT(AccountRawType)
ACCOUNT_TEXT(Currency)
ACCOUNT_TEXT(FileName)
ACCOUNT_TEXT(IntuBID)
ACCOUNT_TEXT(FinancialOrganization)
ACCOUNT_TEXT(FinancialOrganizationID)
#undef ACCOUNT_TEXT

QString TParsedTransaction::AccountName() const
{
    if (!m_account)
        return {};
    // An unnamed account is shown by its raw type text instead.
    return m_account->AccountName.isEmpty() ? m_account->AccountRawType : m_account->AccountName;
}

uint8_t TParsedTransaction::AccountType() const
{
    return m_account ? m_account->AccountType : uint8_t(patNone);
}

Money TParsedTransaction::AccountBalance() const
{
    return m_account ? m_account->Balance : Money();
}

int TParsedTransaction::AddSplitTransaction(std::unique_ptr<TParsedTransaction> t)
{
    if (!t)
        return -1;
    m_split.push_back(std::move(t));
    m_touched = true;
    // Answers the new line's index in Split(). Touching the head keeps a QIF record that only has
    // split lines from being dropped as unwritten.
    return static_cast<int>(m_split.size()) - 1;
}
