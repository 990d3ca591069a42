/*
 * Drives the QIF, OFX and CSV statement readers with in-memory text and checks each delivered
 * transaction field by field. It also covers the writers whose output is read back, the file
 * router and the command-line parse command. Collector stands in for the import window: its
 * callbacks gather each delivered row, count resets that clear those rows, record every load mode
 * except 1, and can tell a reader to stop once progress reaches stopAfter. parseQif and parseOfx
 * split a literal into lines and hand the reader a fresh callback set. The last tests feed
 * multi-megabyte lines and endless headers to check that the readers still finish.
 */
#include "import/import_parser.h"
#include "import/ofx_parser.h"
#include "import/qif_parser.h"
#include "import/utils_csv.h"
#include "model/clock.h"
#include "support/test_home.h"

#include <QJsonDocument>
#include <QJsonObject>
#include "support/qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Collects what a reader delivers, as the import window would.
struct Collector {
    // Owns every delivered transaction in delivery order; Reset clears it, so after a restart only
    // the rows from the final pass remain.
    std::vector<std::unique_ptr<TParsedTransaction>> rows;
    // Counts how many times a reader started over; the date-order tests compare it with the
    // expected number of restarts.
    int resets = 0;
    // Progress value at which Load starts returning false; -1 never stops. With 1, a call with
    // progress 0 continues and a call with progress 1 stops.
    int stopAfter = -1;
    // Every Load mode except 1, in call order; the tests expect {0, 2} for whole runs, including
    // stopped and malformed ones.
    std::vector<int> loadModes;

    // The callbacks capture this Collector by pointer, so the Collector must outlive any parse
    // that uses them.
    TImportCallbacks callbacks()
    {
        TImportCallbacks cb;
        cb.View = [this](std::unique_ptr<TParsedTransaction> t) { rows.push_back(std::move(t)); };
        // Clearing the rows on reset means rows delivered before a restart are not counted twice
        // when the reader delivers them again.
        cb.Reset = [this] { ++resets; rows.clear(); };
        cb.Load = [this](int mode, int progress) {
            if (mode != 1)
                loadModes.push_back(mode);
            // Returning false asks the reader to stop early.
            return stopAfter < 0 || progress < stopAfter;
        };
        return cb;
    }
    // vector::at throws on an index past the end, so a missing row fails the test instead of being
    // undefined behaviour.
    const TParsedTransaction &at(size_t i) const { return *rows.at(i); }
};

QStringList lines(const char16_t *text)
{
    // Splitting on '\n' leaves a final empty element when the text ends with a newline, and the
    // readers receive that empty line too.
    return QString::fromUtf16(text).split(u'\n');
}

// Month-first date order unless a test passes another; the file name is fixed.
int parseQif(Collector &c, const char16_t *text, const QString &order = QStringLiteral("m/d/y"))
{
    return TQIFParser::ParseStrings(lines(text), QStringLiteral("t.qif"), c.callbacks(), order);
}

int parseOfx(Collector &c, const char16_t *text)
{
    return TOFXParser::ParseStrings(lines(text), QStringLiteral("t.ofx"), c.callbacks());
}

} // namespace

// Two records in a Bank section with no account header: both are expected to share one account
// named after the section, 'Bank', of type patBank. (45.00) in parentheses reads as 45 out,
// '1,000.00' as 1000 in despite its thousands comma, and the trailing extra '^' adds no row.
TEST(QifReader, BankSectionWithoutAccountHeader)
{
    Collector c;
    EXPECT_EQ(parseQif(c, u"!Type:Bank\nD12/31/2010\nT(45.00)\nPShop\nMREF: 123\nN1001\n^\n"
                          u"D1/5/2011\nT1,000.00\nMGroceries\nLFood\n^\n^\n"), 2);
    EXPECT_EQ(c.loadModes, (std::vector<int>{0, 2}));
    ASSERT_EQ(c.rows.size(), 2u);
    const TParsedTransaction &a = c.at(0);
    EXPECT_EQ(a.Row, 1);
    EXPECT_EQ(a.Date().date(), QDate(2010, 12, 31));
    EXPECT_EQ(a.AmountOut, Money::fromWhole(45));
    EXPECT_EQ(a.Memo, u"REF: 123");
    // Reference is expected to come from the memo: 'REF: 123' yields '123' here, while the plain
    // memo 'Groceries' of the second record becomes its Reference whole.
    EXPECT_EQ(a.Reference, u"123");
    EXPECT_EQ(a.CheckNum, u"1001");
    EXPECT_EQ(a.AccountName(), u"Bank");
    EXPECT_EQ(a.AccountType(), patBank);
    EXPECT_EQ(a.Account(), c.at(1).Account());
    EXPECT_EQ(c.at(1).AmountIn, Money::fromWhole(1000));
    EXPECT_EQ(c.at(1).Reference, u"Groceries");
    EXPECT_EQ(c.at(1).RawCategory, u"Food");
}

