/*
 * Tests the import session on a real budget file, from parsing a statement to storing its rows.
 * OFX, QIF and CSV text is fed through the session's callbacks, and FinishReading then marks the
 * rows the file already holds. The checked rows are stored through the TransactionStore.
 * Afterwards the tests check month totals, learned category patterns, the reading of unreadable
 * rows and the command line's counts. Each read must start with Clear and end with FinishReading,
 * and a store with nothing checked adds nothing. The fixture creates a fresh file per test, and
 * all its stores share one LedgerContext whose lambdas reach the data module.
 */
#include "import/category_import_patterns.h"
#include "import/import_session.h"
#include "import/ofx_parser.h"
#include "import/pattern_matcher.h"
#include "import/qif_parser.h"
#include "import/utils_csv.h"
#include "ledger/category_store.h"
#include "ledger/month_totals.h"
#include "ledger/transaction_store.h"
#include "store/database.h"
#include "support/budget_file.h"
#include "support/test_home.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A budget file with its stores and an import session over it.
class ImportSessionTest : public ::testing::Test
{
protected:
    // Order matters: the file is created and opened, then the context is built, then each store is
    // built from what it depends on. The patterns are loaded before the session takes them.
    void SetUp() override
    {
        file = home.path() + QStringLiteral("/budget.tlwf");
        CreateTestBudgetFile(file);
        dm = OpenTestDataModule(file);
        // The lambdas capture this rather than the database pointer, so each call reads dm afresh.
        context = LedgerContext{[this] { return dm->db(); }, [this] { dm->MarkFileChanged(); }};
        categories = std::make_unique<CategoryStore>(context);
        transactions = std::make_unique<TransactionStore>(context, *categories);
        patterns = &dm->CategoryImportPatterns();
        patterns->LoadCategoryImportPatterns();
        session = std::make_unique<TImportSession>(context, *categories, *transactions, *patterns);
    }

    // AddCategory returns the new category's id, which the tests compare with the rows' Category.
    int addCategory(const QString &name, int type)
    {
        TCategory c;
        c.Name = name;
        c.CategoryType = type;
        return categories->AddCategory(c, true);
    }

    // Clear drops the rows of any earlier read. IdentifiesAlone lets an OFX FITID match a stored
    // row without date or amount.
    void readOfx(const QString &text)
    {
        session->Clear();
        TOFXParser::ParseStrings(text.split(u'\n'), QString(), session->Callbacks());
        session->FinishReading(ReferenceRule::IdentifiesAlone);
    }

    void readQif(const QString &text)
    {
        session->Clear();
        TQIFParser::ParseStrings(text.split(u'\n'), QString(), session->Callbacks(), u"m/d/y"_qs);
        // QIF references only count together with an equal date and amount.
        session->FinishReading(ReferenceRule::WithDateAndAmount);
    }

    // The lambda stores one prepared row. The result is positive after storing and 0 when no row
    // was checked.
    int store()
    {
        return session->AddImportedTransactions([this](TTransaction &t) { return transactions->AddTransactionToDB(t); });
    }

    // Returns the first column of the first result row, or -1 when the query yields no row.
    int count(const QString &sql)
    {
        Statement q(*dm->db(), sql);
        return q.step() ? q.columnInt(0) : -1;
    }

    // at() throws on a bad index, so a short row list fails the test instead of reading out of
    // range.
    const TImportSession::Row &row(size_t i) const { return session->Rows().at(i); }

    TestHome home;
    QString file;
    // Declared before the stores, so it is destroyed after them and the context's lambdas never
    // reach a destroyed data module.
    std::unique_ptr<Tdm> dm;
    LedgerContext context;
    std::unique_ptr<CategoryStore> categories;
    std::unique_ptr<TransactionStore> transactions;
    // Owned by dm, not by the fixture.
    TCategoryImportPatterns *patterns = nullptr;
    std::unique_ptr<TImportSession> session;
};

