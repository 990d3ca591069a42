#include "import/category_import_patterns.h"
#include "import/import_session.h"
#include "import/ofx_parser.h"
#include "import/pattern_matcher.h"
#include "import/qif_parser.h"
#include "ledger/category_store.h"
#include "ledger/month_totals.h"
#include "ledger/transaction_store.h"
#include "store/database.h"
#include "support/budget_file.h"
#include "support/test_home.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A budget file with its stores and an import session over it.
class ImportSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = home.path() + QStringLiteral("/budget.tlwf");
        CreateTestBudgetFile(file);
        dm = OpenTestDataModule(file);
        context = LedgerContext{[this] { return dm->db(); }, [this] { dm->MarkFileChanged(); }};
        categories = std::make_unique<CategoryStore>(context);
        transactions = std::make_unique<TransactionStore>(context, *categories);
        patterns = &dm->CategoryImportPatterns();
        patterns->LoadCategoryImportPatterns();
        session = std::make_unique<TImportSession>(context, *categories, *transactions, *patterns);
    }

    int addCategory(const QString &name, int type)
    {
        TCategory c;
        c.Name = name;
        c.CategoryType = type;
        return categories->AddCategory(c, true);
    }

    void readOfx(const QString &text)
    {
        session->Clear();
        TOFXParser::ParseStrings(text.split(u'\n'), QString(), session->Callbacks());
        session->FinishReading();
    }

    void readQif(const QString &text)
    {
        session->Clear();
        TQIFParser::ParseStrings(text.split(u'\n'), QString(), session->Callbacks(), u"m/d/y"_qs);
        session->FinishReading();
    }

    int store()
    {
        return session->AddImportedTransactions([this](TTransaction &t) { return transactions->AddTransactionToDB(t); });
    }

    int count(const QString &sql)
    {
        Statement q(*dm->db(), sql);
        return q.step() ? q.columnInt(0) : -1;
    }

    const TImportSession::Row &row(size_t i) const { return session->Rows().at(i); }

    TestHome home;
    QString file;
    std::unique_ptr<Tdm> dm;
    LedgerContext context;
    std::unique_ptr<CategoryStore> categories;
    std::unique_ptr<TransactionStore> transactions;
    TCategoryImportPatterns *patterns = nullptr;
    std::unique_ptr<TImportSession> session;
};

const QString kCard = QStringLiteral(
    "<OFX><CCSTMTRS><ACCTID>4111\n"
    "<STMTTRN><DTPOSTED>20240115<TRNAMT>-12.50<FITID>C1<NAME>Bakery</STMTTRN>\n"
    "<STMTTRN><DTPOSTED>20240116<TRNAMT>-20<NAME>No reference</STMTTRN>\n"
    "<STMTTRN><DTPOSTED>20240120<TRNAMT>300<FITID>C3<NAME>Payment - thank you</STMTTRN>\n"
    "</CCSTMTRS></OFX>");

} // namespace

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
    EXPECT_EQ(row(0).record.AlreadyAdded, 1);
    EXPECT_FALSE(row(0).checked);
    EXPECT_EQ(row(1).record.AlreadyAdded, 2);   // without a reference it cannot be recognised
    EXPECT_EQ(session->AlreadyImportedCount(), 1);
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
    try {
        readOfx(kCard);
        ADD_FAILURE() << "the failed search went unnoticed";
    } catch (const StatementFileError &e) {
        EXPECT_NE(std::string(e.what()).find("nothing was imported"), std::string::npos) << e.what();
    }
    Statement(*dm->db(), u"ALTER TABLE transactions_away RENAME TO transactions"_qs).execute();
    EXPECT_TRUE(session->Rows().empty());
    EXPECT_EQ(store(), 0);
    EXPECT_EQ(count(u"SELECT count(*) FROM transactions"_qs), 2);
}

TEST_F(ImportSessionTest, MonthSumsStayExactAfterAnImportAndLaterWrites)
{
    // Rows already in January, then an import into January and February.
    TTransaction earlier;
    earlier.Date = QDate(2024, 1, 3);
    earlier.TransactionType = ttExpense;
    earlier.AmountOut = Money::fromCents(700);
    ASSERT_GT(transactions->AddTransactionToDB(earlier), 0);
    readOfx(QStringLiteral("<OFX><STMTRS><ACCTID>1\n"
                           "<STMTTRN><DTPOSTED>20240115<TRNAMT>-12.50<FITID>A1<NAME>Bakery</STMTTRN>\n"
                           "<STMTTRN><DTPOSTED>20240210<TRNAMT>1000<FITID>A2<NAME>Salary</STMTTRN>\n"
                           "</STMTRS></OFX>"));
    ASSERT_GT(store(), 0);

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
    MonthTotals::Rebuild(*dm->db());
    EXPECT_EQ(sums(), afterImport); // the import's sums equal sums computed from scratch

    // The per-row bookkeeping is back for the next write.
    TTransaction later = earlier;
    later.Id = 0;
    later.Date = QDate(2024, 2, 11);
    ASSERT_GT(transactions->AddTransactionToDB(later), 0);
    const QStringList afterWrite = sums();
    MonthTotals::Rebuild(*dm->db());
    EXPECT_EQ(sums(), afterWrite);
    EXPECT_NE(afterWrite, afterImport);
}