// Records before any !Type line, and records inside the category, memorized and item list
// sections, produce nothing, so the count is 0.
TEST(QifReader, SkipsListsAndRecordsOutsideSections)
{
    Collector c;
    EXPECT_EQ(parseQif(c, u"D1/1/2010\nT5\n^\n!Type:Cat\nNFood\nE\n^\n!Type:Memorized\nT-5\nPX\n^\n"
                          u"!Type:Invitem\nNY\n^\n"), 0);
}

TEST(QifReader, AccountListThenAccountBlock)
{
    Collector c;
    // Snapshot of the registered accounts, compared at the end with before + 1.
    const int before = TParsedAccount::RegisteredCount();
    EXPECT_EQ(parseQif(c, u"!Option:AutoSwitch\n!Account\nNFirst\nTBank\n^\nNSecond\nTCCard\n^\n"
                          u"!Clear:AutoSwitch\n!Account\nNChecking\nT1234\n^\n!Type:Bank\n"
                          u"D1/2/2010\nT-5\n^\nD1/3/2010\nT-6\n^\n"), 2);
    ASSERT_EQ(c.rows.size(), 2u);
    // The transactions belong to the account declared in the !Account block just before
    // !Type:Bank; its label joins the N and T values as 'Checking (1234)'.
    EXPECT_EQ(c.at(0).Account()->AccountLabel(), u"Checking (1234)");
    EXPECT_EQ(c.at(0).Account(), c.at(1).Account());
    // The list section's account got no transactions and is gone.
    EXPECT_EQ(TParsedAccount::RegisteredCount(), before + 1);
}

// A split record yields the head row and then one row per S/$ pair, so two splits give 3 rows. The
// head carries the full -30 as 30 out and no split amount. Each part inherits the payee and date,
// has Row 2 or 3, a zero Amount and its own SplitAmount, for example -10 for Home.
TEST(QifReader, SplitsArriveAfterTheirHead)
{
    Collector c;
    EXPECT_EQ(parseQif(c, u"!Type:CCard\nD3/1/2010\nPStore\nT-30\nSFood\n$-20\nSHome\n$-10\n^\n"), 3);
    ASSERT_EQ(c.rows.size(), 3u);
    EXPECT_TRUE(c.at(0).SplitParent);
    EXPECT_EQ(c.at(0).AmountOut, Money::fromWhole(30));
    EXPECT_EQ(c.at(0).SplitAmount(), Money());
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(c.at(i).SplitPart);
        EXPECT_EQ(c.at(i).Row, int(i + 1));
        EXPECT_EQ(c.at(i).Payee, u"Store");
        EXPECT_EQ(c.at(i).Date().date(), QDate(2010, 3, 1));
        EXPECT_EQ(c.at(i).Amount(), Money());
    }
    EXPECT_EQ(c.at(1).RawCategory, u"Food");
    EXPECT_EQ(c.at(2).SplitAmount(), Money::fromWhole(-10));
}

// Ten records D01/02 to D10/02 read fine month-first, as January to October 2nd. D13/02 has no
// month 13, so the reader resets once and reads again day-first from the first record. The first
// row then becomes 1 February with Row 1, and the last becomes 13 February.
TEST(QifReader, DateOrderRestartsFromTheFirstLine)
{
    QString text = QStringLiteral("!Type:Bank\n");
    for (int d = 1; d <= 10; ++d)
        text += QStringLiteral("D%1/02/2010\nT-1\n^\n").arg(d, 2, 10, QChar(u'0'));
    text += QStringLiteral("D13/02/2010\nT-1\n^\n");
    Collector c;
    EXPECT_EQ(TQIFParser::ParseStrings(text.split(u'\n'), QString(), c.callbacks(),
                                       QStringLiteral("m/d/y")), 11);
    EXPECT_EQ(c.resets, 1);
    ASSERT_EQ(c.rows.size(), 11u);
    EXPECT_EQ(c.at(0).Date().date(), QDate(2010, 2, 1));
    EXPECT_EQ(c.at(0).Row, 1);
    EXPECT_EQ(c.at(10).Date().date(), QDate(2010, 2, 13));
}

