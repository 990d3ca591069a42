#include "import/ofx_parser.h"

#include "import/parser_helper.h"
#include "import/qif_parser.h"
#include "import/statement_text.h"
#include "model/clock.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

enum class Tag {
    Other,
    StmtRs, CcStmtRs, InvStmtRs,
    EndStmtRs, EndCcStmtRs, EndInvStmtRs,
    AcctId, BankId, IntuBid, Org, Fid, AcctType, CurDef,
    LedgerBal, AvailBal, EndLedgerBal, BalAmt,
    StmtTrn, InvBuy, InvSell, Income, Reinvest, Transfer, InvExpense,
    EndStmtTrn, EndInvBuy, EndInvSell, EndIncome, EndReinvest, EndTransfer, EndInvExpense,
    TrnType, DtPosted, DtSettle, DtTrade, TrnAmt, Total, FitId, Name, Memo, CheckNum,
    UniqueId, UniqueIdType, Units, UnitPrice, Markup, Commission, Fees,
};

struct TagName {
    QStringView name;
    Tag tag;
};

const TagName kTags[] = {
    {u"STMTRS", Tag::StmtRs},
    {u"CCSTMTRS", Tag::CcStmtRs},
    {u"INVSTMTRS", Tag::InvStmtRs},
    {u"/STMTRS", Tag::EndStmtRs},
    {u"/CCSTMTRS", Tag::EndCcStmtRs},
    {u"/INVSTMTRS", Tag::EndInvStmtRs},
    {u"ACCTID", Tag::AcctId},
    {u"BANKID", Tag::BankId},
    {u"INTU.BID", Tag::IntuBid},
    {u"ORG", Tag::Org},
    {u"FID", Tag::Fid},
    {u"ACCTTYPE", Tag::AcctType},
    {u"CURDEF", Tag::CurDef},
    {u"LEDGERBAL", Tag::LedgerBal},
    {u"AVAILBAL", Tag::AvailBal},
    {u"/LEDGERBAL", Tag::EndLedgerBal},
    {u"BALAMT", Tag::BalAmt},
    {u"STMTTRN", Tag::StmtTrn},
    {u"INVBUY", Tag::InvBuy},
    {u"INVSELL", Tag::InvSell},
    {u"INCOME", Tag::Income},
    {u"REINVEST", Tag::Reinvest},
    {u"TRANSFER", Tag::Transfer},
    {u"INVEXPENSE", Tag::InvExpense},
    {u"/STMTTRN", Tag::EndStmtTrn},
    {u"/INVBUY", Tag::EndInvBuy},
    {u"/INVSELL", Tag::EndInvSell},
    {u"/INCOME", Tag::EndIncome},
    {u"/REINVEST", Tag::EndReinvest},
    {u"/TRANSFER", Tag::EndTransfer},
    {u"/INVEXPENSE", Tag::EndInvExpense},
    {u"TRNTYPE", Tag::TrnType},
    {u"DTPOSTED", Tag::DtPosted},
    {u"DTSETTLE", Tag::DtSettle},
    {u"DTTRADE", Tag::DtTrade},
    {u"TRNAMT", Tag::TrnAmt},
    {u"TOTAL", Tag::Total},
    {u"FITID", Tag::FitId},
    {u"NAME", Tag::Name},
    {u"MEMO", Tag::Memo},
    {u"CHECKNUM", Tag::CheckNum},
    {u"UNIQUEID", Tag::UniqueId},
    {u"UNIQUEIDTYPE", Tag::UniqueIdType},
    {u"UNITS", Tag::Units},
    {u"UNITPRICE", Tag::UnitPrice},
    {u"MARKUP", Tag::Markup},
    {u"COMMISSION", Tag::Commission},
    {u"FEES", Tag::Fees},
};

// The known names by length: a tag is compared with the few names of its length only, which
// is quicker than hashing every tag of a large file.
constexpr qsizetype kLongestTag = 16;

const std::array<std::vector<TagName>, kLongestTag + 1> &tagsByLength()
{
    static const auto byLength = [] {
        std::array<std::vector<TagName>, kLongestTag + 1> lists;
        for (const TagName &t : kTags)
            lists.at(static_cast<size_t>(t.name.size())).push_back(t);
        return lists;
    }();
    return byLength;
}