// Three card rows: C1 with a FITID, one without any reference, and C3, a positive payment to the
// card.
const QString kCard = QStringLiteral(
    "<OFX><CCSTMTRS><ACCTID>4111\n"
    "<STMTTRN><DTPOSTED>20240115<TRNAMT>-12.50<FITID>C1<NAME>Bakery</STMTTRN>\n"
    "<STMTTRN><DTPOSTED>20240116<TRNAMT>-20<NAME>No reference</STMTTRN>\n"
    "<STMTTRN><DTPOSTED>20240120<TRNAMT>300<FITID>C3<NAME>Payment - thank you</STMTTRN>\n"
    "</CCSTMTRS></OFX>");

} // namespace

// The first read stores two rows, because the payment stays unchecked. The second read finds both
// stored rows, one by FITID and one by date, amount and notes.
TEST_F(ImportSessionTest, SecondImportOfTheSameFileFindsTheRowsWithReferences)
{
    readOfx(kCard);
    ASSERT_EQ(session->Rows().size(), 3u);
    EXPECT_TRUE(row(0).checked);
    EXPECT_FALSE(row(2).checked);                // a card payment is left to the bank side
    EXPECT_EQ(row(2).record.AlreadyAdded, 2);    // but it is new
    EXPECT_EQ(row(0).record.Notes, u"Bakery");
    EXPECT_EQ(row(0).record.AccountName, u"Credit Card"); // no <ACCTTYPE>: the statement kind
    EXPECT_EQ(row(0).record.Date, QDate(2024, 1, 15));
    EXPECT_GT(store(), 0);
    EXPECT_EQ(count(u"SELECT count(*) FROM transactions"_qs), 2);
    // Nothing is stored without a type.
    EXPECT_EQ(count(u"SELECT count(*) FROM transactions WHERE typeid NOT IN (1, 2, 3)"_qs), 0);

    readOfx(kCard);
    // 1 marks a row already in the file and 2 a new one.
    EXPECT_EQ(row(0).record.AlreadyAdded, 1);
    EXPECT_FALSE(row(0).checked);
    EXPECT_EQ(row(1).record.AlreadyAdded, 1);   // without a reference: by date, amount and notes
    EXPECT_EQ(session->AlreadyImportedCount(), 2);
    // Selecting all checks only new rows. The found ones stay unchecked, and the payment is
    // checked now.
    session->SelectAll(true);
    EXPECT_FALSE(row(0).checked);
    EXPECT_TRUE(row(2).checked);
    session->SelectAll(false);
    EXPECT_EQ(store(), 0); // nothing checked: nothing stored
    EXPECT_EQ(count(u"SELECT count(*) FROM transactions"_qs), 2);
}

// A failed search for the rows already in the file must not mark every row as new.
TEST_F(ImportSessionTest, FailedDuplicateSearchOffersNothingAndSaysWhy)
{
    readOfx(kCard);
    ASSERT_GT(store(), 0);
    // The search for earlier rows fails while the table is away.
    Statement(*dm->db(), u"ALTER TABLE transactions RENAME TO transactions_away"_qs).execute();
    // With the table renamed, FinishReading's search for stored rows fails. It must throw rather
    // than report every row as new.
    try {
        readOfx(kCard);
        ADD_FAILURE() << "the failed search went unnoticed";
    } catch (const StatementFileError &e) {
        EXPECT_NE(std::string(e.what()).find("nothing was imported"), std::string::npos) << e.what();
    }
    // The name comes back before the checks, so store and count below see the table again.
    Statement(*dm->db(), u"ALTER TABLE transactions_away RENAME TO transactions"_qs).execute();
    // The failed read leaves no rows to store.
    EXPECT_TRUE(session->Rows().empty());
    EXPECT_EQ(store(), 0);
    EXPECT_EQ(count(u"SELECT count(*) FROM transactions"_qs), 2);
}