TEST(QifReader, DateOrderFlippingEveryRecordIsReadAtMostThreeTimes)
{
    Collector c;
    // 13/01 forces day-first, then 01/13 forces month-first again. Two resets mean three passes in
    // all, and the fourth record's flip causes no further restart, yet all four rows arrive.
    EXPECT_EQ(parseQif(c, u"!Type:Bank\nD13/01/2010\n^\nD01/13/2010\n^\nD13/01/2010\n^\nD01/13/2010\n^\n"), 4);
    EXPECT_EQ(c.resets, 2);
}

TEST(QifReader, StoppingDeliversTheRecordBeingBuilt)
{
    Collector c;
    // With stopAfter 1 the reader is told to stop once progress reaches 1; the test expects one
    // row back and the usual modes 0 then 2, so a stopped run still ends normally.
    c.stopAfter = 1;
    EXPECT_EQ(parseQif(c, u"!Type:Bank\nD1/1/2010\nT1\n^\nD1/2/2010\nT2\n^\nD1/3/2010\n^\n"), 1);
    EXPECT_EQ(c.loadModes, (std::vector<int>{0, 2}));
}

// Builds a one-transaction account by hand, writes the account header and the record as QIF, then
// parses the two together. 12.50 out is written as T-12.50, and the record ends with C* and ^.
// Reading it back must give 12.50 out in account Visa.
TEST(QifReader, WritesWhatItReads)
{
    auto account = TParsedAccount::Create(QString());
    account->AccountName = QStringLiteral("Visa");
    TParsedTransaction t(account);
    t.SetDate(QDateTime(QDate(2010, 1, 15), QTime(0, 0)));
    t.Payee = QStringLiteral("Shop");
    t.AmountOut = Money::fromCents(1250);
    QStringList out;
    TQIFParser::QIFAccountInfo(*account, out, QStringLiteral("BANK"), QString(), true);
    // The header ends with a !TYPE line, so the record that follows lands inside a section, where
    // the reader accepts records.
    EXPECT_EQ(out, (QStringList{u"!ACCOUNT"_qs, u"NVisa"_qs, u"TCCARD"_qs, u"^"_qs, u"!TYPE:CCARD"_qs}));
    QStringList record;
    TQIFParser::TransactionToQIF(t, record, TQIFParser::Format(), true);
    EXPECT_EQ(record, (QStringList{u"D01/15/2010"_qs, u"PShop"_qs, u"T-12.50"_qs, u"C*"_qs, u"^"_qs}));

    Collector c;
    EXPECT_EQ(TQIFParser::ParseStrings(out + record, QString(), c.callbacks(), QStringLiteral("m/d/y")), 1);
    EXPECT_EQ(c.at(0).AmountOut, Money::fromCents(1250));
    EXPECT_EQ(c.at(0).AccountName(), u"Visa");
}

namespace {

// The statement in SGML form, with unclosed leaf tags, line breaks between some fields and an
// extra available-balance block.
const char16_t *kSgml =
    u"OFXHEADER:100\nDATA:OFXSGML\n\n<OFX>\n<BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD\n"
    u"<BANKACCTFROM><BANKID>11<ACCTID>42<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>\n"
    u"<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20100115120000.000[-5:EST]<TRNAMT>-100<FITID>F1\n"
    u"<NAME>AT&amp;T<MEMO>Phone</STMTTRN>\n"
    u"<STMTTRN>\n<TRNTYPE>CREDIT\n<DTPOSTED>20100116\n<DTSETTLE>20100117\n<TRNAMT>50,00\n<FITID>F2\n</STMTTRN>\n"
    u"</BANKTRANLIST><LEDGERBAL><BALAMT>1500.00<DTASOF>20100117</LEDGERBAL>\n"
    u"<AVAILBAL><BALAMT>9.00</AVAILBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";

// The same statement as XML, with closed tags on one line and no available-balance block.
const char16_t *kXml =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><?OFX OFXHEADER=\"200\"?><OFX><BANKMSGSRSV1>"
    u"<STMTTRNRS><STMTRS><CURDEF>USD</CURDEF><BANKACCTFROM><BANKID>11</BANKID><ACCTID>42</ACCTID>"
    u"<ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM><BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT</TRNTYPE>"
    u"<DTPOSTED>20100115120000.000[-5:EST]</DTPOSTED><TRNAMT>-100</TRNAMT><FITID>F1</FITID>"
    u"<NAME>AT&amp;T</NAME><MEMO>Phone</MEMO></STMTTRN><STMTTRN><TRNTYPE>CREDIT</TRNTYPE>"
    u"<DTPOSTED>20100116</DTPOSTED><DTSETTLE>20100117</DTSETTLE><TRNAMT>50,00</TRNAMT>"
    u"<FITID>F2</FITID></STMTTRN></BANKTRANLIST><LEDGERBAL><BALAMT>1500.00</BALAMT>"
    u"<DTASOF>20100117</DTASOF></LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";

} // namespace