// The tag for an upper-cased name.
Tag lookupTag(QStringView upper)
{
    if (upper.isEmpty() || upper.size() > kLongestTag)
        return Tag::Other;
    // Same lengths: the characters are compared here, without a library call per name.
    const size_t bytes = static_cast<size_t>(upper.size()) * sizeof(char16_t);
    for (const TagName &t : tagsByLength()[static_cast<size_t>(upper.size())]) {
        if (t.name.front() == upper.front() && std::memcmp(t.name.utf16(), upper.utf16(), bytes) == 0)
            return t.tag;
    }
    return Tag::Other;
}

// A text that is only looked at while a transaction is completed, so it is written afresh for
// every transaction into room it keeps from one to the next.
class ScratchText
{
public:
    void assign(QStringView value) { m_text.assign(value.utf16(), static_cast<size_t>(value.size())); }
    void clear() { m_text.clear(); }
    bool isEmpty() const { return m_text.empty(); }
    QStringView view() const { return QStringView(m_text.data(), static_cast<qsizetype>(m_text.size())); }

private:
    std::u16string m_text;
};

// The texts of the transaction being read.
struct Collected {
    QString reference, name, memo, checkNum, securityId, securityName, action;
    ScratchText type, date, tradeDate, amount, units, unitPrice, commission, fees, markup;
    // Emptied, keeping the room of the scratch texts.
    void clear()
    {
        for (QString *kept : {&reference, &name, &memo, &checkNum, &securityId, &securityName, &action})
            *kept = QString();
        for (ScratchText *scratch : {&type, &date, &tradeDate, &amount, &units, &unitPrice, &commission, &fees, &markup})
            scratch->clear();
    }
};

// QStringView::trimmed() without a library call for every line and value.
QStringView trimmedView(QStringView s)
{
    const char16_t *begin = s.utf16();
    const char16_t *end = begin + s.size();
    while (begin < end && QChar::isSpace(*begin))
        ++begin;
    while (end > begin && QChar::isSpace(end[-1]))
        --end;
    return QStringView(begin, end - begin);
}

// ASCII letters upper-cased without a look-up; other characters as QChar does it.
QChar upperCased(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return QChar(u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - 0x20) : u);
    return c.toUpper();
}

// Names, memos and securities repeat across the transactions of a statement: each distinct
// text is made into a string once and shared. The table is bounded; when it fills up it starts
// afresh, which costs sharing but never correctness.
class SharedTexts
{
public:
    // `text` with "&amp;" decoded when `decode` is set.
    QString get(QStringView text, bool decode)
    {
        if (text.isEmpty())
            return decode ? DecodeAmpersand(text.toString()) : text.toString();
        if (m_slots.empty())
            m_slots.resize(kSlots);
        const size_t mask = kSlots - 1;
        for (size_t i = qHash(text) & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (slot.key.isNull()) {
                if (m_used >= kSlots / 2) {
                    std::fill(m_slots.begin(), m_slots.end(), Slot());
                    m_used = 0;
                    return get(text, decode);
                }
                ++m_used;
                slot.key = text.toString();
                slot.decode = decode;
                slot.value = decode ? DecodeAmpersand(slot.key) : slot.key;
                return slot.value;
            }
            if (slot.decode == decode && slot.key == text)
                return slot.value;
        }
    }

private:
    static constexpr size_t kSlots = 16384;
    struct Slot {
        QString key;
        QString value;
        bool decode = false;
    };
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

struct AccountEntry {
    std::shared_ptr<TParsedAccount> account;
    std::vector<std::unique_ptr<TParsedTransaction>> transactions;
};

// The lines of a statement, from a list or straight from the text.
class LineSource
{
public:
    explicit LineSource(const std::vector<QStringView> &lines) : m_list(&lines) {}
    explicit LineSource(QStringView text) : m_walker(text) {}

    bool next(QStringView &line)
    {
        if (!m_list)
            return m_walker.next(line);
        if (m_next >= m_list->size())
            return false;
        line = (*m_list)[m_next++];
        return true;
    }

private:
    const std::vector<QStringView> *m_list = nullptr;
    size_t m_next = 0;
    StatementLineWalker m_walker;
};

// Tags and their text from the body, one pair at a time. The body reads as if its lines were
// trimmed and joined into one text. Most tags and values lie within one line and are read
// where they are; only one that runs on into the next line is copied into a buffer with it.
// The buffer is only compacted when most of it is consumed, and every search resumes where
// the last one gave up, so a 10 MB line or a tag that never closes costs linear time.
class Tokenizer
{
public:
    explicit Tokenizer(LineSource &lines) : m_lines(lines) {}