TEST_F(ImportSessionTest, MonthSumsStayExactAfterAnImportAndLaterWrites)
{
    // Rows already in January, then an import into January and February.
    TTransaction earlier;
    // A January expense of 7.00 stored before the import, so the import adds to existing month
    // sums.
    earlier.Date = QDate(2024, 1, 3);
    earlier.TransactionType = ttExpense;
    earlier.AmountOut = Money::fromCents(700);
    ASSERT_GT(transactions->AddTransactionToDB(earlier), 0);
    readOfx(QStringLiteral("<OFX><STMTRS><ACCTID>1\n"
                           "<STMTTRN><DTPOSTED>20240115<TRNAMT>-12.50<FITID>A1<NAME>Bakery</STMTTRN>\n"
                           "<STMTTRN><DTPOSTED>20240210<TRNAMT>1000<FITID>A2<NAME>Salary</STMTTRN>\n"
                           "</STMTRS></OFX>"));
    ASSERT_GT(store(), 0);

    // Each monthtotals row prints as ym/category/type/count/in/out, with nulls shown as -9.
    // Monthbalance rows are tagged -1, and the fixed order lets two calls be compared line by
    // line.
    const auto sums = [this] {
        QStringList rows;
        Statement q(*dm->db(), QStringLiteral("SELECT ym, ifnull(catid, -9), ifnull(typeid, -9), tcount, inflow, outflow FROM monthtotals"
                                              " UNION ALL SELECT ym, -1, -1, -1, inflow, outflow FROM monthbalance ORDER BY 1, 2, 3"));
        while (q.step())
            rows << QStringLiteral("%1/%2/%3/%4/%5/%6").arg(q.columnInt64(0)).arg(q.columnInt64(1)).arg(q.columnInt64(2))
                        .arg(q.columnInt64(3)).arg(q.columnInt64(4)).arg(q.columnInt64(5));
        return rows;
    };
    const QStringList afterImport = sums();
    // Rebuild recomputes the sums from the transactions alone. Equal lists show the import kept
    // them exact.
    MonthTotals::Rebuild(*dm->db());
    EXPECT_EQ(sums(), afterImport); // the import's sums equal sums computed from scratch

    // The per-row bookkeeping is back for the next write.
    TTransaction later = earlier;
    // Id 0 makes AddTransactionToDB add a new row instead of reusing the earlier one's.
    later.Id = 0;
    later.Date = QDate(2024, 2, 11);
    ASSERT_GT(transactions->AddTransactionToDB(later), 0);
    const QStringList afterWrite = sums();
    MonthTotals::Rebuild(*dm->db());
    EXPECT_EQ(sums(), afterWrite);
    // The write must actually have changed the sums, or the comparison before it proves nothing.
    EXPECT_NE(afterWrite, afterImport);
}

TEST_F(ImportSessionTest, QifMemosAreReferencesAndFileCategoriesAreUsed)
{
    // The file's Lfood matches Food despite the case.
    const int food = addCategory(u"Food"_qs, ctExpenseCategory);
    const QString qif = u"!Type:Bank\nD1/2/2024\nT-5\nPMarket\nMWeekly shop\nLfood\n^\n"
                        u"D1/3/2024\nT-6\nPKiosk\nLUnknown thing\n^\n"_qs;
    readQif(qif);
    EXPECT_EQ(row(0).record.Category, food);
    EXPECT_TRUE(row(0).categoryFromFile);
    // A category that was found is kept out of the notes. They hold the payee, then the memo.
    EXPECT_EQ(row(0).record.Notes, u"Market: Weekly shop"); // no category text in the notes
    // An unknown category's text leads the notes, followed by the payee.
    EXPECT_EQ(row(1).record.Notes, u"Unknown thing: Kiosk");
    EXPECT_EQ(session->CategorisedFromFileCount(), 1);
    store();
    readQif(qif);
    EXPECT_EQ(row(0).record.AlreadyAdded, 1); // found by its memo, date and amount
    EXPECT_EQ(row(1).record.AlreadyAdded, 1); // found by its date, amount and notes
}

