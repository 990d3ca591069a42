/*
 * Reads QIF statements line by line and writes them back out. SplitQifLine breaks each line into a
 * tag and a value. QifReader tracks which section it is in (account block, list section to skip,
 * or transactions), builds one transaction per record ending in '^', and hands finished ones to
 * the caller through the callbacks. A split line ('S') delivers the record in progress and carries
 * on as a separate transaction sharing its date. When the date tracker asks for a restart,
 * everything delivered is withdrawn and reading begins again at the first line.
 */
#include "import/qif_parser.h"

#include "import/date_helper.h"
#include "import/parser_helper.h"
#include "import/statement_text.h"
#include "model/clock.h"

#include <QFileInfo>
#include <QLocale>

namespace {

bool isTrimmable(QChar c)
{
    // Every code unit up to and including the ASCII space is trimmed, control characters among
    // them, along with the Unicode spaces.
    return c.unicode() <= 0x20 || c.isSpace();
}

QStringView trimmedView(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isTrimmable(s[b]))
        ++b;
    while (e > b && isTrimmable(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

bool sameUpper(QStringView s, QStringView upper)
{
    // Compares case-insensitively; the second argument need not be upper case.
    return s.compare(upper, Qt::CaseInsensitive) == 0;
}

// Kinds of list sections that hold no transactions.
bool isSkippedSection(QStringView type)
{
    // Headers such as "!Type:Cat" or "!Type:Memorized" start these sections; their lines are
    // ignored until a later header that this reader acts on.
    for (const char16_t *name : {u"CAT", u"MEMORIZED", u"CLASS", u"TAG", u"SECURITY", u"PRICES",
                                 u"BUDGET", u"INVITEM", u"TEMPLATE"}) {
        if (sameUpper(type, name))
            return true;
    }
    return false;
}

uint8_t accountTypeOfHeader(QStringView type)
{
    // An unknown header name gives patNone, which leaves the account's kind as it was.
    static const std::pair<const char16_t *, uint8_t> kinds[] = {
        {u"BANK", patBank}, {u"CCARD", patCreditCard}, {u"CASH", patCash},
        {u"INVST", patInvestment}, {u"OTH A", patOtherAsset}, {u"OTH L", patOtherLiability},
    };
    for (const auto &[name, code] : kinds) {
        if (sameUpper(type, name))
            return code;
    }
    return patNone;
}

class QifReader
{
public:
    QifReader(const std::vector<QStringView> &lines, QString fileName, const TImportCallbacks &cb,
              const QString &dateFormat)
        : m_lines(lines), m_fileName(std::move(fileName)), m_cb(cb), m_dates(dateFormat)
    {
    }

    int run()
    {
        // Mode 0 opens the reading. Mode 2 is reported on every exit, an exception included, and
        // the exception is then rethrown.
        m_cb.load(0, 0);
        try {
            read();
        } catch (...) {
            m_cb.load(2, m_delivered);
            throw;
        }
        m_cb.load(2, m_delivered);
        return m_delivered;
    }

private:
    void read()
    {
        m_line = 0;
        // Mode 1 is asked before each line; false stops the reading, and the record in progress is
        // still finished afterwards.
        while (m_line < m_lines.size() && m_cb.load(1, m_delivered)) {
            if (!handleLine(SplitQifLine(m_lines[m_line]))) {
                restart();
                m_line = 0;
                continue;
            }
            ++m_line;
        }
        // A last record without a closing '^' is delivered here.
        finishCurrent();
    }

    void restart()
    {
        // Destroying the current record takes it out of its account; dropping m_account lets the
        // next header make a new one.
        m_current.reset();
        m_account.reset();
        m_delivered = 0;
        m_skip = m_inAccountBlock = m_inTransactions = false;
        m_cb.reset();
    }

    // A record without a readable date or amount is not made today's or 0.00: it is marked and
    // not offered.
    void markUnreadable(TParsedTransaction &t) const
    {
        // Any record still without a valid date gets midnight of today together with the flag.
        if (!t.Date().isValid()) {
            t.SetDate(LocalMidnight(Today()));
            t.DateUnreadable = true;
        }
        // The text is captured only once, so a split line that already copied its head's text
        // keeps that copy.
        if ((t.DateUnreadable || t.AmountUnreadable) && t.UnreadableText.isEmpty())
            t.UnreadableText = recordText();
    }

    void deliver(std::unique_ptr<TParsedTransaction> t)
    {
        markUnreadable(*t);
        // Row numbers run 1, 2, 3 in delivery order and begin again at 1 after a restart, because
        // restart zeroes m_delivered.
        t->Row = ++m_delivered;
        m_cb.view(std::move(t));
    }

    void finishCurrent()
    {
        // Records never written to, such as one made only of unknown tags, are dropped and get no
        // row number.
        if (m_current && m_current->isTouched())
            deliver(std::move(m_current));
        m_current.reset();
    }

    // The lines of the record being delivered, up to the current line, as the file wrote them.
    QString recordText() const
    {
        QStringList parts;
        // Stops before the current line, which at delivery is the '^' or 'S' that ended the
        // record. At end of file m_line equals the line count, hence the min.
        for (size_t i = m_recordStart; i < std::min(m_line, m_lines.size()); ++i) {
            const QStringView line = trimmedView(m_lines[i]);
            if (!line.isEmpty())
                parts.append(line.toString());
        }
        // A record with no nonblank lines is shown as "^".
        return parts.isEmpty() ? QStringLiteral("^") : parts.join(u' ');
    }

    void newAccount()
    {
        m_account = TParsedAccount::Create(m_fileName);
    }

    // False when the date order changed and the reading must start over.
    bool handleLine(const TagValue &tv)
    {
        // Headers are handled first, so a header can end a skipped section; headers this reader
        // does not act on fall through like ordinary lines.
        if (tv.Tag == u"!") {
            if (handleHeader(tv))
                return true;
        }
        if (m_skip)
            return true;
        // Inside an account block only N, T and '^' matter. '^' ends the block, and the account
        // stays current for the !Type section that follows.
        if (m_inAccountBlock) {
            if (tv.Tag == u"N")
                m_account->AccountName = tv.Value.toString();
            else if (tv.Tag == u"T")
                m_account->AccountID = tv.Value.toString();
            else if (tv.Tag == u"^")
                m_inAccountBlock = false;
            return true;
        }
        // Lines before any !Type header, or after an AUTOSWITCH option, are ignored.
        if (!m_inTransactions)
            return true;
        // An account is made here when a file has transactions but no account header.
        if (!m_account)
            newAccount();
        if (tv.Tag == u"^") {
            finishCurrent();
            return true;
        }
        // Blank lines neither start a record nor end one.
        if (tv.Tag.isEmpty())
            return true;
        if (!m_current) {
            m_current = std::make_unique<TParsedTransaction>(m_account);
            // Kept so that recordText can quote the record from its first line.
            m_recordStart = m_line;
        }
        return handleRecordLine(tv);
    }

    // True when the line was a header this reader acts on.
    bool handleHeader(const TagValue &tv)
    {
        // The AUTOSWITCH options bracket an account list; leaving transaction mode makes the
        // list's N, T and '^' lines be ignored.
        if ((sameUpper(tv.SubTag, u"OPTION") || sameUpper(tv.SubTag, u"CLEAR"))
            && sameUpper(tv.Value, u"AUTOSWITCH")) {
            m_skip = false;
            m_inTransactions = false;
            return true;
        }
        // "!Account" has no colon, so SplitQifLine leaves SubTag empty and puts the word in Value.
        // The record in progress belongs to the previous account, so it is delivered before the
        // account changes.
        if (tv.SubTag.isEmpty() && sameUpper(tv.Value, u"ACCOUNT")) {
            finishCurrent();
            newAccount();
            m_inAccountBlock = true;
            m_skip = false;
            m_inTransactions = false;
            return true;
        }
        // Other headers return false, so handleLine treats them as ordinary lines.
        if (!sameUpper(tv.SubTag, u"TYPE"))
            return false;
        if (isSkippedSection(tv.Value)) {
            m_skip = true;
            return true;
        }
        m_skip = false;
        // A !Type without a preceding !Account reuses the current account and only overwrites its
        // raw type; the first such header makes an account.
        if (!m_account)
            newAccount();
        m_account->AccountRawType = tv.Value.toString();
        if (const uint8_t code = accountTypeOfHeader(tv.Value))
            m_account->AccountType = code;
        m_inTransactions = true;
        return true;
    }

    void setAmount(TParsedTransaction &t, QStringView text)
    {
        const auto amount = ReadStatementAmount(text);
        // A blank T line gives 0 without the flag; only nonblank text that cannot be read is
        // flagged.
        t.AmountUnreadable = !amount && !trimmedView(text).isEmpty();
        const Money a = amount.value_or(Money());
        // A positive amount goes to AmountIn. Zero or a negative amount goes to AmountOut as a
        // positive figure: "T-12.50" gives AmountOut 12.50.
        if (a > Money()) {
            t.AmountIn = a;
            t.AmountOut = {};
        } else {
            t.AmountOut = -a;
            t.AmountIn = {};
        }
    }

    bool handleRecordLine(const TagValue &tv)
    {
        TParsedTransaction &t = *m_current;
        // Tag is never empty here, because handleLine returns on an empty tag before calling this.
        const char16_t code = tv.Tag.front().unicode();
        switch (code) {
        case u'D': {
            QDate date;
            const DateOrderTracker::Outcome outcome = m_dates.Read(tv.Value.toString(), date);
            if (outcome == DateOrderTracker::Outcome::Restart)
                return false;
            // SetDate also marks the record as written, so a date alone is enough for it to be
            // delivered.
            t.SetDate(LocalMidnight(date));
            t.DateUnreadable = outcome == DateOrderTracker::Outcome::Unrecognised;
            return true;
        }
        case u'M':
            // SplitQifLine splits M at its first colon: "Mref:Coffee" gives Memo "ref:Coffee" and
            // Reference "Coffee". With no colon, both get the whole text.
            t.Memo = tv.FullValue.toString();
            t.Reference = tv.Value.toString();
            break;
        case u'P': t.Payee = tv.Value.toString(); break;
        case u'N':
            // In an investment account N names the action; in any other account it is the check
            // number.
            if (m_account->AccountType == patInvestment)
                t.InvestmentAction = tv.Value.toString();
            else
                t.CheckNum = tv.Value.toString();
            break;
        case u'T': setAmount(t, tv.Value); break;
        // Address lines are appended with no separator between them.
        case u'A': t.Address += tv.Value; break;
        case u'L': t.RawCategory = tv.Value.toString(); break;
        case u'C': t.Cleared = tv.Value.toString(); break;
        case u'F': t.Reimbursed = tv.Value.toString(); break;
        case u'Y': t.SecurityName = tv.Value.toString(); break;
        case u'I': t.Price = TextToAmount(tv.Value); break;
        // Read as a money amount and scaled down from Money's units, so it keeps only the
        // precision a Money holds.
        case u'Q': t.Quantity = static_cast<double>(TextToAmount(tv.Value).units()) / Money::Scale; break;
        case u'O': t.Commission = TextToAmount(tv.Value); break;
        // Returns without Touch, because startSplitLine decides what happens to the current
        // record.
        case u'S': startSplitLine(tv.Value); return true;
        case u'$': {
            const Money amount = TextToAmount(tv.Value);
            // On a split line, $ is that line's share of the total; on any other record it is the
            // transferred amount.
            if (t.SplitPart)
                t.SetSplitAmount(amount);
            else
                t.AmountTransferred = amount;
            break;
        }
        case u'E':
            t.Memo = tv.Value.toString();
            t.Reference = t.Memo;
            break;
        // Unknown tags are ignored and do not mark the record as written.
        default:
            return true;
        }
        t.Touch();
        return true;
    }

    void startSplitLine(QStringView category)
    {
        std::unique_ptr<TParsedTransaction> line;
        // A written current record is either the head or the previous split line; it is delivered
        // now, and the new split line carries on from it.
        if (m_current->isTouched()) {
            const QString payee = m_current->Payee;
            // A previous split line is delivered as a split part and is not marked as a parent.
            if (!m_current->SplitPart)
                m_current->SplitParent = true;
            // The split line shares the head's date, readable or not.
            markUnreadable(*m_current);
            line = std::make_unique<TParsedTransaction>(m_account);
            // markUnreadable has already run, so when the head had no date the line gets today's
            // date too, and deliver finds nothing left to fill.
            line->SetDate(m_current->Date());
            line->DateUnreadable = m_current->DateUnreadable;
            line->UnreadableText = m_current->UnreadableText;
            deliver(std::move(m_current));
            // Payee was saved before the move, because m_current is empty after deliver.
            line->Payee = payee;
        } else {
            // An unwritten record, such as one whose first line is S, is discarded, and the split
            // line joins that record's account.
            std::shared_ptr<TParsedAccount> account = m_current->Account();
            m_current.reset();
            line = std::make_unique<TParsedTransaction>(account);
        }
        // m_recordStart stays where the record began, so an unreadable split line quotes the
        // record from its first line.
        line->SplitPart = true;
        line->RawCategory = category.toString();
        line->Touch();
        m_current = std::move(line);
    }

    const std::vector<QStringView> &m_lines;
    QString m_fileName;
    const TImportCallbacks &m_cb;
    DateOrderTracker m_dates;
    std::shared_ptr<TParsedAccount> m_account;
    std::unique_ptr<TParsedTransaction> m_current;
    size_t m_line = 0;        // the line being read
    size_t m_recordStart = 0; // the first line of the current record
    bool m_skip = false;
    bool m_inAccountBlock = false;
    bool m_inTransactions = false;
    int m_delivered = 0;
};

} // namespace

TagValue SplitQifLine(QStringView line)
{
    TagValue tv;
    QStringView s = trimmedView(line);
    // A blank line gives an empty tag, which handleLine ignores.
    if (s.isEmpty())
        return tv;
    // A line wrapped in double quotes is unwrapped; the closing quote is optional.
    if (s.front() == u'"') {
        s = s.sliced(1);
        if (!s.isEmpty() && s.back() == u'"')
            s.chop(1);
        if (s.isEmpty())
            return tv;
    }
    tv.Tag = s.first(1);
    tv.FullValue = s.sliced(1);
    tv.Value = tv.FullValue;
    // Only M and ! lines are split at the first colon, into a trimmed SubTag and Value:
    // "!Type:Bank" gives SubTag "Type" and Value "Bank", while FullValue keeps the whole text.
    if (tv.Tag == u"M" || tv.Tag == u"!") {
        const qsizetype colon = tv.Value.indexOf(u':');
        if (colon >= 0) {
            tv.SubTag = trimmedView(tv.FullValue.first(colon));
            tv.Value = trimmedView(tv.FullValue.sliced(colon + 1));
        }
    }
    return tv;
}

int TQIFParser::ParseFile(const QString &filename, const TImportCallbacks &callbacks,
                          const QString &aDateFormat)
{
    QString text;
    if (!ReadStatementFile(filename, StatementKind::Plain, text))
        throw StatementFileError(QStringLiteral("Cannot read %1").arg(filename));
    // text stays alive until ParseLines returns. Only the file's name, without its directory, is
    // passed on and stored in each account.
    return ParseLines(SplitStatementLines(text), QFileInfo(filename).fileName(), callbacks,
                      aDateFormat);
}

int TQIFParser::ParseStrings(const QStringList &list, const QString &filename,
                             const TImportCallbacks &callbacks, const QString &aDateFormat)
{
    // Views into the list's strings, which outlive the call.
    std::vector<QStringView> lines(list.begin(), list.end());
    return ParseLines(lines, filename, callbacks, aDateFormat);
}

int TQIFParser::ParseLines(const std::vector<QStringView> &lines, const QString &filename,
                           const TImportCallbacks &callbacks, const QString &aDateFormat)
{
    QifReader reader(lines, filename, callbacks, aDateFormat);
    return reader.run();
}

// --- writing ---

namespace {

QString formatNumber(Money value, int decimals)
{
    // Removing ',' from C-locale text drops its group marks, leaving '.' as the only separator.
    return value.format(QLocale::c(), decimals).remove(u',');
}

QString formatShares(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

void TQIFParser::TransactionItemToQIF(QStringList &qifLines, const QString &qifType,
                                      const QString &qifValue)
{
    // An empty value writes no line at all, so a record carries only the tags it uses.
    if (!qifValue.isEmpty())
        qifLines.append(qifType + qifValue);
}

void TQIFParser::TransactionToQIF(const TParsedTransaction &t, QStringList &qifLines,
                                  const Format &format, bool alwaysMarkCleared)
{
    // Replaces the list's contents with this one record.
    qifLines.clear();
    if (t.Date().isValid())
        TransactionItemToQIF(qifLines, QStringLiteral("D"), t.Date().toString(format.date));
    TransactionItemToQIF(qifLines, QStringLiteral("M"), t.Memo);
    TransactionItemToQIF(qifLines, QStringLiteral("P"), t.Payee);
    TransactionItemToQIF(qifLines, QStringLiteral("N"), t.CheckNum);
    // The signed amount, in minus out, so money going out is written as negative.
    TransactionItemToQIF(qifLines, QStringLiteral("T"), formatNumber(t.Amount(), format.amountDecimals));
    TransactionItemToQIF(qifLines, QStringLiteral("A"), t.Address);
    TransactionItemToQIF(qifLines, QStringLiteral("L"), t.RawCategory);
    // With alwaysMarkCleared every record is written as cleared, whatever the file said.
    TransactionItemToQIF(qifLines, QStringLiteral("C"), alwaysMarkCleared ? QStringLiteral("*") : t.Cleared);
    TransactionItemToQIF(qifLines, QStringLiteral("F"), t.Reimbursed);
    // A second N line: the check number and the investment action share this tag.
    TransactionItemToQIF(qifLines, QStringLiteral("N"), t.InvestmentAction);
    TransactionItemToQIF(qifLines, QStringLiteral("Y"), t.SecurityName);
    // Price, quantity and commission are written only when nonzero, at the shares precision.
    if (!t.Price.isZero())
        TransactionItemToQIF(qifLines, QStringLiteral("I"), formatNumber(t.Price, format.sharesDecimals));
    if (t.Quantity != 0)
        TransactionItemToQIF(qifLines, QStringLiteral("Q"), formatShares(t.Quantity, format.sharesDecimals));
    if (!t.Commission.isZero())
        TransactionItemToQIF(qifLines, QStringLiteral("O"), formatNumber(t.Commission, format.sharesDecimals));
    qifLines.append(QStringLiteral("^"));
}

QString TQIFParser::QIFAccountType(const TParsedAccount &a, const QString &defaultAccountType)
{
    // Tries the stored kind, then the raw type text, then the label. A raw type of "Credit Card"
    // classifies as patCreditCard and gives CCARD.
    uint8_t code = a.AccountType;
    if (code == patNone)
        code = TParsedAccount::GetAccountType(a.AccountRawType);
    if (code == patNone)
        code = TParsedAccount::GetAccountType(a.AccountLabel());
    switch (code) {
    case patBank: return QStringLiteral("BANK");
    case patCreditCard: return QStringLiteral("CCARD");
    case patCash: return QStringLiteral("CASH");
    case patInvestment: return QStringLiteral("INVST");
    case patOtherAsset: return QStringLiteral("OTH A");
    case patOtherLiability: return QStringLiteral("OTH L");
    // patNone and patCreditLine have no QIF name here and take the caller's default.
    default: return defaultAccountType;
    }
}

void TQIFParser::QIFAccountInfo(const TParsedAccount &a, QStringList &qifLines,
                                const QString &defaultAccountType,
                                const QString &defaultAccountLabel, bool accountHeader)
{
    qifLines.clear();
    const QString type = QIFAccountType(a, defaultAccountType);
    if (accountHeader) {
        const QString label = a.AccountLabel();
        // An account with no label is written under the default label.
        qifLines << QStringLiteral("!ACCOUNT")
                 << QStringLiteral("N") + (label.isEmpty() ? defaultAccountLabel : label)
                 << QStringLiteral("T") + type << QStringLiteral("^");
    }
    // Always written; this header is what starts a transaction section for the reader above.
    qifLines.append(QStringLiteral("!TYPE:") + type);
}

void TQIFParser::QIFAccountListInfo(const std::vector<const TParsedAccount *> &accounts,
                                    QStringList &qifLines, const QString &defaultAccountType,
                                    const QString &defaultAccountLabel)
{
    // The list goes between AUTOSWITCH options, so the reader above leaves transaction mode and
    // ignores the list's N, T and '^' lines.
    QStringList head{QStringLiteral("!OPTION:AUTOSWITCH")};
    for (const TParsedAccount *a : accounts) {
        // Null entries are skipped.
        if (!a)
            continue;
        const QString label = a->AccountLabel();
        head << QStringLiteral("N") + (label.isEmpty() ? defaultAccountLabel : label)
             << QStringLiteral("T") + QIFAccountType(*a, defaultAccountType) << QStringLiteral("^");
    }
    head << QStringLiteral("!CLEAR:AUTOSWITCH") << QStringLiteral("!OPTION:AUTOSWITCH");
    // Prepends the list: qifLines keeps whatever it already held, now after the header.
    qifLines = head + qifLines;
}