    // Finds "<OFX>" (any case) and starts the body after it. False when there is none.
    bool findBody()
    {
        for (QStringView line; m_lines.next(line);) {
            const qsizetype at = line.indexOf(u"<OFX>", 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            m_view = trimmedView(line.sliced(at + 5));
            return true;
        }
        return false;
    }

    // The next tag, by its name between the brackets in any case, in `tag`; false when the
    // input ends before a complete tag.
    bool readTag(Tag &tag)
    {
        for (;;) {
            const qsizetype lt = find(u'<', m_pos);
            const qsizetype gt = find(u'>', std::max(m_pos, m_noGtBefore));
            if (gt >= 0 && (lt < 0 || gt < lt)) {
                // Stray '>' before the next '<': drop through the last of them.
                const qsizetype last = lt < 0 ? m_view.lastIndexOf(u'>') : m_view.lastIndexOf(u'>', lt);
                m_pos = last + 1;
                continue;
            }
            if (lt < 0) {
                m_pos = m_view.size();
                if (!appendLine())
                    return false;
                continue;
            }
            if (gt < 0) {
                m_pos = lt;
                m_noGtBefore = m_view.size();
                if (!appendLine())
                    return false;
                continue;
            }
            // A name longer than every known one is none of them.
            const qsizetype length = gt - lt - 1;
            tag = Tag::Other;
            if (length <= kLongestTag) {
                char16_t upper[kLongestTag];
                const QChar *src = m_view.data() + lt + 1;
                for (qsizetype i = 0; i < length; ++i)
                    upper[i] = upperCased(src[i]).unicode();
                tag = lookupTag(QStringView(upper, length));
            }
            m_pos = gt + 1;
            return true;
        }
    }

    // The text after the tag up to the next '<', trimmed; valid until the next read.
    QStringView readValue()
    {
        for (;;) {
            const qsizetype lt = find(u'<', std::max(m_pos, m_noLtBefore));
            if (lt >= 0) {
                const QStringView value = trimmedView(m_view.sliced(m_pos, lt - m_pos));
                m_pos = lt;
                return value;
            }
            m_noLtBefore = m_view.size();
            // A value that ends its line, with a tag or nothing after it (as most SGML values
            // do), needs no joining.
            if (const QStringView *following = peekLine(); !following || following->front() == u'<') {
                const QStringView value = trimmedView(m_view.sliced(m_pos));
                m_pos = m_view.size();
                return value;
            }
            appendLine();
        }
    }

private:
    // m_view.indexOf(c, from). Tags and values are short: the first characters are looked at
    // here before the library's search is called.
    qsizetype find(char16_t c, qsizetype from) const
    {
        const qsizetype n = m_view.size();
        const char16_t *d = m_view.utf16();
        const qsizetype nearEnd = std::min(n, from + 32);
        for (qsizetype i = from; i < nearEnd; ++i) {
            if (d[i] == c)
                return i;
        }
        return nearEnd < n ? m_view.indexOf(QChar(c), nearEnd) : -1;
    }

    // The next line that is not empty once trimmed, trimmed; null at the end of the input.
    const QStringView *peekLine()
    {
        if (m_hasPeeked)
            return &m_peeked;
        for (QStringView line; m_lines.next(line);) {
            m_peeked = trimmedView(line);
            if (!m_peeked.isEmpty()) {
                m_hasPeeked = true;
                return &m_peeked;
            }
        }
        return nullptr;
    }

    // Joins the next line to what is left unread. False at the end of the input.
    bool appendLine()
    {
        const QStringView *line = peekLine();
        if (!line)
            return false;
        m_hasPeeked = false;
        if (m_pos >= m_view.size()) {
            // Nothing left unread: the line is read where it lies.
            m_view = *line;
            m_pos = 0;
            m_noGtBefore = 0;
            m_noLtBefore = 0;
            return true;
        }
        const bool joined = m_view.data() == m_buf.constData() && m_view.size() == m_buf.size();
        if (!joined || (m_pos > 4096 && m_pos > m_buf.size() / 2)) {
            if (joined)
                m_buf.remove(0, m_pos);
            else
                m_buf = m_view.sliced(m_pos).toString();
            m_noGtBefore = std::max<qsizetype>(0, m_noGtBefore - m_pos);
            m_noLtBefore = std::max<qsizetype>(0, m_noLtBefore - m_pos);
            m_pos = 0;
        }
        m_buf.append(*line);
        m_view = m_buf;
        return true;
    }

    LineSource &m_lines;
    QStringView m_peeked;
    bool m_hasPeeked = false;
    QStringView m_view; // the text being read: a line of the input, or m_buf
    QString m_buf;      // lines joined because a tag or value runs from one into the next
    qsizetype m_pos = 0;
    qsizetype m_noGtBefore = 0; // no '>' in the view before this index (from m_pos on)
    qsizetype m_noLtBefore = 0;
};

class OfxReader
{
public:
    OfxReader(LineSource &lines, QString fileName, const TImportCallbacks &cb)
        : m_tokens(lines), m_fileName(std::move(fileName)), m_cb(cb)
    {
    }

