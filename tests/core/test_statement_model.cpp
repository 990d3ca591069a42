/*
 * Covers the pieces a statement reader builds on: TParsedTransaction's notes and account
 * fallbacks, and TParsedAccount's lifetime, order and balance walk. It also covers TDateHelper's
 * date guessing, the statement and OFX amount readers, the entity helpers, byte decoding and line
 * splitting. An account made by TParsedAccount::Create is shared by the transactions built from it
 * and keeps a list of the live ones; the tests watch that list shrink as transactions are
 * destroyed. The date and amount suites are tables listing each accepted or refused form with its
 * expected result.
 */
#include "import/date_helper.h"
#include "import/parsed_transaction.h"
#include "import/parser_helper.h"
#include "import/statement_text.h"
#include "support/case_names.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Midnight on the given day, the form in which the account's date range is compared.
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

} // namespace

TEST(ParsedTransaction, NotesLeaveOutWhatIsEmpty)
{
    TParsedTransaction t;
    t.CheckNum = QStringLiteral("1001");
    // A check number alone still carries its leading space.
    EXPECT_EQ(t.Notes(), u" 1001");
    t.Memo = QStringLiteral("Rent");
    t.Payee = QStringLiteral("ACME");
    t.RawCategory = QStringLiteral("Home");
    // The order is category, payee, memo, then the check number. The number follows ": " plus its
    // own space, hence the doubled space.
    EXPECT_EQ(t.Notes(), u"Home: ACME: Rent:  1001");
    // The category-free form also leaves out the check number.
    EXPECT_EQ(t.NotesWithoutCategory(), u"ACME: Rent");
    t.Memo.clear();
    t.CheckNum.clear();
    // With the memo and number cleared, no trailing separator remains.
    EXPECT_EQ(t.Notes(), u"Home: ACME");
}

TEST(ParsedTransaction, WithoutAccountReportsNothing)
{
    TParsedTransaction t;
    // A transaction built without an account returns empty or zero values.
    EXPECT_TRUE(t.AccountName().isEmpty());
    EXPECT_TRUE(t.AccountID().isEmpty());
    EXPECT_EQ(t.AccountType(), patNone);
    EXPECT_EQ(t.AccountBalance(), Money());
}

TEST(ParsedAccount, LabelAndKeywordTypes)
{
    auto a = TParsedAccount::Create(QStringLiteral("f.qif"));
    a->AccountID = QStringLiteral("123");
    // The ID alone is the label; once a name is set, the ID moves into brackets after it.
    EXPECT_EQ(a->AccountLabel(), u"123");
    a->AccountName = QStringLiteral("Checking");
    EXPECT_EQ(a->AccountLabel(), u"Checking (123)");

    // The cases pin which type wins when several keywords appear: Credit Union Visa and investment
    // savings both read as bank. Wallet matches nothing and gives patNone.
    EXPECT_EQ(TParsedAccount::GetAccountType(QStringLiteral("Credit Union Visa")), patBank);
    EXPECT_EQ(TParsedAccount::GetAccountType(QStringLiteral("investment savings")), patBank);
    EXPECT_EQ(TParsedAccount::GetAccountType(QStringLiteral("My credit line")), patCreditLine);
    EXPECT_EQ(TParsedAccount::GetAccountType(QStringLiteral("Brokerage INVST")), patInvestment);
    EXPECT_EQ(TParsedAccount::GetAccountType(QStringLiteral("Mastercard")), patCreditCard);
    EXPECT_EQ(TParsedAccount::GetAccountType(QStringLiteral("Wallet")), patNone);
}

TEST(ParsedAccount, LivesAsLongAsItsTransactions)
{
    // Comparing RegisteredCount before and after shows the account leaves the registry once it is
    // freed.
    const int before = TParsedAccount::RegisteredCount();
    std::weak_ptr<TParsedAccount> weak;
    {
        auto account = TParsedAccount::Create(QStringLiteral("f.ofx"));
        weak = account;
        auto first = std::make_unique<TParsedTransaction>(account);
        auto second = std::make_unique<TParsedTransaction>(account);
        first->SetDate(day(2010, 3, 5));
        second->SetDate(day(2010, 3, 3));
        // The test's own pointer is dropped, so from here on only the two transactions keep the
        // account alive.
        account.reset();
        // MinDate and MaxDate come from the live transactions: the earlier and the later of the
        // two days that were set.
        EXPECT_EQ(weak.lock()->MinDate(), day(2010, 3, 3));
        EXPECT_EQ(weak.lock()->MaxDate(), day(2010, 3, 5));
        second.reset(); // the range follows what is left
        EXPECT_EQ(weak.lock()->MinDate(), day(2010, 3, 5));
        EXPECT_EQ(weak.lock()->Transactions().size(), 1u);
        first.reset(); // the last transaction takes the account with it
        EXPECT_TRUE(weak.expired());
    }
    EXPECT_EQ(TParsedAccount::RegisteredCount(), before);
}

