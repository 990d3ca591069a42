// Which reader a statement file gets, investment dates, and CSV rows that cannot be read.

#include "import/import_parser.h"
#include "import/ofx_parser.h"
#include "import/utils_csv.h"
#include "model/clock.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the file in the temporary folder and returns its full path. A failed open is reported as
// a test failure, but the path is still returned.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

// The SGML form of OFX: colon-style headers, then tags left unclosed, as in <TRNTYPE>DEBIT.
const QByteArray kSgmlOfx = "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>"
                            "<BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240105<TRNAMT>-5.00<FITID>X1"
                            "<NAME>Shop</STMTTRN></BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";
// The XML form with closing tags, carrying the same single transaction as the SGML text.
const QByteArray kXmlOfx = "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"220\"?>\n<OFX><BANKMSGSRSV1>"
                           "<STMTTRNRS><STMTRS><BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20240105"
                           "</DTPOSTED><TRNAMT>-5.00</TRNAMT><FITID>X1</FITID><NAME>Shop</NAME></STMTTRN>"
                           "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
// The same purchase written as QIF and as CSV, so across the cases only the format differs.
const QByteArray kQif = "!Type:Bank\nD01/05/2024\nT-5.00\nPShop\n^\n";
const QByteArray kCsv = "Date,Description,Amount\n01/05/2024,Shop,-5.00\n";

} // namespace

TEST(StatementKind, ContentDecidesWhenTheNameDoesNotOrContradictsIt)
{
    QTemporaryDir dir;
    // Each case pairs a file name with content. The expected kind shows where the content
    // overrides the extension (OFX text named .csv) and where the name holds (.qfx stays QFX, CSV
    // text named .qif stays QIF).
    const struct {
        const char *name;
        QByteArray content;
        const char *kind;
    } cases[] = {
        {"bank.xml", kXmlOfx, "OFX"},     // named as some banks do
        {"bank.sgml", kSgmlOfx, "OFX"},
        {"bank.qfx", kSgmlOfx, "QFX"},    // a variant keeps its name
        {"bank.csv", kSgmlOfx, "OFX"},    // saved under another format's name
        {"bank.ofx", kQif, "QIF"},
        {"bank.txt", kQif, "QIF"},
        {"bank.txt", kCsv, "CSV"},
        {"bank", kCsv, "CSV"},
        {"bank.qif", kCsv, "QIF"},        // nothing plainly else: the name holds
    };
    for (const auto &c : cases) {
        const QString path = writeFile(dir, QString::fromLatin1(c.name), c.content);
        EXPECT_EQ(DetectStatementKind(path), QString::fromLatin1(c.kind)) << c.name;
    }
    // A file that does not exist falls back on its extension.
    EXPECT_EQ(DetectStatementKind(dir.filePath(QStringLiteral("missing.ofx"))), QStringLiteral("OFX"));
}

TEST(StatementKind, AnOfxNamedXmlIsRead)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("export.xml"), kXmlOfx);
    std::vector<std::unique_ptr<TParsedTransaction>> rows;
    // Only the View callback is set; each parsed row is handed over as a unique_ptr and kept here.
    TImportCallbacks cb;
    cb.View = [&rows](std::unique_ptr<TParsedTransaction> t) { rows.push_back(std::move(t)); };
    // The kind comes from DetectStatementKind, so an OFX file named .xml must reach the OFX reader
    // and yield one row.
    EXPECT_EQ(ParseStatementFile(path, DetectStatementKind(path), QString(), cb), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Payee, QStringLiteral("Shop"));
    EXPECT_EQ(rows[0]->Date().date(), QDate(2024, 1, 5));
}