TEST_F(ImportSessionTest, QifMemosAreReferencesAndFileCategoriesAreUsed)
{
    const int food = addCategory(u"Food"_qs, ctExpenseCategory);
    const QString qif = u"!Type:Bank\nD1/2/2024\nT-5\nPMarket\nMWeekly shop\nLfood\n^\n"
                        u"D1/3/2024\nT-6\nPKiosk\nLUnknown thing\n^\n"_qs;
    readQif(qif);
    EXPECT_EQ(row(0).record.Category, food);
    EXPECT_TRUE(row(0).categoryFromFile);
    EXPECT_EQ(row(0).record.Notes, u"Market: Weekly shop"); // no category text in the notes
    EXPECT_EQ(row(1).record.Notes, u"Unknown thing: Kiosk");
    EXPECT_EQ(session->CategorisedFromFileCount(), 1);
    store();
    readQif(qif);
    EXPECT_EQ(row(0).record.AlreadyAdded, 1); // found by its memo
    EXPECT_EQ(row(1).record.AlreadyAdded, 2);
}

TEST_F(ImportSessionTest, LearningSpreadsToMatchingRowsFirstPatternWins)
{
    const int food = addCategory(u"Food"_qs, ctExpenseCategory);
    const int fuel = addCategory(u"Fuel"_qs, ctExpenseCategory);
    const int salary = addCategory(u"Salary"_qs, ctIncomeCategory);
    patterns->LearnImportPattern(u"station"_qs, fuel); // learned earlier
    readOfx(u"<OFX><STMTRS>"
            u"<STMTTRN><TRNAMT>-1<NAME>BAKERY</STMTTRN>"
            u"<STMTTRN><TRNAMT>-2<NAME>Bakery Main St</STMTTRN>"
            u"<STMTTRN><TRNAMT>-3<NAME>Bakery at the station</STMTTRN>"
            u"<STMTTRN><TRNAMT>-4<NAME>Hardware</STMTTRN>"
            u"<STMTTRN><TRNAMT>900<NAME>ACME payroll</STMTTRN></STMTRS></OFX>"_qs);
    EXPECT_EQ(row(2).record.Category, fuel);
    session->SetCategoryItem(0, food);
    EXPECT_EQ(row(0).record.Category, food);
    EXPECT_EQ(row(1).record.Category, food);
    EXPECT_EQ(row(1).record.TransactionType, ttExpense);
    EXPECT_EQ(row(2).record.Category, fuel); // categorised already, by an earlier pattern
    EXPECT_EQ(row(3).record.Category, 0);
    ASSERT_NE(patterns->FindCategoryImportPattern(0, u"bakery "_qs), nullptr);

    session->SetCategoryItem(4, salary);
    EXPECT_EQ(row(4).record.TransactionType, ttIncome);

    // Without learning only the chosen row changes and nothing is learned.
    session->LearnEnabled = false;
    const size_t learned = patterns->Items().size();
    session->SetCategoryItem(3, food);
    session->SetCategoryItem(1, fuel);
    EXPECT_EQ(row(0).record.Category, food);
    EXPECT_EQ(row(1).record.Category, fuel);
    EXPECT_EQ(patterns->Items().size(), learned);

    // Patterns come back from the file in the order they were learned.
    TCategoryImportPatterns reloaded(context);
    reloaded.LoadCategoryImportPatterns();
    ASSERT_EQ(reloaded.Items().size(), 3u);
    EXPECT_EQ(reloaded.Items()[0]->Pattern, u"STATION");
    EXPECT_EQ(reloaded.Items()[1]->Pattern, u"BAKERY");
    EXPECT_EQ(reloaded.SearchImportPattern(u"bakery near the station"_qs), fuel);

    // Learning the same notes again points the pattern elsewhere; deleting removes its row.
    patterns->LearnImportPattern(u"Bakery"_qs, fuel);
    EXPECT_EQ(patterns->SearchImportPattern(u"the bakery"_qs), fuel);
    patterns->DeleteCategoryImportPattern(*patterns->FindCategoryImportPattern(0, u"bakery"_qs));
    EXPECT_EQ(count(u"SELECT count(*) FROM catimle"_qs), 2);
    EXPECT_EQ(patterns->AddCategoryImportPattern(0, u"   "_qs, food), nullptr);
}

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
            for (qsizetype i = 0; i < patterns.size() && expected < 0; ++i) {
                if (text.contains(patterns[i]))
                    expected = static_cast<int>(i);
            }
            ASSERT_EQ(matcher.firstMatch(text), expected) << text.toStdString();
        }
    }
    EXPECT_EQ(PatternMatcher().firstMatch(u"anything"), -1);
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
    EXPECT_TRUE(first.out.contains(u"\"read\":3"));
    EXPECT_TRUE(first.out.contains(u"\"stored\":2")) << first.out.toStdString();
    const ProcessResult again = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), args + QStringList{u"--all"_qs}, home);
    EXPECT_TRUE(again.out.contains(u"\"alreadyImported\":2"));
    EXPECT_TRUE(again.out.contains(u"\"stored\":1")) << again.out.toStdString(); // the card payment
    const ProcessResult dry = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH),
        {u"--budget"_qs, budget, u"import"_qs, data + u"bank.qif"_qs, u"--dry-run"_qs}, home);
    EXPECT_TRUE(dry.out.contains(u"would store: 5")) << dry.out.toStdString();
}