// Both forms must give equal rows. Balances are traced back from the ledger balance: the last row
// gets 1500 and the one before it 1500 - 50 = 1450, so the SGML form's 9.00 available balance
// plays no part. AT&amp;T decodes to AT&T, FITID becomes Reference and the account is named after
// ACCTTYPE.
TEST(OfxReader, SgmlAndXmlReadTheSame)
{
    for (const char16_t *text : {kSgml, kXml}) {
        Collector c;
        EXPECT_EQ(parseOfx(c, text), 2);
        ASSERT_EQ(c.rows.size(), 2u);
        const TParsedTransaction &a = c.at(0);
        EXPECT_EQ(a.Row, 1);
        EXPECT_EQ(a.Payee, u"AT&T");
        EXPECT_EQ(a.Memo, u"Phone");
        EXPECT_EQ(a.Reference, u"F1");
        EXPECT_EQ(a.TransType, u"DEBIT");
        EXPECT_EQ(a.AmountOut, Money::fromWhole(100));
        EXPECT_EQ(a.AccountName(), u"CHECKING");
        EXPECT_EQ(a.AccountRawType(), u"Bank");
        EXPECT_EQ(a.AccountID(), u"42");
        EXPECT_EQ(a.Currency(), u"USD");
        EXPECT_EQ(a.Balance, Money::fromWhole(1450));
        const TParsedTransaction &b = c.at(1);
        EXPECT_EQ(b.Date().date(), QDate(2010, 1, 17)); // the settlement date comes last
        EXPECT_EQ(b.AmountIn, Money::fromWhole(50));     // decimal comma
        EXPECT_EQ(b.Balance, Money::fromWhole(1500));
        EXPECT_EQ(b.AccountBalance(), Money::fromWhole(1500));
    }
}

TEST(OfxReader, DatesKeepTheBanksCalendarDay)
{
    // Late evening west of Greenwich is the next day in universal time; the day stays.
    const QDateTime late = TOFXParser::OFXStrToDate(u"20240115230000[-5:EST]");
    EXPECT_EQ(late.date(), QDate(2024, 1, 15));
    // 23:00 at -5 is 23:00 + 5:00 = 04:00 UTC on the 16th, while date() still reports the 15th.
    EXPECT_EQ(late.toUTC(), QDateTime(QDate(2024, 1, 16), QTime(4, 0), Qt::UTC));
    EXPECT_EQ(TOFXParser::OFXStrToDate(u"20240115000000[+9:JST]").date(), QDate(2024, 1, 15));
    // Fractional seconds are kept as milliseconds: .500 gives 500 ms.
    EXPECT_EQ(TOFXParser::OFXStrToDate(u"20100115120000.500[0:GMT]").time(), QTime(12, 0, 0, 500));
    // Half-hour offsets work: 12:00 at +5.5 is 12:00 - 5:30 = 06:30 UTC.
    EXPECT_EQ(TOFXParser::OFXStrToDate(u"20100115120000[+5.5:IST]").toUTC().time(), QTime(6, 30));
    const QDateTime plain = TOFXParser::OFXStrToDate(u"20100115");
    EXPECT_EQ(plain, QDateTime(QDate(2010, 1, 15), QTime(0, 0)));
    // Text that cannot be parsed falls back to Today() rather than an invalid date.
    EXPECT_EQ(TOFXParser::OFXStrToDate(u"garbage").date(), Today());
}

// One body holds three statements: a bank one with an empty transaction list, a bank one with a
// row, and a credit-card one whose two STMTTRN are left unclosed. Rows are numbered across
// statements, so the third row is Row 3. Only the two statements with transactions leave a
// registered account, hence before + 2.
TEST(OfxReader, SeveralStatementsAndEmptyOnes)
{
    Collector c;
    const int before = TParsedAccount::RegisteredCount();
    EXPECT_EQ(parseOfx(c, u"<OFX><STMTRS><ACCTID>1<BANKTRANLIST></BANKTRANLIST></STMTRS>"
                          u"<STMTRS><ACCTID>2<STMTTRN><TRNAMT>-1<FITID>a</STMTTRN></STMTRS>"
                          u"<CCSTMTRS><ACCTID>3<STMTTRN><TRNAMT>-2<FITID>b<STMTTRN><TRNAMT>3<FITID>c"
                          u"</CCSTMTRS></OFX>"), 3);
    ASSERT_EQ(c.rows.size(), 3u);
    EXPECT_EQ(c.at(0).AccountID(), u"2");
    EXPECT_EQ(c.at(1).AccountType(), patCreditCard);
    EXPECT_EQ(c.at(1).AccountRawType(), u"Credit Card");
    EXPECT_EQ(c.at(2).Row, 3);
    EXPECT_EQ(c.at(2).AmountIn, Money::fromWhole(3));
    EXPECT_EQ(TParsedAccount::RegisteredCount(), before + 2);
}