TEST(ParsedAccount, FreeingManyTransactionsFrontFirstKeepsOrder)
{
    auto account = TParsedAccount::Create(QString());
    std::vector<std::unique_ptr<TParsedTransaction>> list;
    for (int i = 0; i < 10; ++i) {
        list.push_back(std::make_unique<TParsedTransaction>(account));
        list.back()->Row = i;
    }
    // Frees indexes 0, 3, 6 and 9, front first. The account must then list 1, 2, 4, 5, 7 and 8 in
    // their original order.
    for (int i = 0; i < 10; i += 3)
        list[i].reset();
    std::vector<int> rows;
    for (const TParsedTransaction *t : account->Transactions())
        rows.push_back(t->Row);
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 4, 5, 7, 8}));
}

TEST(ParsedAccount, ApplyBalanceWalksBackFromTheClosingBalance)
{
    auto account = TParsedAccount::Create(QString());
    TParsedTransaction out(account);
    out.AmountOut = Money::fromWhole(100);
    TParsedTransaction in(account);
    in.AmountIn = Money::fromWhole(50);
    // The closing balance of 1500 goes to the last transaction. The one before it gets 1500 minus
    // the later row's 50 in, so 1450.
    account->RawBalance = QStringLiteral("1500.00");
    account->ApplyBalance();
    EXPECT_EQ(account->Balance, Money::fromWhole(1500));
    EXPECT_EQ(out.Balance, Money::fromWhole(1450));
    EXPECT_EQ(in.Balance, Money::fromWhole(1500));

    // Text that does not read as a number leaves the balances as they were.
    account->RawBalance = QStringLiteral("n/a"); // keeps the balance it had
    account->ApplyBalance();
    EXPECT_EQ(in.Balance, Money::fromWhole(1500));
}

// One date case: the text, the order in force before the call, whether it converts, the resulting
// date, and the order ConvertDate leaves behind.
struct DateCase {
    const char *name;
    const char16_t *text;
    const char16_t *orderBefore;
    bool ok;
    QDate date;
    const char16_t *orderAfter;
};

void PrintTo(const DateCase &c, std::ostream *os) { *os << c.name; }

class ConvertDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(ConvertDate, Recognises)
{
    const DateCase &c = GetParam();
    QDate date;
    QString order = QString::fromUtf16(c.orderBefore);
    // order is passed by reference and is rewritten when the text fits only another order.
    EXPECT_EQ(TDateHelper::ConvertDate(QString::fromUtf16(c.text), date, order), c.ok);
    if (c.ok)
        EXPECT_EQ(date, c.date);
    EXPECT_EQ(order, QString::fromUtf16(c.orderAfter));
}

