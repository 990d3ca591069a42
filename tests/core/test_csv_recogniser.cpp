// Bank CSV exports read right without a mapping: each case is the start of a realistic export,
// the mapping the recogniser should propose, and the dates and signed amounts read with it.

#include "store/settings_store.h"
#include "import/csv_layouts.h"
#include "import/csv_recogniser.h"
#include "import/parser_helper.h"
#include "import/utils_csv.h"
#include "support/case_names.h"
#include "support/test_home.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One row as ReadCSVTable should give it. The cents go through Money::fromCents, so 150000 is
// 1500.00. Their sign also sets the expected TransactionType: 2 when positive, 1 otherwise.
struct Expected {
    QDate date;
    int64_t cents; // money in positive, money out negative
};

// The int fields are the zero-based column indexes PreselectCSVColumns should propose, with -1 for
// no such column. Cases give them in order: date, amount, out, type, payee, then chargesPositive
// and rows. In the first case, 0, 3, 2, -1, 1 means Date, Deposit as money in, Withdrawal as money
// out, no type column, and Description as payee.
struct ExportCase {
    const char *name;
    QByteArray bytes;        // the file as the bank writes it
    int date;
    int amount;              // the single amount, or money in with `out`
    // Left at -1, the export has one amount column and TwoAmountFields must be false. Otherwise
    // this is the index expected in AmountOutField.
    int out = -1;
    // Expected TypeField, such as the "Soll/Haben" column whose S or H gives the sign.
    int type = -1;
    // Expected Description1Field.
    int payee = -1;
    // The recogniser is not asked for this. It is set on the config before reading, so that a
    // positive card charge of 35.20 reads as -3520.
    bool chargesPositive = false;
    std::vector<Expected> rows;
};

// gtest prints a parameter with this, so a failure names the case instead of dumping its raw
// bytes.
void PrintTo(const ExportCase &c, std::ostream *os) { *os << c.name; }

class CsvExport : public ::testing::TestWithParam<ExportCase> {};

// The bytes go to disk unchanged, so Windows-1252 text, CRLF endings, tabs and semicolons reach
// the reader as a bank writes them. The mapping is checked first, then the rows read with it.
TEST_P(CsvExport, ReadsWithoutMapping)
{
    const ExportCase &c = GetParam();
    // The directory and the file are removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    // Closing flushes the bytes before OpenCSVFile reads the file.
    f.close();

    TCSVConfig config;
    // A null QChar names no separator. The semicolon and tab cases pass only if the separator is
    // found from the text itself.
    config.CSVDataset = OpenCSVFile(file, QChar());
    ASSERT_TRUE(config.CSVDataset);
    PreselectCSVColumns(config);
    EXPECT_EQ(config.DateField, c.date);
    EXPECT_EQ(config.AmountInField, c.amount);
    // Two amount columns must be proposed exactly when the case names an out column.
    EXPECT_EQ(config.TwoAmountFields, c.out >= 0);
    if (c.out >= 0)
        EXPECT_EQ(config.AmountOutField, c.out);
    EXPECT_EQ(config.TypeField, c.type);
    EXPECT_EQ(config.Description1Field, c.payee);
    // An empty list means the proposal needs nothing more from the user before reading.
    EXPECT_TRUE(MissingCsvRoles(config).isEmpty());

    // The sign switch comes from the case, not the recogniser, and is set together with complete
    // before the table is read.
    config.ChargesPositive = c.chargesPositive;
    config.complete = true;
    std::vector<std::unique_ptr<TParsedTransaction>> rows;
    TImportCallbacks cb;
    // View collects each parsed row, and Reset drops what was collected. Only rows given after the
    // last Reset are compared.
    cb.View = [&rows](std::unique_ptr<TParsedTransaction> t) { rows.push_back(std::move(t)); };
    cb.Reset = [&rows] { rows.clear(); };
    // Every case gets the same m/d/y format, day-first ones included. So 15/01/2024 can only come
    // out as 15 January if the date order is taken from the column's own values.
    ReadCSVTable(config, file, QStringLiteral("m/d/y"), cb);
    // ASSERT so the loop below never indexes past either list.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(rows[i]->AmountUnreadable);
        EXPECT_EQ(rows[i]->Date().date(), c.rows[i].date);
        EXPECT_EQ(rows[i]->Amount(), Money::fromCents(c.rows[i].cents));
        // Money out of -2000 expects type 1, and money in of 150000 expects type 2.
        EXPECT_EQ(rows[i]->TransactionType, c.rows[i].cents > 0 ? 2 : 1);
    }
}