// An investment buy and an income record. The buy's date comes from DTSETTLE (7 January), not
// DTTRADE. TOTAL -126.95 becomes 126.95 out, UNITPRICE 12.5 a price of 1250 cents, and the
// security is labelled as 'type (id)'. The positive TOTAL of 3.10 is money in.
TEST(OfxReader, InvestmentRecords)
{
    Collector c;
    EXPECT_EQ(parseOfx(c, u"<OFX><INVSTMTRS><INVTRANLIST><BUYSTOCK><INVBUY><INVTRAN><FITID>i1"
                          u"<DTTRADE>20100105<DTSETTLE>20100107</INVTRAN><SECID><UNIQUEID>123456789"
                          u"<UNIQUEIDTYPE>CUSIP</SECID><UNITS>10<UNITPRICE>12.5<COMMISSION>1.95"
                          u"<TOTAL>-126.95</INVBUY></BUYSTOCK><INCOME><INVTRAN><FITID>i2"
                          u"<DTSETTLE>20100110</INVTRAN><TOTAL>3.10</INCOME></INVTRANLIST></INVSTMTRS></OFX>"), 2);
    const TParsedTransaction &buy = c.at(0);
    EXPECT_EQ(buy.InvestmentAction, u"BUY");
    EXPECT_EQ(buy.AccountType(), patInvestment);
    EXPECT_EQ(buy.Quantity, 10);
    EXPECT_EQ(buy.Price, Money::fromCents(1250));
    EXPECT_EQ(buy.Commission, Money::fromCents(195));
    EXPECT_EQ(buy.AmountOut, Money::fromCents(12695));
    EXPECT_EQ(buy.Security(), u"CUSIP (123456789)");
    EXPECT_EQ(buy.Date().date(), QDate(2010, 1, 7));
    EXPECT_EQ(c.at(1).InvestmentAction, u"INCOME");
    EXPECT_EQ(c.at(1).AmountIn, Money::fromCents(310));
}

TEST(OfxReader, MalformedBodiesEndCleanly)
{
    // Text with no body, a tag cut mid-name, stray angle brackets and an unclosed record all end
    // with load modes 0 then 2, whatever rows they give.
    for (const char16_t *text : {u"no body at all", u"<OFX><STMTRS><STMTTRN><TRNAMT>-1<FITID",
                                 u"<OFX>>>><<<STMTRS>>\n<STMTTRN <TRNAMT>-1\n</STMTRS",
                                 u"<OFX><STMTRS><STMTTRN><TRNAMT>-1<FITID>x"}) {
        Collector c;
        parseOfx(c, text);
        EXPECT_EQ(c.loadModes, (std::vector<int>{0, 2}));
    }
    Collector truncated;
    // The unterminated record whose FITID value is complete is still delivered, with that value as
    // its reference.
    EXPECT_EQ(parseOfx(truncated, u"<OFX><STMTRS><STMTTRN><TRNAMT>-1<FITID>x"), 1);
    EXPECT_EQ(truncated.at(0).Reference, u"x");
}

// Writes a whole credit-card statement with the OFX writer calls in nesting order (headers, then
// the transaction, then the footers in reverse) and parses it back.
TEST(OfxReader, WriterOutputReadsBack)
{
    auto account = TParsedAccount::Create(QString());
    account->AccountType = patCreditCard;
    account->AccountID = QStringLiteral("4111");
    TParsedTransaction t(account);
    t.SetDate(QDateTime(QDate(2010, 1, 15), QTime(0, 0)));
    t.Payee = QStringLiteral("Fish & <Chips>");
    t.AmountOut = Money::fromCents(1250);
    t.Reference = QStringLiteral("R1");
    QStringList out;
    TOFXParser::AddOFXHeader(out);
    TOFXParser::AddAccountTypeHeader(out, *account);
    TOFXParser::AddAccountHeader(out, *account);
    TOFXParser::AddTransaction(out, t);
    TOFXParser::AddAccountFooter(out, *account);
    TOFXParser::AddAccountTypeFooter(out, *account);
    TOFXParser::AddOFXFooter(out);
    // The writer escapes &, < and > in the payee.
    EXPECT_TRUE(out.contains(u"<NAME>Fish &amp; &lt;Chips&gt;"_qs));
    Collector c;
    EXPECT_EQ(TOFXParser::ParseStrings(out, QString(), c.callbacks()), 1);
    EXPECT_EQ(c.at(0).AmountOut, Money::fromCents(1250));
    EXPECT_EQ(c.at(0).AccountType(), patCreditCard);
    EXPECT_EQ(c.at(0).Date().date(), QDate(2010, 1, 15));
    EXPECT_EQ(c.at(0).Reference, u"R1");
    EXPECT_EQ(c.at(0).Payee, u"Fish & &lt;Chips&gt;"); // only &amp; is decoded
}