// 31/12 cannot be month first, so the order switches to d/m/y, while 01/02 under d/m/y reads as
// day first. A four-digit first field gives y/m/d. A two-digit year of 49 reads as 2049 and 50 as
// 1950. One or two fields, an empty year, or a day past the month's end fail and leave the order
// unchanged.
INSTANTIATE_TEST_SUITE_P(Dates, ConvertDate, ::testing::Values(
    DateCase{"month first", u"12/31/2010", u"m/d/y", true, QDate(2010, 12, 31), u"m/d/y"},
    DateCase{"day first found", u"31/12/2010", u"m/d/y", true, QDate(2010, 12, 31), u"d/m/y"},
    DateCase{"order in force wins", u"01/02/2010", u"d/m/y", true, QDate(2010, 2, 1), u"d/m/y"},
    DateCase{"year first", u"2010-12-31", u"m/d/y", true, QDate(2010, 12, 31), u"y/m/d"},
    DateCase{"dots", u"31.12.2010", u"m/d/y", true, QDate(2010, 12, 31), u"d/m/y"},
    DateCase{"month name", u"31 Dec 2010", u"m/d/y", true, QDate(2010, 12, 31), u"d/m/y"},
    DateCase{"name and time", u"31 Dec 2010 10:30", u"d/m/y", true, QDate(2010, 12, 31), u"d/m/y"},
    DateCase{"two-digit year", u"12/31/10", u"m/d/y", true, QDate(2010, 12, 31), u"m/d/y"},
    DateCase{"49 is 2049", u"1/2/49", u"m/d/y", true, QDate(2049, 1, 2), u"m/d/y"},
    DateCase{"50 is 1950", u"1/2/50", u"m/d/y", true, QDate(1950, 1, 2), u"m/d/y"},
    DateCase{"QIF apostrophe", u"1/ 2'10", u"m/d/y", true, QDate(2010, 1, 2), u"m/d/y"},
    DateCase{"time of day", u"12/31/2010 10:30:00", u"m/d/y", true, QDate(2010, 12, 31), u"m/d/y"},
    DateCase{"one field", u"20101231", u"m/d/y", false, QDate(), u"m/d/y"},
    DateCase{"two fields", u"12/2010", u"m/d/y", false, QDate(), u"m/d/y"},
    DateCase{"empty year", u"12/31/", u"m/d/y", false, QDate(), u"m/d/y"},
    DateCase{"no such day", u"2/30/2010", u"m/d/y", false, QDate(), u"m/d/y"}),
    CaseName());

TEST(DateHelper, MonthsAndOrderList)
{
    // A month prefix is enough: JU gives June (6) rather than July, and empty text gives 0.
    EXPECT_EQ(TDateHelper::LocateMonth(u"December"), 12);
    EXPECT_EQ(TDateHelper::LocateMonth(u"JU"), 6);
    EXPECT_EQ(TDateHelper::LocateMonth(u""), 0);
    // Out-of-range indexes differ: -1 gives m/d/y and 3 gives empty text.
    EXPECT_EQ(TDateHelper::GetDateFormatByIndex(-1), u"m/d/y");
    EXPECT_EQ(TDateHelper::GetDateFormatByIndex(1), u"d/m/y");
    EXPECT_TRUE(TDateHelper::GetDateFormatByIndex(3).isEmpty());
}

struct AmountCase {
    const char *name;
    const char16_t *text;
    // The expected value in cents, or nullopt when the text must be refused.
    std::optional<int64_t> cents;
};

void PrintTo(const AmountCase &c, std::ostream *os) { *os << c.name; }

class StatementAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(StatementAmount, Reads)
{
    const AmountCase &c = GetParam();
    const auto m = ReadStatementAmount(QStringView(c.text));
    ASSERT_EQ(m.has_value(), c.cents.has_value());
    if (c.cents)
        EXPECT_EQ(*m, Money::fromCents(*c.cents));
}

// With one mark, the digits after it decide: 3,5 and -12,50 are decimals, while 1,234 with three
// digits is a thousands group. With both marks, the last one is the decimal. Brackets, a trailing
// minus and DR make a value negative, and brackets around a minus stay negative once. 12,5,0 and a
// 20-digit number are refused.
INSTANTIATE_TEST_SUITE_P(Amounts, StatementAmount, ::testing::Values(
    AmountCase{"brackets", u"(1,234.50)", -123450},
    AmountCase{"brackets and sign", u"(-12.50)", -1250},
    AmountCase{"dollar", u"$12.00", 1200},
    AmountCase{"decimal comma", u"-12,50", -1250},
    AmountCase{"one decimal after comma", u"3,5", 350},
    AmountCase{"thousands comma", u"1,234", 123400},
    AmountCase{"both, dot last", u"1,234.56", 123456},
    AmountCase{"both, comma last", u"1.234,56", 123456},
    AmountCase{"dotted thousands", u"1.234.567", 123456700},
    AmountCase{"euro sign after", u"12,50 €", 1250},
    AmountCase{"currency code", u"EUR -1 234,56", -123456},
    AmountCase{"trailing minus", u"12.50-", -1250},
    AmountCase{"apostrophe groups", u"11'373.94", 1137394},
    AmountCase{"debit mark", u"12.50 DR", -1250},
    AmountCase{"credit mark", u"12.50CR", 1250},
    AmountCase{"empty", u"", std::nullopt},
    AmountCase{"words", u"n/a", std::nullopt},
    AmountCase{"misplaced group", u"12,5,0", std::nullopt},
    AmountCase{"too large", u"99999999999999999999", std::nullopt}),
    CaseName());