// CaseName() supplies the instance names from the cases. The expected rows show each export's
// decimal mark, grouping and sign convention read to the same cents.
INSTANTIATE_TEST_SUITE_P(Banks, CsvExport, ::testing::Values(
    ExportCase{"withdrawal and deposit with dollar signs",
        "Date,Description,Withdrawal,Deposit,Balance\r\n"
        "01/15/2024,COFFEE SHOP,$20.00,,$980.00\r\n"
        "01/16/2024,PAYROLL,,\"$1,500.00\",\"$2,480.00\"\r\n",
        0, 3, 2, -1, 1, false,
        {{QDate(2024, 1, 15), -2000}, {QDate(2024, 1, 16), 150000}}},
    ExportCase{"German, semicolons, Windows-1252, decimal comma",
        "Buchungstag;Valuta;Buchungstext;Auftraggeber / Empf\xE4nger;Verwendungszweck;Betrag;Kontostand\r\n"
        "31.03.2019;31.03.2019;Lastschrift;Stadtwerke M\xFCnchen;Strom M\xE4rz;-98,76;1.234,56\r\n"
        "01.04.2019;01.04.2019;Gutschrift;Arbeitgeber GmbH;Gehalt;1.234,56;2.469,12\r\n",
        0, 5, -1, -1, 3, false,
        {{QDate(2019, 3, 31), -9876}, {QDate(2019, 4, 1), 123456}}},
    ExportCase{"amount beside original and compensation amounts, quoted decimal commas",
        "Date,Description,Amount,Original Amount,Compensation Amount,Currency\n"
        "2023-05-02,\"Grocery Store\",\"-100,00\",\"-100,00\",\"0,00\",EUR\n"
        "2023-05-03,\"Refund\",\"25,50\",\"25,50\",\"0,00\",EUR\n",
        0, 2, -1, -1, 1, false,
        {{QDate(2023, 5, 2), -10000}, {QDate(2023, 5, 3), 2550}}},
    ExportCase{"Swiss French, apostrophe groups, value date",
        "Date;Date de valeur;Libell\xC3\xA9;D\xC3\xA9""bit;Cr\xC3\xA9""dit;Solde\n"
        "31.03.2019;31.03.2019;Paiement carte;11'373.94;;100'000.00\n"
        "01.04.2019;02.04.2019;Virement;;500.00;100'500.00\n",
        0, 4, 3, -1, 2, false,
        {{QDate(2019, 3, 31), -1137394}, {QDate(2019, 4, 1), 50000}}},
    ExportCase{"type column of debit and credit words",
        "Date,Description,Amount,Transaction Type\n"
        "2024/02/01,Grocer,45.10,debit\n"
        "2024/02/02,Salary,2000.00,credit\n",
        0, 2, -1, 3, 1, false,
        {{QDate(2024, 2, 1), -4510}, {QDate(2024, 2, 2), 200000}}},
    ExportCase{"card export whose charges are positive",
        "Trans. Date,Post Date,Description,Amount,Category\n"
        "02/03/2024,02/04/2024,RESTAURANT,35.20,Dining\n"
        "02/10/2024,02/10/2024,PAYMENT THANK YOU,-500.00,Payment\n",
        0, 3, -1, -1, 2, true,
        {{QDate(2024, 2, 3), -3520}, {QDate(2024, 2, 10), 50000}}},
    ExportCase{"tabs, no header line, day first",
        "15/01/2024\tCOFFEE\t-3.50\n16/01/2024\tBOOKSHOP\t-12.00\n",
        0, 2, -1, -1, 1, false,
        {{QDate(2024, 1, 15), -350}, {QDate(2024, 1, 16), -1200}}},
    ExportCase{"no header line, quoted commas, a balance after the amount",
        "2024-01-02,\"Coffee, large\",-4.50,95.50\n2024-01-03,Salary,1000.00,1095.50\n",
        0, 2, -1, -1, 1, false,
        {{QDate(2024, 1, 2), -450}, {QDate(2024, 1, 3), 100000}}},
    ExportCase{"paid out and paid in, month names",
        "Date,Type,Description,Paid out,Paid in,Balance\n"
        "03 Jan 2024,DEB,TESCO STORES,12.34,,100.00\n"
        "04 Jan 2024,BGC,SALARY,,1500.00,1600.00\n",
        0, 4, 3, -1, 2, false,
        {{QDate(2024, 1, 3), -1234}, {QDate(2024, 1, 4), 150000}}},
    ExportCase{"Dutch, compact dates, Af/Bij column",
        "\"Datum\",\"Naam / Omschrijving\",\"Rekening\",\"Tegenrekening\",\"Code\",\"Af Bij\",\"Bedrag (EUR)\",\"Mutatiesoort\",\"Mededelingen\"\n"
        "\"20240105\",\"Albert Heijn\",\"NL00BANK0123456789\",\"\",\"BA\",\"Af\",\"12,34\",\"Betaalautomaat\",\"Pasvolgnr 001\"\n"
        "\"20240125\",\"Werkgever BV\",\"NL00BANK0123456789\",\"NL00BANK9876543210\",\"GT\",\"Bij\",\"2.100,00\",\"Overschrijving\",\"Salaris\"\n",
        0, 6, -1, 5, 1, false,
        {{QDate(2024, 1, 5), -1234}, {QDate(2024, 1, 25), 210000}}},
    ExportCase{"Spanish, saldo beside importe",
        "Fecha;Concepto;Importe;Saldo\n"
        "05/02/2024;Compra supermercado;-23,45;1.000,00\n"
        "28/02/2024;N\xC3\xB3mina;1.500,00;2.500,00\n",
        0, 2, -1, -1, 1, false,
        {{QDate(2024, 2, 5), -2345}, {QDate(2024, 2, 28), 150000}}},
    ExportCase{"card charge and payment columns",
        "\"Date\",\"Description\",\"Charge\",\"Payment\"\n"
        "\"2024-03-01\",\"BOOKSTORE\",\"15.00\",\"\"\n"
        "\"2024-03-05\",\"ONLINE PAYMENT\",\"\",\"200.00\"\n",
        0, 3, 2, -1, 1, false,
        {{QDate(2024, 3, 1), -1500}, {QDate(2024, 3, 5), 20000}}},
    ExportCase{"brackets for negatives",
        "Posted Date,Payee,Amount\n3/1/2024,Gas,(12.00)\n3/2/2024,Refund,5.00\n",
        0, 2, -1, -1, 1, false,
        {{QDate(2024, 3, 1), -1200}, {QDate(2024, 3, 2), 500}}},
    ExportCase{"German Soll/Haben letters",
        "Buchungstag;Empf\xC3\xA4nger/Zahlungspflichtiger;Umsatz;Soll/Haben\n"
        "02.01.2024;B\xC3\xA4""ckerei;4,20;S\n"
        "03.01.2024;Gehalt;2.000,00;H\n",
        0, 2, -1, 3, 1, false,
        {{QDate(2024, 1, 2), -420}, {QDate(2024, 1, 3), 200000}}}),
    CaseName());