TEST(CsvTable, QuotesSeparatorsAndLineBreaks)
{
    // Quoted fields may hold the separator, doubled quotes and a CRLF, and the quoted CRLF comes
    // back as a single \n inside the field. The blank line between records yields no row, and a
    // short row keeps only its two fields.
    const CsvTable t = ParseCsvText(u"Date,Note,Amount\r\n1/2/2010,\"a, \"\"b\"\"\r\nc\",5\r\n\r\n2/2/2010,x\n", u',');
    EXPECT_EQ(t.Columns, (QStringList{u"Date"_qs, u"Note"_qs, u"Amount"_qs}));
    ASSERT_EQ(t.Rows.size(), 2u);
    EXPECT_EQ(t.Rows[0].at(1), u"a, \"b\"\nc");
    EXPECT_EQ(t.Rows[1].size(), 2);

    // Here the first line is not taken as names: the columns are named Field1 and Field2, and both
    // lines are rows.
    const CsvTable noNames = ParseCsvText(u"1,1\n2,2\n", u',');
    EXPECT_EQ(noNames.Columns, (QStringList{u"Field1"_qs, u"Field2"_qs}));
    EXPECT_EQ(noNames.Rows.size(), 2u);
}

// PreselectCSVColumns maps header names onto field indexes, and any field left unmatched stays -1.
// A single Amount column fills AmountInField only, while Debit and Credit set TwoAmountFields,
// with out at 2 and in at 3.
TEST(CsvMapping, HeaderNamesPreselectColumns)
{
    TCSVConfig one;
    one.CSVDataset = std::make_shared<CsvTable>(ParseCsvText(u"Date,Description,Amount", u','));
    PreselectCSVColumns(one);
    EXPECT_EQ(one.DateField, 0);
    EXPECT_EQ(one.Description1Field, 1);
    EXPECT_EQ(one.AmountInField, 2);
    EXPECT_FALSE(one.TwoAmountFields);
    for (int f : {one.AccountField, one.CheckNumField, one.Description2Field, one.ReferenceField,
                  one.CategoryField, one.AmountOutField})
        EXPECT_EQ(f, -1);

    TCSVConfig two;
    two.CSVDataset = std::make_shared<CsvTable>(ParseCsvText(u"Date,Payee,Debit,Credit", u','));
    PreselectCSVColumns(two);
    EXPECT_TRUE(two.TwoAmountFields);
    EXPECT_EQ(two.AmountOutField, 2);
    EXPECT_EQ(two.AmountInField, 3);
    EXPECT_EQ(two.Description1Field, 1);
    EXPECT_EQ(two.CategoryField, -1); // a payee is no category: the notes would say it twice

    // Expected to return 2, the index of 'EUR', which matches 'eur' regardless of case; 'GBP'
    // matches nothing.
    EXPECT_EQ(PossibleMatches({u"Date"_qs, u"Memo"_qs, u"EUR"_qs}, {u"GBP"_qs, u"eur"_qs}), 2);
}

namespace {

// Takes the config by value, attaches the parsed table and marks it complete before reading, so
// each call starts from the test's own settings.
int readCsv(Collector &c, const char16_t *text, TCSVConfig config, const QString &order = u"m/d/y"_qs)
{
    config.CSVDataset = std::make_shared<CsvTable>(ParseCsvText(QStringView(text), u','));
    config.complete = true;
    return ReadCSVTable(config, QStringLiteral("/x/s.csv"), order, c.callbacks());
}

} // namespace