    int run()
    {
        m_cb.load(0, 0);
        try {
            read();
        } catch (...) {
            m_cb.load(2, m_count);
            throw;
        }
        m_cb.load(2, m_count);
        return m_count;
    }

private:
    void read()
    {
        bool stopped = false;
        if (m_tokens.findBody()) {
            Tag tag = Tag::Other;
            for (;;) {
                if (!m_cb.load(1, m_count)) {
                    stopped = true;
                    break;
                }
                if (!m_tokens.readTag(tag))
                    break;
                const QStringView value = m_tokens.readValue();
                while (!handle(tag, value)) {
                }
            }
        }
        // A file cut short inside a transaction still gives what it read of it.
        if (!stopped && m_inStatement && m_inTransaction)
            complete();
        for (AccountEntry &entry : m_accounts) {
            entry.account->ApplyBalance();
            for (auto &t : entry.transactions)
                m_cb.view(std::move(t));
            entry.transactions.clear();
        }
        m_accounts.clear();
    }

    AccountEntry *current()
    {
        return m_currentIndex < m_accounts.size() ? &m_accounts[m_currentIndex] : nullptr;
    }

    void openStatement(uint8_t type, const char16_t *rawType)
    {
        AccountEntry entry;
        entry.account = TParsedAccount::Create(m_fileName);
        entry.account->AccountType = type;
        entry.account->AccountRawType = QString::fromUtf16(rawType);
        m_accounts.push_back(std::move(entry));
        m_currentIndex = m_accounts.size() - 1;
        m_inStatement = true;
        m_inLedgerBalance = false;
    }

    void closeStatement()
    {
        if (m_inStatement && m_inTransaction)
            complete();
        m_inStatement = false;
        m_inLedgerBalance = false;
    }

    void openTransaction(const char16_t *action)
    {
        m_fields.clear();
        m_fields.action = QString::fromUtf16(action);
        m_inTransaction = true;
    }

    static void setAmount(TParsedTransaction &t, QStringView text)
    {
        const auto a = ReadOfxAmount(text);
        t.AmountUnreadable = !a && !trimmedView(text).isEmpty();
        const Money amount = a.value_or(Money());
        if (amount > Money())
            t.AmountIn = amount;
        else
            t.AmountOut = -amount;
    }

    // The transaction's elements as the file wrote them, for a row that cannot be read.
    QString fieldsText() const
    {
        QStringList parts;
        const auto add = [&parts](const char16_t *tag, QStringView value) {
            if (!value.isEmpty())
                parts.append(u'<' + QString::fromUtf16(tag) + u'>' + value.toString());
        };
        add(u"DTPOSTED", m_fields.date.view());
        add(u"DTTRADE", m_fields.tradeDate.view());
        add(u"TRNAMT", m_fields.amount.view());
        add(u"FITID", m_fields.reference);
        add(u"NAME", m_fields.name);
        add(u"MEMO", m_fields.memo);
        return parts.isEmpty() ? QStringLiteral("<STMTTRN>") : parts.join(u' ');
    }