// The separator is the one the first line splits on. In the first text the comma in 1,5 and the
// semicolon inside the quoted "x;y" do not outweigh the header's semicolons. A tab beats a lone
// comma, and text with neither gives a null QChar.
TEST(CsvRecogniser, SeparatorAndFirstLine)
{
    EXPECT_EQ(DetectCsvSeparator(u"a;b;c\n1,5;2;\"x;y\"\n"), u';');
    EXPECT_EQ(DetectCsvSeparator(u"a,b\n1,2\n"), u',');
    EXPECT_EQ(DetectCsvSeparator(u"a\tb,c\n1\t2\n"), u'\t');
    EXPECT_TRUE(DetectCsvSeparator(u"just text\n").isNull());
    // A row with a date or with numbers counts as data, and two header words do not. This is how
    // files without a header line are told apart.
    EXPECT_TRUE(LooksLikeDataRow({u"31.12.2023"_qs, u"Rent"_qs}));
    EXPECT_TRUE(LooksLikeDataRow({u"12"_qs, u"-3.50"_qs}));
    EXPECT_FALSE(LooksLikeDataRow({u"Date"_qs, u"Date de valeur"_qs}));
    // Names are trimmed, lowercased, stripped of accents and brackets, and joined by single spaces
    // before being compared.
    EXPECT_EQ(CsvColumnRecogniser::NormalisedName(u"  Débit (EUR)"), u"debit eur");
    // A column's decimal mark decides what a lone mark means.
    EXPECT_EQ(ReadStatementAmount(u"1.234", u','), Money::fromWhole(1234));
    // With a comma as the column's decimal mark, 1.234 is a thousands group. With a point as the
    // mark, 1,5 cannot be read and gives no value rather than a guess.
    EXPECT_EQ(ReadStatementAmount(u"1,5", u'.'), std::nullopt);
}