TEST(OfxAmount, CommaIsADecimalMark)
{
    // A comma alone is the decimal mark, but a comma followed later by a dot is a thousands group.
    EXPECT_EQ(ReadOfxAmount(u"12,50"), Money::fromCents(1250));
    EXPECT_EQ(ReadOfxAmount(u"-12.34"), Money::fromCents(-1234));
    EXPECT_EQ(ReadOfxAmount(u"1,234.50"), Money::fromCents(123450));
    EXPECT_EQ(ReadOfxAmount(u"abc"), std::nullopt);
}

TEST(ParserHelper, EntityTexts)
{
    // Only &amp; is decoded, in either letter case; &lt; is left as it is.
    EXPECT_EQ(DecodeAmpersand(QStringLiteral("AT&amp;T &AMP; Co &lt;")), u"AT&T & Co &lt;");
    // Escapes all five special characters, the apostrophe as &#39;.
    EXPECT_EQ(EscapeXML(QStringLiteral("<a href=\"x\">'&'</a>")),
              u"&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}

TEST(StatementText, DecodingFollowsMarksHeadersAndContent)
{
    const QString cafe = QStringLiteral("Caf\u00e9 \u20ac");
    // A three-byte mark ahead of UTF-8 text is dropped, and the rest is read as UTF-8.
    EXPECT_EQ(DecodeStatementBytes(QByteArray("\xEF\xBB\xBF") + cafe.toUtf8()), cafe);
    QByteArray le("\xFF\xFE", 2);
    // Copies the string's UTF-16 code units byte for byte after the FF FE mark.
    le.append(reinterpret_cast<const char *>(cafe.utf16()), cafe.size() * 2);
    EXPECT_EQ(DecodeStatementBytes(le), cafe);
    EXPECT_EQ(DecodeStatementBytes(cafe.toUtf8()), cafe);
    EXPECT_EQ(DecodeStatementBytes(QByteArray("Caf\xE9 \x80")), cafe); // Windows-1252
    // An OFX header's charset wins over text that happens to be valid UTF-8.
    const QByteArray declared = QByteArray("CHARSET:1252\n<OFX>") + QByteArray("\xC3\xA9");
    // Under the declared 1252 charset the two bytes stay two characters. With ENCODING:UTF-8
    // present as well, the same bytes become one é.
    EXPECT_TRUE(DecodeStatementBytes(declared, StatementKind::Ofx).endsWith(u"\u00C3\u00A9"));
    const QByteArray utf8Declared = QByteArray("ENCODING:UTF-8\nCHARSET:1252\n<OFX>\xC3\xA9");
    EXPECT_TRUE(DecodeStatementBytes(utf8Declared, StatementKind::Ofx).endsWith(u"\u00E9"));
}

TEST(StatementText, LinesSplitAtEveryBreak)
{
    const QString text = QStringLiteral("a\r\nb\rc\nd");
    // \r\n counts as one break, and a lone \r or \n each also ends a line, giving a, b, c and d.
    const auto lines = SplitStatementLines(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], u"b");
    EXPECT_EQ(lines[3], u"d");
}

TEST(StatementText, LinesSplitAtBreaksAnywhereAmongOtherControlAndHighCharacters)
{
    // Long texts whose breaks fall at every position, among tabs, form feeds and characters
    // near the breaks' values, split as a character-by-character reading would.
    const char16_t alphabet[] = {u'a', u'\n', u'\r', u'\t', u'\f', 0x0E, 0x7F, 0x800A, 0xFFFF, u'x', u'y', u'z'};
    // A fixed seed keeps the 200 rounds the same on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        QString text;
        const int length = static_cast<int>(random() % 64);
        for (int i = 0; i < length; ++i)
            text += QChar(alphabet[random() % std::size(alphabet)]);
        std::vector<QString> expected;
        QString line;
        // The expected split: \r\n is one break, \r or \n alone is one break, and a final line is
        // kept only if it is not empty, so text ending in a break gives no empty last line.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != u'\n' && text[i] != u'\r') {
                line += text[i];
                continue;
            }
            expected.push_back(line);
            line.clear();
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        }
        if (!line.isEmpty())
            expected.push_back(line);
        const auto lines = SplitStatementLines(text);
        ASSERT_EQ(lines.size(), expected.size()) << round;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], expected[i]) << round;
    }
}