TEST_F(ImportSessionTest, LearningSpreadsToMatchingRowsFirstPatternWins)
{
    const int food = addCategory(u"Food"_qs, ctExpenseCategory);
    const int fuel = addCategory(u"Fuel"_qs, ctExpenseCategory);
    const int salary = addCategory(u"Salary"_qs, ctIncomeCategory);
    // STATION is learned before the import, so it comes first in pattern order.
    patterns->LearnImportPattern(u"station"_qs, fuel); // learned earlier
    readOfx(u"<OFX><STMTRS>"
            u"<STMTTRN><TRNAMT>-1<NAME>BAKERY</STMTTRN>"
            u"<STMTTRN><TRNAMT>-2<NAME>Bakery Main St</STMTTRN>"
            u"<STMTTRN><TRNAMT>-3<NAME>Bakery at the station</STMTTRN>"
            u"<STMTTRN><TRNAMT>-4<NAME>Hardware</STMTTRN>"
            u"<STMTTRN><TRNAMT>900<NAME>ACME payroll</STMTTRN></STMTRS></OFX>"_qs);
    // The row is categorised while reading because its notes contain station.
    EXPECT_EQ(row(2).record.Category, fuel);
    // Choosing Food for BAKERY learns a pattern from that row's notes. It spreads to row 1, which
    // contains bakery, but not to row 2, which already has a category.
    session->SetCategoryItem(0, food);
    EXPECT_EQ(row(0).record.Category, food);
    EXPECT_EQ(row(1).record.Category, food);
    EXPECT_EQ(row(1).record.TransactionType, ttExpense);
    EXPECT_EQ(row(2).record.Category, fuel); // categorised already, by an earlier pattern
    EXPECT_EQ(row(3).record.Category, 0);
    // Lookup finds the stored BAKERY pattern from lowercase text with a trailing space.
    ASSERT_NE(patterns->FindCategoryImportPattern(0, u"bakery "_qs), nullptr);

    // An income category makes the row income.
    session->SetCategoryItem(4, salary);
    EXPECT_EQ(row(4).record.TransactionType, ttIncome);

    // Without learning only the chosen row changes and nothing is learned.
    session->LearnEnabled = false;
    const size_t learned = patterns->Items().size();
    // Rows 3 and 1 change alone, so row 0 keeps Food and no pattern is added.
    session->SetCategoryItem(3, food);
    session->SetCategoryItem(1, fuel);
    EXPECT_EQ(row(0).record.Category, food);
    EXPECT_EQ(row(1).record.Category, fuel);
    EXPECT_EQ(patterns->Items().size(), learned);

    // Patterns come back from the file in the order they were learned.
    TCategoryImportPatterns reloaded(context);
    reloaded.LoadCategoryImportPatterns();
    // Three patterns: STATION, BAKERY, and the one learned from the payroll row.
    ASSERT_EQ(reloaded.Items().size(), 3u);
    EXPECT_EQ(reloaded.Items()[0]->Pattern, u"STATION");
    EXPECT_EQ(reloaded.Items()[1]->Pattern, u"BAKERY");
    // Both STATION and BAKERY occur in the text. Fuel wins because STATION was learned first.
    EXPECT_EQ(reloaded.SearchImportPattern(u"bakery near the station"_qs), fuel);

    // Learning the same notes again points the pattern elsewhere; deleting removes its row.
    patterns->LearnImportPattern(u"Bakery"_qs, fuel);
    EXPECT_EQ(patterns->SearchImportPattern(u"the bakery"_qs), fuel);
    patterns->DeleteCategoryImportPattern(*patterns->FindCategoryImportPattern(0, u"bakery"_qs));
    // The pattern table holds one row fewer after the delete.
    EXPECT_EQ(count(u"SELECT count(*) FROM catimle"_qs), 2);
    // Text of spaces alone gives no pattern and nothing is added.
    EXPECT_EQ(patterns->AddCategoryImportPattern(0, u"   "_qs, food), nullptr);
}