// Credit is in column 1 and debit in column 2. An empty pair gives zero out with TransactionType 1
// and is not flagged unreadable. 'x' is unreadable and gives a zero amount, but the payee is still
// kept. FileName is the whole path passed in.
TEST(CsvReader, TwoAmountColumns)
{
    TCSVConfig config;
    config.DateField = 0;
    config.TwoAmountFields = true;
    config.AmountInField = 1;
    config.AmountOutField = 2;
    config.Description1Field = 3;
    Collector c;
    EXPECT_EQ(readCsv(c, u"Date,Credit,Debit,Payee\n1/2/2010,,25.00,A\n1/3/2010,10,0,B\n"
                         u"1/4/2010,,,C\n1/5/2010,,-7.50,D\n1/6/2010,x,,E\n", config), 5);
    EXPECT_EQ(c.at(0).AmountOut, Money::fromWhole(25));
    EXPECT_EQ(c.at(0).TransactionType, 1);
    EXPECT_EQ(c.at(1).AmountIn, Money::fromWhole(10));
    EXPECT_EQ(c.at(1).TransactionType, 2);
    EXPECT_EQ(c.at(2).AmountOut, Money());
    EXPECT_EQ(c.at(2).TransactionType, 1);
    EXPECT_FALSE(c.at(2).AmountUnreadable);
    EXPECT_EQ(c.at(3).AmountOut, Money::fromCents(750)); // a signed debit is still a debit
    EXPECT_TRUE(c.at(4).AmountUnreadable);
    EXPECT_EQ(c.at(4).Amount(), Money());
    EXPECT_EQ(c.at(4).Payee, u"E");
    EXPECT_EQ(c.at(0).FileName(), u"/x/s.csv");
}

TEST(CsvReader, DayFirstDatesRestartOnce)
{
    TCSVConfig config;
    config.DateField = 0;
    config.AmountInField = 1;
    Collector c;
    // 01/01 reads month-first, but 31/01 has no month 31, so the reader resets once and reads both
    // rows again day-first. The second row's trailing comma only adds an empty field.
    EXPECT_EQ(readCsv(c, u"Date,Amount\n01/01/2010,1\n31/01/2010,-1,\n", config), 2);
    EXPECT_EQ(c.resets, 1);
    ASSERT_EQ(c.rows.size(), 2u);
    EXPECT_EQ(c.at(1).Date().date(), QDate(2010, 1, 31));
    EXPECT_TRUE(c.at(0).Account()); // rows read again still have their account
}

// Writes raw bytes declared as CHARSET:1252 and expects the 0xE9 byte back as é, which shows the
// router sends a .qbo file to the OFX reader and decodes it. The reported file name is the base
// name. An unknown kind and a missing file both give 0 rows.
TEST(StatementFile, RoutesByKindAndDecodes)
{
    QTemporaryDir dir;
    const QString ofx = dir.filePath(QStringLiteral("s.qbo"));
    QFile f(ofx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("OFXHEADER:100\r\nCHARSET:1252\r\n\r\n<OFX><STMTRS><STMTTRN><TRNAMT>-1<NAME>Caf\xE9</STMTTRN></STMTRS></OFX>");
    f.close();
    Collector c;
    EXPECT_EQ(ParseStatementFile(ofx, StatementKindOf(ofx), QString(), c.callbacks()), 1);
    EXPECT_EQ(c.at(0).Payee, u"Caf\u00E9");
    EXPECT_EQ(c.at(0).FileName(), u"s.qbo");
    EXPECT_EQ(ParseStatementFile(ofx, u"TXT"_qs, QString(), c.callbacks()), 0);
    EXPECT_EQ(ParseStatementFile(dir.filePath(u"missing.qif"_qs), u"QIF"_qs, QString(), c.callbacks()), 0);
}

// Runs the command-line program on files in the test data directory and reads one JSON object per
// stdout line. The CSV run uses ';' and day-first dates, and the mapped run names columns both by
// index and by header text. Exit code 1 is expected for none.qif and 2 for an invalid
// --date-order.
TEST(ParseCommand, PrintsOneJsonObjectPerTransaction)
{
    TestHome home;
    const QString data = QStringLiteral(TALLOWEN_TEST_DATA "/import/");
    const ProcessResult ofx = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH),
                                         {u"parse"_qs, data + u"card.ofx"_qs}, home);
    // Printing stderr on failure shows why the program exited.
    ASSERT_EQ(ofx.exitCode, 0) << ofx.err.toStdString();
    const QStringList lines = ofx.out.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(first[u"payee"].toString(), u"Caf\u00E9 Mirabel");
    EXPECT_EQ(first[u"out"].toString(), u"12.50");
    EXPECT_EQ(first[u"date"].toString(), u"2024-01-15");
    EXPECT_EQ(first[u"accountType"].toInt(), 2);

    const ProcessResult csv = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH),
                                         {u"parse"_qs, data + u"statement.csv"_qs, u"--csv-separator"_qs,
                                          u";"_qs, u"--date-order"_qs, u"d/m/y"_qs}, home);
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    const QStringList rows = csv.out.trimmed().split(u'\n');
    ASSERT_EQ(rows.size(), 3);
    const QJsonObject salary = QJsonDocument::fromJson(rows[1].toUtf8()).object();
    EXPECT_EQ(salary[u"in"].toString(), u"2500.00");
    EXPECT_EQ(salary[u"reference"].toString(), u"B2");
    EXPECT_EQ(salary[u"date"].toString(), u"2024-01-15");

    const ProcessResult mapped = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH),
        {u"parse"_qs, data + u"statement.csv"_qs, u"--csv-separator=;"_qs,
         u"--csv-map"_qs, u"date=1,amount=Credit,payee=2"_qs}, home);
    ASSERT_EQ(mapped.exitCode, 0) << mapped.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(mapped.out.split(u'\n')[0].toUtf8()).object()[u"out"].toString(), u"0.00");

    EXPECT_EQ(RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {u"parse"_qs, data + u"none.qif"_qs}, home).exitCode, 1);
    EXPECT_EQ(RunProgram(QStringLiteral(TALLOWEN_CLI_PATH),
                         {u"parse"_qs, data + u"bank.qif"_qs, u"--date-order"_qs, u"x"_qs}, home).exitCode, 2);
}