TEST(CsvRecogniser, NamesWithoutFittingValuesAreNotTaken)
{
    // "Date" holds no dates and "Amount" no amounts: nothing to read, and the mapping says so.
    TCSVConfig config;
    // An explicit comma skips file reading and separator detection, so only the recogniser is
    // tested.
    config.CSVDataset = std::make_shared<CsvTable>(ParseCsvText(u"Date,Amount\nsoon,lots\nlater,more\n", u','));
    PreselectCSVColumns(config);
    // Missing roles come in this order: date first, then amount.
    EXPECT_EQ(MissingCsvRoles(config), (QStringList{u"date"_qs, u"amount"_qs}));

    // Names alone decide while there are no rows to look at.
    TCSVConfig names;
    // With a header and no rows, the currency name EUR is taken as the amount column and Memo as
    // the second description.
    names.CSVDataset = std::make_shared<CsvTable>(ParseCsvText(u"Date,Memo,EUR", u','));
    PreselectCSVColumns(names);
    EXPECT_EQ(names.DateField, 0);
    EXPECT_EQ(names.AmountInField, 2);
    EXPECT_EQ(names.Description2Field, 1);
}

// TestHome gives every run the same home, and the remembered sign switch lives in its settings.
// That is why a later run without options sees what an earlier one stored.
TEST(CsvRecogniser, CommandLineStopsWithoutAmountAndRemembersTheSignSwitch)
{
    TestHome home;
    QTemporaryDir dir;
    const QString noAmount = dir.filePath(QStringLiteral("a.csv"));
    const QString card = dir.filePath(QStringLiteral("card.csv"));
    // The first file's only number-like column holds "lots", so no amount column can be found. The
    // card file has one positive amount of 10.00.
    for (const auto &[name, text] : {std::pair{noAmount, QByteArray("When,What,How much\n1/2/2024,x,lots\n")},
                                     std::pair{card, QByteArray("Date,Description,Amount\n1/2/2024,Shop,10.00\n")}}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const QString cli = QStringLiteral(TALLOWEN_CLI_PATH);
    const QString budget = dir.filePath(QStringLiteral("b.tlwf"));
    // init creates the budget file that the import run below needs.
    ASSERT_EQ(RunProgram(cli, {u"init"_qs, budget}, home).exitCode, 0);
    // Reading and importing stop alike, with one line naming the column and the way out.
    for (const QStringList &args : {QStringList{u"parse"_qs, noAmount}, QStringList{u"--budget"_qs, budget, u"import"_qs, noAmount}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        // The failure is exit code 1 with nothing on stdout. Stderr is one line naming the column
        // in quotes and the --csv-map option.
        const ProcessResult missing = RunProgram(cli, args, home);
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_EQ(missing.out, QString());
        EXPECT_EQ(missing.err.trimmed().count(u'\n'), 0) << missing.err.toStdString();
        EXPECT_TRUE(missing.err.contains(u"\"How much\"") && missing.err.contains(u"--csv-map")) << missing.err.toStdString();
    }

    // Runs parse on the card file and returns the JSON field "out": 0.00 when 10.00 is read as
    // money in, 10.00 when it is read as a charge.
    const auto outOf = [&](const QStringList &extra) {
        const ProcessResult r = RunProgram(cli, QStringList{u"parse"_qs, card} + extra, home);
        return QJsonDocument::fromJson(r.out.toUtf8()).object()[u"out"].toString();
    };
    EXPECT_EQ(outOf({}), u"0.00");
    // sign=charges turns the positive 10.00 into money out.
    EXPECT_EQ(outOf({u"--csv-map"_qs, u"sign=charges"_qs}), u"10.00");
    EXPECT_EQ(outOf({}), u"10.00"); // remembered for these column names
    // The lookup uses DATE and description where the header says Date and Description, so the
    // remembered switch is found regardless of the names' case.
    EXPECT_TRUE(RememberedChargesPositive(SettingsStore(home.settingsFile()), {u"DATE"_qs, u"description"_qs, u"Amount"_qs}));
    // sign=normal replaces the remembered switch, and the plain run after it shows the replacement
    // was stored.
    EXPECT_EQ(outOf({u"--csv-map"_qs, u"sign=normal"_qs}), u"0.00");
    EXPECT_EQ(outOf({}), u"0.00");
}

} // namespace