namespace {

// The mapping the file's columns suggest, as the command line takes it without options.
class ProposedMapping : public ICSVConfigProvider
{
public:
    // Takes the recogniser's proposal as it stands, as the command line does without --csv-map.
    TCSVConfig GetCSVConfig(const QString &aFileName) override
    {
        TCSVConfig config;
        config.CSVDataset = OpenCSVFile(aFileName, QChar());
        PreselectCSVColumns(config);
        config.complete = true;
        return config;
    }
};

// A statement imported over what an earlier one stored. `expected` gives every row of
// `statement`: N new and checked, I already imported, U unreadable (unchecked, matching
// nothing); then the type it would be stored with (1 expense, 2 income, 3 refund, . any).
struct StatementCase {
    const char *name;
    const char *extension;
    // An empty string stores nothing before the statement is shown.
    const char16_t *stored;
    const char16_t *statement;
    // Space-separated codes, one per row. For example "I. N1" means the first row is found, and
    // the second is new and stored as an expense.
    const char *expected;
};

// Two rows carry the memo "Monthly plan" and the third has none.
const char16_t kSubscriptions[] = u"!Type:Bank\n"
                                  u"D01/08/2024\nT-17.49\nPSTREAMING\nMMonthly plan\n^\n"
                                  u"D01/09/2024\nT-9.99\nPMUSIC APP\nMMonthly plan\n^\n"
                                  u"D01/10/2024\nT-120.00\nPELECTRIC COMPANY\n^\n";

const StatementCase kStatementCases[] = {
    {"QIF memo seen before on another date and amount: new", "qif",
     u"!Type:Bank\nD12/08/2023\nT-17.49\nPSTREAMING\nMMonthly plan\n^\n", kSubscriptions, "N1 N1 N1"},
    {"QIF statement again, rows without a memo included: all found", "qif", kSubscriptions, kSubscriptions,
     "I. I. I."},
    {"QIF same memo and day, other amount: new", "qif",
     u"!Type:Bank\nD01/08/2024\nT-17.49\nPSTREAMING\nMMonthly plan\n^\n",
     u"!Type:Bank\nD01/08/2024\nT-18.99\nPSTREAMING\nMMonthly plan\n^\n", "N1"},
    {"two identical coffees against one stored: one is new", "qif",
     u"!Type:Bank\nD01/05/2024\nT-3.20\nPCAFE\n^\n",
     u"!Type:Bank\nD01/05/2024\nT-3.20\nPCAFE\n^\nD01/05/2024\nT-3.20\nPCAFE\n^\n", "I. N1"},
    {"no reference, other notes: new", "qif", u"!Type:Bank\nD01/05/2024\nT-3.20\nPCAFE\n^\n",
     u"!Type:Bank\nD01/05/2024\nT-3.20\nPBAKERY\n^\n", "N1"},
    {"OFX transaction id alone identifies the row", "ofx",
     u"<OFX><STMTRS><STMTTRN><DTPOSTED>20240105<TRNAMT>-10<FITID>F1<NAME>Shop</STMTTRN></STMTRS></OFX>",
     u"<OFX><STMTRS><STMTTRN><DTPOSTED>20240107<TRNAMT>-11<FITID>F1<NAME>Shop</STMTTRN>"
     u"<STMTTRN><DTPOSTED>20240107<TRNAMT>-11<FITID>F2<NAME>Shop</STMTTRN></STMTRS></OFX>",
     "I. N1"},
    {"OFX row without an id: by date, amount and notes", "ofx",
     u"<OFX><STMTRS><STMTTRN><DTPOSTED>20240115<TRNAMT>-12.50<NAME>Bakery</STMTTRN></STMTRS></OFX>",
     u"<OFX><STMTRS><STMTTRN><DTPOSTED>20240115<TRNAMT>-12.50<NAME>Bakery</STMTTRN>"
     u"<STMTTRN><DTPOSTED>20240115<TRNAMT>-12.50<NAME>Bakery</STMTTRN></STMTRS></OFX>",
     "I. N1"},
    {"CSV reference counts with the same date and amount only", "csv",
     u"Date,Description,Amount,Reference\n01/05/2024,Gym,-30.00,MEMBER\n",
     u"Date,Description,Amount,Reference\n01/05/2024,Gym,-30.00,MEMBER\n02/05/2024,Gym,-30.00,MEMBER\n",
     "I. N1"},
    {"OFX dates and amounts that cannot be read are marked, not made today's or 0.00", "ofx", u"",
     u"<OFX><STMTRS><STMTTRN><DTPOSTED>20241345<TRNAMT>-5<FITID>D1<NAME>Kiosk</STMTTRN>"
     u"<STMTTRN><TRNAMT>-6<FITID>D2<NAME>Kiosk</STMTTRN>"
     u"<STMTTRN><DTPOSTED>20240302<TRNAMT>n/a<FITID>D3<NAME>Kiosk</STMTTRN>"
     u"<STMTTRN><DTPOSTED>20240301<TRNAMT>-7<FITID>D4<NAME>Kiosk</STMTTRN></STMTRS></OFX>",
     "U. U. U. N1"},
    {"QIF dates and amounts that cannot be read are marked, not made today's or 0.00", "qif", u"",
     u"!Type:Bank\nDsometime\nT-5\nPKiosk\n^\nT-6\nPKiosk\n^\nD03/02/2024\nTn/a\nPKiosk\n^\n"
     u"D03/01/2024\nT-7\nPKiosk\n^\n", "U. U. U. N1"},
    {"card export with positive charges: expenses", "csv", u"",
     u"Merchant Name,Card Used For Transaction,Date,Time,Amount\n"
     u"COFFEE SHOP,1234,01/05/2024,08:15,3.20\nBOOKSHOP,1234,01/06/2024,12:00,25.00\nBOOKSHOP,1234,01/07/2024,10:00,-25.00\n",
     "N1 N1 N2"},
    {"masked card numbers say it is a card statement", "csv", u"",
     u"Date,Description,Amount,Account\n01/05/2024,COFFEE,3.20,XXXX-XXXX-XXXX-1234\n", "N1"},
    {"positive amounts of another export stay money in", "csv", u"",
     u"Date,Description,Amount\n01/05/2024,Salary,2500.00\n", "N2"},
    {"Tallowen's export: the type follows the category", "csv", u"",
     u"Date,Category,Notes,In,Out\n3/3/2024,Food,,,12.50\n3/4/2024,Food,returned,5.00,\n3/5/2024,Salary,March,\"2,500.00\",\n",
     "N1 N3 N2"},
};

} // namespace