    void complete()
    {
        m_inTransaction = false;
        ++m_count;
        if (!current()) {
            AccountEntry entry;
            entry.account = TParsedAccount::Create(m_fileName);
            m_accounts.push_back(std::move(entry));
            m_currentIndex = m_accounts.size() - 1;
        }
        AccountEntry &entry = *current();
        auto t = std::make_unique<TParsedTransaction>(entry.account);
        t->Row = m_count;
        // Investment transactions often carry only the trade date. Statements list many
        // transactions of one stamp in a row: the last one read is kept.
        const QStringView stamp = m_fields.date.isEmpty() ? m_fields.tradeDate.view() : m_fields.date.view();
        if (stamp != m_lastStamp.view() || !m_lastStampRead) {
            m_lastStamp.assign(stamp);
            m_lastDate = ReadOfxDate(stamp);
            m_lastStampRead = true;
        }
        // A date or amount that cannot be read is not made today's or 0.00: the row is marked and
        // not offered.
        t->SetDate(m_lastDate.value_or(QDateTime(Today(), QTime(0, 0))));
        t->DateUnreadable = !m_lastDate;
        setAmount(*t, m_fields.amount.view());
        if (t->DateUnreadable || t->AmountUnreadable)
            t->UnreadableText = fieldsText();
        // The texts a transaction takes over are emptied by clear() below anyway.
        t->Memo = std::move(m_fields.memo);
        t->Payee = std::move(m_fields.name);
        t->CheckNum = std::move(m_fields.checkNum);
        t->Reference = std::move(m_fields.reference);
        t->InvestmentAction = std::move(m_fields.action);
        // The few kinds of transaction share their text.
        if (m_fields.type.view() != m_lastType)
            m_lastType = m_fields.type.view().toString();
        t->TransType = m_lastType;
        t->SecurityName = std::move(m_fields.securityName);
        t->SecurityID = std::move(m_fields.securityId);
        if (!m_fields.unitPrice.isEmpty())
            t->Price = ReadOfxAmount(m_fields.unitPrice.view()).value_or(Money());
        if (!m_fields.commission.isEmpty())
            t->Commission = ReadOfxAmount(m_fields.commission.view()).value_or(Money());
        if (!m_fields.units.isEmpty())
            t->Quantity = static_cast<double>(ReadOfxAmount(m_fields.units.view()).value_or(Money()).units()) / Money::Scale;
        if (!m_fields.fees.isEmpty())
            t->Fees = ReadOfxAmount(m_fields.fees.view()).value_or(Money());
        if (!m_fields.markup.isEmpty())
            t->Markup = ReadOfxAmount(m_fields.markup.view()).value_or(Money());
        t->Touch();
        entry.transactions.push_back(std::move(t));
        m_fields.clear();
    }

    // False when the pair is to be handled once more.
    bool handle(Tag tag, QStringView value)
    {
        switch (tag) {
        case Tag::StmtRs:
        case Tag::CcStmtRs:
        case Tag::InvStmtRs:
            if (m_inStatement) {
                closeStatement();
                return false;
            }
            if (tag == Tag::StmtRs)
                openStatement(patBank, u"Bank");
            else if (tag == Tag::CcStmtRs)
                openStatement(patCreditCard, u"Credit Card");
            else
                openStatement(patInvestment, u"Investment");
            return true;
        case Tag::EndStmtRs:
        case Tag::EndCcStmtRs:
        case Tag::EndInvStmtRs:
            closeStatement();
            return true;
        default:
            break;
        }
        if (!m_inStatement) {
            // Between statements: an account that got no transactions is dropped.
            if (AccountEntry *entry = current()) {
                if (entry->transactions.empty())
                    m_accounts.erase(m_accounts.begin() + static_cast<qsizetype>(m_currentIndex));
            }
            m_currentIndex = SIZE_MAX;
            return true;
        }
        TParsedAccount &account = *current()->account;
        switch (tag) {
        case Tag::AcctId: account.AccountID = value.toString(); return true;
        case Tag::BankId: account.BankID = value.toString(); return true;
        case Tag::IntuBid: account.IntuBID = value.toString(); return true;
        case Tag::Org: account.FinancialOrganization = value.toString(); return true;
        case Tag::Fid: account.FinancialOrganizationID = value.toString(); return true;
        case Tag::AcctType: account.AccountName = value.toString(); return true;
        case Tag::CurDef: account.Currency = value.toString(); return true;
        case Tag::LedgerBal: m_inLedgerBalance = true; return true;
        case Tag::AvailBal:
        case Tag::EndLedgerBal: m_inLedgerBalance = false; return true;
        case Tag::BalAmt:
            if (m_inLedgerBalance)
                account.RawBalance = value.toString();
            return true;
        case Tag::StmtTrn:
        case Tag::InvBuy:
        case Tag::InvSell:
        case Tag::Income:
        case Tag::Reinvest:
        case Tag::Transfer:
        case Tag::InvExpense:
            if (m_inTransaction) {
                complete();
                return false;
            }
            openTransaction(tag == Tag::InvBuy ? u"BUY" : tag == Tag::InvSell ? u"SELL"
                            : tag == Tag::Income ? u"INCOME" : tag == Tag::Reinvest ? u"REINVEST"
                            : tag == Tag::Transfer ? u"TRANSFER"
                            : tag == Tag::InvExpense ? u"EXPENSE" : u"");
            return true;
        case Tag::EndStmtTrn:
        case Tag::EndInvBuy:
        case Tag::EndInvSell:
        case Tag::EndIncome:
        case Tag::EndReinvest:
        case Tag::EndTransfer:
        case Tag::EndInvExpense:
            if (m_inTransaction)
                complete();
            return true;
        default:
            break;
        }
        if (!m_inTransaction)
            return true;
        switch (tag) {
        case Tag::TrnType: m_fields.type.assign(value); break;
        case Tag::DtPosted:
        case Tag::DtSettle: m_fields.date.assign(value); break;
        case Tag::DtTrade: m_fields.tradeDate.assign(value); break;
        case Tag::TrnAmt:
        case Tag::Total: m_fields.amount.assign(value); break;
        case Tag::FitId: m_fields.reference = value.toString(); break;
        case Tag::Name: m_fields.name = m_texts.get(value, true); break;
        case Tag::Memo: m_fields.memo = m_texts.get(value, true); break;
        case Tag::CheckNum: m_fields.checkNum = value.toString(); break;
        case Tag::UniqueId: m_fields.securityId = m_texts.get(value, false); break;
        case Tag::UniqueIdType: m_fields.securityName = m_texts.get(value, false); break;
        case Tag::Units: m_fields.units.assign(value); break;
        case Tag::UnitPrice: m_fields.unitPrice.assign(value); break;
        case Tag::Markup: m_fields.markup.assign(value); break;
        case Tag::Commission: m_fields.commission.assign(value); break;
        case Tag::Fees: m_fields.fees.assign(value); break;
        default: break;
        }
        return true;
    }