TEST(ParseCommand, LinesAreWhatAJsonDocumentWrites)
{
    // The output is written line by line without a document per row: each line must still be
    // exactly what the document writes for the same object (key order, escapes, UTF-8).
    TestHome home;
    QTemporaryDir dir;
    const QString qif = dir.filePath(QStringLiteral("tricky.qif"));
    QFile f(qif);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first payee holds a quote, a backslash, a control byte, a tab and multi-byte UTF-8, all
    // of which JSON must escape or encode. 'Tlots' is an amount that cannot be read, and the last
    // record has splits.
    f.write("!Type:CCard\nD01/02/2024\nT-1,234.50\nPCaf\xC3\xA9 \"Quote\" back\\slash \x01 tab\there \xF0\x9F\x98\x80\n"
            "Mref1\nLFood\n^\nD01/03/2024\nTlots\nPplain\nN1001\n^\n"
            "D01/04/2024\nT-10\nSFood\n$-4\nSHome\n$-6\n^\n");
    f.close();
    const ProcessResult r = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {u"parse"_qs, qif}, home);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split(u'\n');
    ASSERT_GE(lines.size(), 4);
    // Re-serialising each parsed line compactly must reproduce it exactly, which catches any
    // difference in key order, escaping or encoding.
    for (const QString &line : lines) {
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8());
        ASSERT_TRUE(doc.isObject()) << line.toStdString();
        EXPECT_EQ(QString::fromUtf8(doc.toJson(QJsonDocument::Compact)), line);
    }
}

TEST(StatementReaders, SurviveHugeLinesAndEndlessHeaders)
{
    // 10 MB on one line: text without tags, a tag that never closes, stray '>' before a '<'.
    const QString plain(10'000'000, u'a');
    const QString open = u"<OFX><"_qs + QString(10'000'000, u'x');
    const QString stray = u"<OFX>"_qs + QString(5'000'000, u'>') + u"<STMTRS><STMTTRN><TRNAMT>1</STMTRS>"_qs;
    // Each huge text goes to both readers: OFX only has to return, while QIF sees it as one
    // unknown record line inside a Bank section.
    for (const QString &text : {plain, open, stray}) {
        Collector c;
        TOFXParser::ParseStrings({text, u"more"_qs}, QString(), c.callbacks());
        Collector q;
        TQIFParser::ParseStrings({u"!Type:Bank"_qs, text, u"^"_qs}, QString(), q.callbacks(), u"m/d/y"_qs);
        EXPECT_EQ(q.rows.size(), 0u); // an unknown record code writes nothing
    }
    Collector strayRead;
    // Five million '>' before the first tag still let the reader find the one transaction.
    EXPECT_EQ(TOFXParser::ParseStrings({stray}, QString(), strayRead.callbacks()), 1);

    QStringList headers;
    // 200,000 header lines with no records must give 0 rows and still return.
    for (int i = 0; i < 100'000; ++i)
        headers << u"!Type:Bank"_qs << u"!Account"_qs;
    Collector h;
    EXPECT_EQ(TQIFParser::ParseStrings(headers, QString(), h.callbacks(), u"m/d/y"_qs), 0);

    // An opening quote that never closes swallows the rest of the text into a single column name,
    // without the quote.
    const CsvTable csv = ParseCsvText(QString(u"\""_qs + plain), u',');
    EXPECT_EQ(csv.Columns, QStringList{plain});
}