// Each case starts from an empty transaction table. It stores its earlier statement, then shows
// the new one and compares every row with the codes.
TEST_F(ImportSessionTest, StatementCases)
{
    addCategory(u"Food"_qs, ctExpenseCategory);
    addCategory(u"Salary"_qs, ctIncomeCategory);
    ProposedMapping mapping;
    // Only the file extension differs between formats. The same text path and the mapping are used
    // for every case.
    const auto show = [&](const char16_t *text, const char *extension) {
        const QString name = home.path() + QStringLiteral("/statement.") + QString::fromLatin1(extension);
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString::fromUtf16(text).toUtf8());
        f.close();
        session->ShowFile(name, mapping);
    };
    for (const StatementCase &c : kStatementCases) {
        SCOPED_TRACE(c.name);
        Statement(*dm->db(), u"DELETE FROM transactions"_qs).execute();
        // *c.stored is the first character, which is zero for an empty stored statement.
        if (*c.stored) {
            show(c.stored, c.extension);
            // Every row is checked, including ones the session leaves unchecked such as a card
            // payment, so all stored rows are in the table.
            for (TImportSession::Row &r : session->Rows())
                r.checked = true;
            store();
        }
        show(c.statement, c.extension);
        // "I. N1" splits into "I." and "N1".
        const QStringList expected = QString::fromLatin1(c.expected).split(u' ');
        ASSERT_EQ(session->Rows().size(), size_t(expected.size()));
        QSet<int> matched;
        for (size_t i = 0; i < session->Rows().size(); ++i) {
            const TImportSession::Row &r = row(i);
            const QString want = expected.at(qsizetype(i));
            SCOPED_TRACE(i);
            const bool unreadable = TImportSession::Unreadable(r);
            EXPECT_EQ(unreadable, want[0] == u'U');
            EXPECT_EQ(r.record.AlreadyAdded == 1, want[0] == u'I');
            EXPECT_EQ(r.checked, want[0] == u'N');
            // The set shows that each stored row is matched at most once. Of two identical coffees
            // against one stored coffee, only one is found.
            if (want[0] == u'I') {
                EXPECT_GT(r.matchedId, 0);
                EXPECT_FALSE(matched.contains(r.matchedId)) << "one stored row matched twice";
                matched.insert(r.matchedId);
            }
            if (unreadable)
                EXPECT_TRUE(r.unreadableText.contains(u"Kiosk")) << r.unreadableText.toStdString();
            if (want[1] != u'.') {
                // A copy goes through FixTransactionType as storing would. Money in is then
                // positive exactly when the type is not an expense.
                TTransaction t = r.record;
                transactions->FixTransactionType(t);
                EXPECT_EQ(t.TransactionType, want[1].digitValue());
                EXPECT_EQ(t.AmountIn > Money(), t.TransactionType != ttExpense);
            }
        }
    }
}