    Tokenizer m_tokens;
    QString m_fileName;
    const TImportCallbacks &m_cb;
    std::vector<AccountEntry> m_accounts;
    size_t m_currentIndex = SIZE_MAX;
    Collected m_fields;
    ScratchText m_lastStamp;
    std::optional<QDateTime> m_lastDate;
    bool m_lastStampRead = false;
    QString m_lastType;
    SharedTexts m_texts;
    bool m_inStatement = false;
    bool m_inTransaction = false;
    bool m_inLedgerBalance = false;
    int m_count = 0;
};

// Reads `count` digits at `pos` of `s`; 0 when missing or not digits.
int digitsAt(QStringView s, qsizetype pos, qsizetype count)
{
    if (pos + count > s.size())
        return 0;
    int v = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        if (!s[i].isDigit() || s[i].unicode() > u'9')
            return 0;
        v = v * 10 + (s[i].unicode() - u'0');
    }
    return v;
}

struct WriterDefaults {
    QString currency = QStringLiteral("USD");
    QString bankId = QStringLiteral("1");
    QString accountId = QStringLiteral("1");
    QString accountType = QStringLiteral("CHECKING");
};

WriterDefaults &defaults()
{
    static WriterDefaults d;
    return d;
}

} // namespace

int TOFXParser::ParseFile(const QString &filename, const TImportCallbacks &callbacks)
{
    QString text;
    if (!ReadStatementFile(filename, StatementKind::Ofx, text))
        throw StatementFileError(QStringLiteral("Cannot read %1").arg(filename));
    LineSource lines{QStringView(text)};
    OfxReader reader(lines, QFileInfo(filename).fileName(), callbacks);
    return reader.run();
}

int TOFXParser::ParseStrings(const QStringList &list, const QString &filename,
                             const TImportCallbacks &callbacks)
{
    std::vector<QStringView> lines(list.begin(), list.end());
    return ParseLines(lines, filename, callbacks);
}

int TOFXParser::ParseLines(const std::vector<QStringView> &lines, const QString &filename,
                           const TImportCallbacks &callbacks)
{
    LineSource source(lines);
    OfxReader reader(source, filename, callbacks);
    return reader.run();
}

QDateTime TOFXParser::OFXStrToDate(QStringView s)
{
    return ReadOfxDate(s).value_or(QDateTime(Today(), QTime(0, 0)));
}