TEST(OfxInvestment, TransactionsWithoutPostedDateTakeTheTradeDate)
{
    // Fixes today's date, so a row that fell back on today would stand out.
    SetTodayOverride(QDate(2026, 6, 1));
    // The whole statement is a single line, so the split gives a one-entry list in the form
    // ParseStrings takes.
    const QStringList lines = QString::fromLatin1(
        "<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><INVACCTFROM><ACCTID>77</INVACCTFROM><INVTRANLIST>"
        "<BUYSTOCK><INVBUY><INVTRAN><FITID>B1<DTTRADE>20240110<DTSETTLE>20240112</INVTRAN>"
        "<SECID><UNIQUEID>123<UNIQUEIDTYPE>CUSIP</SECID><UNITS>10<UNITPRICE>5<TOTAL>-50</INVBUY></BUYSTOCK>"
        "<INCOME><INVTRAN><FITID>I1<DTTRADE>20240201</INVTRAN><TOTAL>3.25</INCOME>"
        "<REINVEST><INVTRAN><FITID>R1<DTTRADE>20240301</INVTRAN><TOTAL>-3.25</REINVEST>"
        "<TRANSFER><INVTRAN><FITID>T1<DTTRADE>20240401</INVTRAN><UNITS>2</TRANSFER>"
        "</INVTRANLIST></INVSTMTRS></INVSTMTTRNRS></INVSTMTMSGSRSV1></OFX>").split(u'\n');
    std::vector<std::unique_ptr<TParsedTransaction>> rows;
    TImportCallbacks cb;
    cb.View = [&rows](std::unique_ptr<TParsedTransaction> t) { rows.push_back(std::move(t)); };
    TOFXParser::ParseStrings(lines, QStringLiteral("inv.ofx"), cb);
    // The override is cleared before the asserts, so a failing ASSERT cannot leave it set for
    // later tests.
    SetTodayOverride({});
    ASSERT_EQ(rows.size(), 4u);
    // A settle date wins over the trade date; without one the trade date holds, never today.
    EXPECT_EQ(rows[0]->Date().date(), QDate(2024, 1, 12));
    EXPECT_EQ(rows[1]->Date().date(), QDate(2024, 2, 1));
    EXPECT_EQ(rows[2]->Date().date(), QDate(2024, 3, 1));
    EXPECT_EQ(rows[2]->InvestmentAction, QStringLiteral("REINVEST"));
    // REINVEST's total of -3.25 lands as 325 cents in AmountOut, so the sign decides which column
    // is used.
    EXPECT_EQ(rows[2]->AmountOut, Money::fromCents(325));
    EXPECT_EQ(rows[3]->Date().date(), QDate(2024, 4, 1));
}

TEST(CsvReader, RowsWhoseDateOrAmountCannotBeReadKeepTheirLine)
{
    TCSVConfig config;
    // Rows use semicolons and decimal commas. The second row's date is a word and the third row's
    // amount is a word.
    config.CSVDataset = std::make_shared<CsvTable>(
        ParseCsvText(u"Date;Payee;Amount\n01/05/2024;Shop;-5,00\nsoon;Cafe;-2,00\n01/06/2024;Bank;twelve\n", u';'));
    config.DateField = 0;
    config.Description1Field = 1;
    config.AmountInField = 2;
    std::vector<std::unique_ptr<TParsedTransaction>> rows;
    TImportCallbacks cb;
    cb.View = [&rows](std::unique_ptr<TParsedTransaction> t) { rows.push_back(std::move(t)); };
    // All three rows are passed on, the unreadable ones included, and the count returned is 3.
    ASSERT_EQ(ReadCSVTable(config, QStringLiteral("s.csv"), QStringLiteral("m/d/y"), cb), 3);
    EXPECT_TRUE(rows[0]->UnreadableText.isEmpty());
    EXPECT_TRUE(rows[1]->DateUnreadable);
    // The unreadable row keeps its original line, separators included.
    EXPECT_EQ(rows[1]->UnreadableText, QStringLiteral("soon;Cafe;-2,00"));
    EXPECT_TRUE(rows[2]->AmountUnreadable);
    EXPECT_EQ(rows[2]->UnreadableText, QStringLiteral("01/06/2024;Bank;twelve"));
}