// A fixed seed of 7 makes every round the same on each run.
TEST(PatternMatcher, AgreesWithContainsInListOrder)
{
    // Overlapping patterns over a small alphabet: suffixes, prefixes and repeats.
    QRandomGenerator random(7);
    const auto word = [&random](int maxLength) {
        QString w;
        const int n = 1 + random.bounded(maxLength);
        for (int i = 0; i < n; ++i)
            w += QChar(u'A' + random.bounded(3));
        return w;
    };
    for (int round = 0; round < 50; ++round) {
        QStringList patterns;
        for (int i = 0; i < 1 + random.bounded(12); ++i)
            patterns << word(5);
        const PatternMatcher matcher(patterns);
        for (int t = 0; t < 40; ++t) {
            const QString text = word(20);
            int expected = -1;
            // The expected result is the index of the first pattern in list order that occurs in
            // the text, or -1.
            for (qsizetype i = 0; i < patterns.size() && expected < 0; ++i) {
                if (text.contains(patterns[i]))
                    expected = static_cast<int>(i);
            }
            ASSERT_EQ(matcher.firstMatch(text), expected) << text.toStdString();
        }
    }
    EXPECT_EQ(PatternMatcher().firstMatch(u"anything"), -1);
    // The empty pattern at index 0 would be found in any text by contains, yet the matcher skips
    // it and answers 1.
    EXPECT_EQ(PatternMatcher({QString(), u"B"_qs}).firstMatch(u"ABC"), 1);
}

TEST(ImportCommand, CountsWhatItReadAndStored)
{
    TestHome home;
    const QString budget = home.path() + QStringLiteral("/b.tlwf");
    CreateTestBudgetFile(budget);
    const QString data = QStringLiteral(TALLOWEN_TEST_DATA "/import/");
    const QStringList args{u"--budget"_qs, budget, u"--json"_qs, u"import"_qs, data + u"card.ofx"_qs};
    const ProcessResult first = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), args, home);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // The card payment is left unchecked, so three rows are read and two are stored.
    EXPECT_TRUE(first.out.contains(u"\"read\":3"));
    EXPECT_TRUE(first.out.contains(u"\"stored\":2")) << first.out.toStdString();
    // --all stores the payment too, while the two found rows are counted as already imported.
    const ProcessResult again = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), args + QStringList{u"--all"_qs}, home);
    EXPECT_TRUE(again.out.contains(u"\"alreadyImported\":2"));
    EXPECT_TRUE(again.out.contains(u"\"stored\":1")) << again.out.toStdString(); // the card payment
    // Which row was taken for which stored transaction: the first import stored ids 1 and 2.
    const QJsonArray matches = QJsonDocument::fromJson(again.out.toUtf8()).object().value(u"matches").toArray();
    ASSERT_EQ(matches.size(), 2) << again.out.toStdString();
    // Statement rows 1 and 2 map to the ids 1 and 2 that the first import stored.
    EXPECT_EQ(matches[0].toObject(), (QJsonObject{{u"row"_qs, 1}, {u"id"_qs, 1}}));
    EXPECT_EQ(matches[1].toObject(), (QJsonObject{{u"row"_qs, 2}, {u"id"_qs, 2}}));
    const ProcessResult dry = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH),
        {u"--budget"_qs, budget, u"import"_qs, data + u"bank.qif"_qs, u"--dry-run"_qs}, home);
    // A dry run only reports how many rows it would store.
    EXPECT_TRUE(dry.out.contains(u"would store: 5")) << dry.out.toStdString();
}