std::optional<QDateTime> ReadOfxDate(QStringView s)
{
    s = s.trimmed();
    const qsizetype bracket = s.indexOf(u'[');
    QStringView stamp = bracket >= 0 ? s.first(bracket) : s;
    const QStringView zone = bracket >= 0 ? s.sliced(bracket + 1) : QStringView();
    int ms = 0;
    if (const qsizetype dot = stamp.indexOf(u'.'); dot >= 0) {
        bool ok = false;
        const double fraction = stamp.sliced(dot).toDouble(&ok);
        if (ok && fraction >= 0 && fraction < 1)
            ms = static_cast<int>(fraction * 1000);
        stamp = stamp.first(dot);
    }
    const QDate date(digitsAt(stamp, 0, 4), digitsAt(stamp, 4, 2), digitsAt(stamp, 6, 2));
    const QTime time(digitsAt(stamp, 8, 2), digitsAt(stamp, 10, 2), digitsAt(stamp, 12, 2), ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (bracket < 0)
        return QDateTime(date, time);
    qsizetype end = zone.indexOf(u':');
    if (end < 0)
        end = zone.indexOf(u']');
    bool ok = false;
    const double hours = (end < 0 ? zone : zone.first(end)).trimmed().toDouble(&ok);
    // Offsets the world does not use are taken as universal time.
    const int offset = ok && std::abs(hours) <= 14 ? static_cast<int>(std::lround(hours * 3600)) : 0;
    return QDateTime(date, time, Qt::OffsetFromUTC, offset);
}

std::optional<Money> TOFXParser::OFXStrToAmount(QStringView s)
{
    return ReadOfxAmount(s);
}

QString TOFXParser::OFXDateToStr(const QDateTime &d, const QString &format)
{
    const int hours = d.offsetFromUtc() / 3600;
    const QString body = format.isEmpty() ? d.toString(u"yyyyMMddHHmmss") + QStringLiteral(".000")
                                          : d.toString(format);
    return body + u'[' + QString::number(hours) + u']';
}

QString TOFXParser::OFXDateToStrShort(const QDateTime &d)
{
    return OFXDateToStr(d, QStringLiteral("yyyyMMdd"));
}

// --- writing ---

namespace {

bool isCard(const TParsedAccount &a)
{
    return a.AccountType == patCreditCard;
}

QString ofxAmount(Money m)
{
    return m.toPlainString(false);
}

} // namespace

QString TOFXParser::GetDefaultCurrency() { return defaults().currency; }
QString TOFXParser::GetDefaultBankID() { return defaults().bankId; }
QString TOFXParser::GetDefaultAccountID() { return defaults().accountId; }
QString TOFXParser::GetDefaultAccountType() { return defaults().accountType; }
void TOFXParser::SetDefaultCurrency(const QString &s) { defaults().currency = s; }
void TOFXParser::SetDefaultBankID(const QString &s) { defaults().bankId = s; }
void TOFXParser::SetDefaultAccountID(const QString &s) { defaults().accountId = s; }
void TOFXParser::SetDefaultAccountType(const QString &s) { defaults().accountType = s; }

void TOFXParser::TransactionItemToOFX(QStringList &ofxLines, const QString &ofxType,
                                      const QString &ofxValue)
{
    if (!ofxValue.isEmpty())
        ofxLines.append(ofxType + EscapeXML(ofxValue));
}

void TOFXParser::AddOFXHeader(QStringList &l)
{
    l << QStringLiteral("OFXHEADER:100") << QStringLiteral("DATA:OFXSGML")
      << QStringLiteral("VERSION:102") << QStringLiteral("SECURITY:TYPE1")
      << QStringLiteral("ENCODING:USASCII") << QStringLiteral("CHARSET:1252")
      << QStringLiteral("COMPRESSION:NONE") << QStringLiteral("OLDFILEUID:NONE")
      << QStringLiteral("NEWFILEUID:NONE") << QString() << QStringLiteral("<OFX>")
      << QStringLiteral("<SIGNONMSGSRSV1>") << QStringLiteral("<SONRS>") << QStringLiteral("<STATUS>")
      << QStringLiteral("<CODE>0") << QStringLiteral("<SEVERITY>INFO") << QStringLiteral("<MESSAGE>OK")
      << QStringLiteral("</STATUS>") << QStringLiteral("<DTSERVER>") + OFXDateToStr(Now())
      << QStringLiteral("<LANGUAGE>ENG") << QStringLiteral("</SONRS>")
      << QStringLiteral("</SIGNONMSGSRSV1>");
}

void TOFXParser::AddOFXFooter(QStringList &l)
{
    l << QStringLiteral("</OFX>");
}

void TOFXParser::AddAccountTypeHeader(QStringList &l, const TParsedAccount &a)
{
    l << (isCard(a) ? QStringLiteral("<CREDITCARDMSGSRSV1>") : QStringLiteral("<BANKMSGSRSV1>"));
}

void TOFXParser::AddAccountTypeFooter(QStringList &l, const TParsedAccount &a)
{
    l << (isCard(a) ? QStringLiteral("</CREDITCARDMSGSRSV1>") : QStringLiteral("</BANKMSGSRSV1>"));
}

void TOFXParser::AddAccountHeader(QStringList &l, const TParsedAccount &a)
{
    const bool card = isCard(a);
    const QString trnrs = card ? QStringLiteral("CCSTMTTRNRS") : QStringLiteral("STMTTRNRS");
    const QString stmtrs = card ? QStringLiteral("CCSTMTRS") : QStringLiteral("STMTRS");
    const QString acctfrom = card ? QStringLiteral("CCACCTFROM") : QStringLiteral("BANKACCTFROM");
    const QString label = a.AccountLabel();
    l << u'<' + trnrs + u'>'
      << QStringLiteral("<TRNUID>") + (label.isEmpty() ? Now().toString(u"yyyyMMddHHmmss") : label)
      << QStringLiteral("<STATUS>") << QStringLiteral("<CODE>0") << QStringLiteral("<SEVERITY>INFO")
      << QStringLiteral("<MESSAGE>OK") << QStringLiteral("</STATUS>") << u'<' + stmtrs + u'>'
      << QStringLiteral("<CURDEF>") + (a.Currency.isEmpty() ? GetDefaultCurrency() : a.Currency)
      << u'<' + acctfrom + u'>';
    if (!card)
        l << QStringLiteral("<BANKID>") + (a.BankID.isEmpty() ? GetDefaultBankID() : a.BankID);
    l << QStringLiteral("<ACCTID>") + (label.isEmpty() ? GetDefaultAccountID() : label);
    if (!card) {
        const QString type = a.AccountType == patCreditLine ? QStringLiteral("CREDITLINE")
            : a.AccountType == patNone ? GetDefaultAccountType() : QStringLiteral("CHECKING");
        l << QStringLiteral("<ACCTTYPE>") + type;
    }
    l << QStringLiteral("</") + acctfrom + u'>' << QStringLiteral("<BANKTRANLIST>")
      << QStringLiteral("<DTSTART>") + OFXDateToStr(a.MinDate())
      << QStringLiteral("<DTEND>") + OFXDateToStr(a.MaxDate());
}

void TOFXParser::AddAccountFooter(QStringList &l, const TParsedAccount &a)
{
    const bool card = isCard(a);
    const QString balance = QStringLiteral("<BALAMT>") + ofxAmount(a.Balance);
    const QString asOf = QStringLiteral("<DTASOF>") + OFXDateToStr(a.MaxDate());
    l << QStringLiteral("</BANKTRANLIST>") << QStringLiteral("<LEDGERBAL>") << balance << asOf
      << QStringLiteral("</LEDGERBAL>") << QStringLiteral("<AVAILBAL>") << balance << asOf
      << QStringLiteral("</AVAILBAL>")
      << (card ? QStringLiteral("</CCSTMTRS>") : QStringLiteral("</STMTRS>"))
      << (card ? QStringLiteral("</CCSTMTTRNRS>") : QStringLiteral("</STMTTRNRS>"));
}

void TOFXParser::AddTransaction(QStringList &l, const TParsedTransaction &t)
{
    l << QStringLiteral("<STMTTRN>");
    const QString type = t.Amount() > Money() ? QStringLiteral("CREDIT")
        : !t.CheckNum.isEmpty() ? QStringLiteral("CHECK") : QStringLiteral("DEBIT");
    TransactionItemToOFX(l, QStringLiteral("<TRNTYPE>"), type);
    TransactionItemToOFX(l, QStringLiteral("<DTPOSTED>"), OFXDateToStr(t.Date()));
    TransactionItemToOFX(l, QStringLiteral("<TRNAMT>"), ofxAmount(t.Amount()));
    TransactionItemToOFX(l, QStringLiteral("<FITID>"), t.Reference.isEmpty()
        ? t.Date().toString(u"yyyyMMddHHmmss") + QString::number(t.Row) : t.Reference);
    TransactionItemToOFX(l, QStringLiteral("<CHECKNUM>"), t.CheckNum);
    TransactionItemToOFX(l, QStringLiteral("<NAME>"), t.Payee);
    TransactionItemToOFX(l, QStringLiteral("<MEMO>"), t.Memo);
    l << QStringLiteral("</STMTTRN>");
}
