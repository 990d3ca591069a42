/*
 * Tests CSV export at two levels. Direct calls fix the quoting rule, the locale forms of amounts
 * and dates, CRLF line ends, and the byte order mark at the start of a written file. A fixture
 * runs tallowen-cli to export a month and import the file into a fresh budget, checking that every
 * field comes back the same under two locales and two separators, and that a second import finds
 * all rows already present. A last test checks the category summary file line by line.
 */
#include "reports/csv_export.h"
#include "support/test_home.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

TEST(CsvExport, ValuesAreQuotedWhenTheyHoldTheSeparatorACommaAQuoteOrALineBreak)
{
    // Quoting follows the separator in use as well as commas, quotes and line breaks: "a;b" is
    // quoted under ";" but not under ",", a comma is quoted under ";", inner quotes are doubled,
    // and a lone blank stays bare.
    struct Case {
        const char *value;
        char separator;
        const char *written;
    } cases[] = {
        {"lunch", ',', "lunch"},
        {"a;b", ';', "\"a;b\""},
        {"a;b", ',', "a;b"},
        {"1,234.56", ',', "\"1,234.56\""},
        {"1.234,56", ';', "\"1.234,56\""},
        {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
        {"two\nlines", ';', "\"two\nlines\""},
        {"cr\rhere", ',', "\"cr\rhere\""},
        {"tab\there", '\t', "\"tab\there\""},
        {" ", ',', " "},
    };
    // The input value names the failing case.
    for (const Case &c : cases)
        EXPECT_EQ(PrepareCSVValue(QString::fromUtf8(c.value), QChar::fromLatin1(c.separator)), QString::fromUtf8(c.written))
            << c.value;
}

TEST(CsvExport, AmountsAndDatesFollowTheLocale)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // Plain numbers that spreadsheets read: no groups, the locale's decimal mark, zero empty.
    EXPECT_EQ(CsvAmount(Money(), us), QString());
    // No thousands group, even for en_US: 123456 cents is 1234.56.
    EXPECT_EQ(CsvAmount(Money::fromCents(123456), us), QStringLiteral("1234.56"));
    // German gives a decimal comma with the minus sign kept first.
    EXPECT_EQ(CsvAmount(Money::fromCents(-123456), de), QStringLiteral("-1234,56"));
    // en_US gives month/day/year without padding, German gives padded day.month.year.
    EXPECT_EQ(CsvDate(QDate(2024, 3, 3), us), QStringLiteral("3/3/2024"));
    EXPECT_EQ(CsvDate(QDate(2024, 3, 3), de), QStringLiteral("03.03.2024"));

    // Only date, category name, notes and outflow are set; the unset inflow comes out as an empty
    // field.
    TransactionTable table;
    TransactionRow r;
    r.tdate = QDate(2024, 3, 3);
    r.name = QStringLiteral("Food");
    r.notes = QStringLiteral("lunch");
    r.outflow = Money::fromCents(1250);
    table.load({r});
    const QStringList titles{QStringLiteral("Date"), QStringLiteral("Category"), QStringLiteral("Notes"), QStringLiteral("In"),
                             QStringLiteral("Out")};
    // The title line comes first and each line ends in CRLF; the last argument pairs a locale with
    // a separator.
    EXPECT_EQ(TransactionsCsv(table, titles, {us, u','}),
              QStringLiteral("Date,Category,Notes,In,Out\r\n3/3/2024,Food,lunch,,12.50\r\n"));
    // An empty list gives the title line only.
    EXPECT_EQ(TransactionsCsv(TransactionTable(), titles, {de, u';'}), QStringLiteral("Date;Category;Notes;In;Out\r\n"));

    CategorySummaryTable summary;
    CategorySummaryRow s;
    s.catid = 3;
    s.ctypeid = 1;
    s.groupname = QStringLiteral("Home; garden");
    s.name = QStringLiteral("Food");
    s.tcount = 2;
    s.outflow = Money::fromCents(123456);
    s.outflowYTD = Money::fromCents(123456);
    s.YTDNet = Money::fromCents(123456);
    summary.load({s});
    const QStringList summaryTitles{QStringLiteral("Year/Month"), QStringLiteral("Category"), QStringLiteral("Group"),
                                    QStringLiteral("Type"), QStringLiteral("Count"), QStringLiteral("In"), QStringLiteral("Out"),
                                    QStringLiteral("YTD_In"), QStringLiteral("YTD_Out"), QStringLiteral("YTD_Net")};
    // Only the data line is compared. The month prints as 2024.03, "Home; garden" is quoted for
    // its ";", Type is ctypeid 1, Count is 2, zero amounts are empty, and each German amount is
    // quoted because its decimal comma triggers quoting.
    EXPECT_EQ(CategoriesSummaryCsv(summary, QDate(2024, 3, 1), summaryTitles, {de, u';'}).split(QStringLiteral("\r\n")).value(1),
              QStringLiteral("2024.03;Food;\"Home; garden\";1;2;;\"1234,56\";;\"1234,56\";\"1234,56\""));
}

TEST(CsvExport, UnwritableFileIsReportedAndTheFileStartsWithAByteOrderMark)
{
    TestHome home;
    QString error;
    // A missing folder fails and leaves a message in error.
    EXPECT_FALSE(WriteCsvFile(home.path() + QStringLiteral("/missing/folder/x.csv"), QStringLiteral("a"), &error));
    EXPECT_FALSE(error.isEmpty());
    const QString file = home.path() + QStringLiteral("/x.csv");
    ASSERT_TRUE(WriteCsvFile(file, QStringLiteral("é\r\n"), &error));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The written bytes are the UTF-8 byte order mark followed by the text in UTF-8, "é" taking
    // two bytes.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n"));
}

// Exports through the command line and imports the file into a second budget file.
class CsvRoundTrip : public ::testing::Test
{
protected:
    // Puts "--budget" and the given file before the words, so each call names its budget
    // explicitly.
    ProcessResult cli(const QString &budget, QStringList args)
    {
        args = QStringList{QStringLiteral("--budget"), budget} + args;
        return RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), args, home);
    }
    // Expects success and returns trimmed stdout; the failure message shows the command and
    // stderr.
    QString ok(const QString &budget, const QStringList &args)
    {
        const ProcessResult r = cli(budget, args);
        EXPECT_EQ(r.exitCode, 0) << args.join(u' ').toStdString() << ": " << r.err.toStdString();
        return r.out.trimmed();
    }
    // Makes a new budget file in the test home with init and returns its path.
    QString init(const QString &name)
    {
        const QString file = home.path() + u'/' + name;
        EXPECT_EQ(RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("init"), file}, home).exitCode, 0);
        return file;
    }
    // date, category, notes, inflow, outflow of the month's list, in date order.
    QStringList listed(const QString &budget)
    {
        // Sorting by notes, which begin a, b, c or d or are empty, puts the rows in an order that
        // does not depend on ids; each row becomes date|type|category|notes|inflow|outflow, so two
        // lists compare as strings.
        const QJsonArray rows = QJsonDocument::fromJson(ok(budget, {QStringLiteral("--json"), QStringLiteral("list"),
                                                                     QStringLiteral("--month"), QStringLiteral("2024-03"),
                                                                     QStringLiteral("--sort"), QStringLiteral("notes")})
                                                              .toUtf8())
                                    .object()
                                    .value(QStringLiteral("transactions"))
                                    .toArray();
        QStringList out;
        for (const QJsonValue &v : rows) {
            const QJsonObject o = v.toObject();
            out << QStringList{o.value(QStringLiteral("date")).toString(), o.value(QStringLiteral("type")).toString(),
                               o.value(QStringLiteral("category")).toString(),
                               o.value(QStringLiteral("notes")).toString(), o.value(QStringLiteral("inflow")).toString(),
                               o.value(QStringLiteral("outflow")).toString()}
                       .join(u'|');
        }
        return out;
    }

    TestHome home;
};

// Tallowen's own export reads back without any option: same dates, amounts, types and notes,
// under English and German numbers, with either separator.
TEST_F(CsvRoundTrip, ExportedTransactionsImportBackUnchangedWithoutOptions)
{
    // Kept so LC_ALL can be put back after the locale loop sets it.
    const QByteArray oldLcAll = qgetenv("LC_ALL");
    // Both budgets get the same two categories, one with a comma in its name so quoting is
    // exercised.
    const auto addCategories = [this](const QString &budget) {
        ok(budget, {QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("Food, drink"), QStringLiteral("--type"),
                    QStringLiteral("expense")});
        ok(budget, {QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("Salary"), QStringLiteral("--type"),
                    QStringLiteral("income")});
    };
    // The notes hold a semicolon, a comma, quotes, a line break and a non-ASCII letter; the last
    // row has no category and no notes, and amounts mix whole and decimal forms.
    const struct {
        const char *type, *date, *amount, *category, *notes;
    } rows[] = {
        {"expense", "2024-03-03", "12.50", "Food, drink", "a; semicolon, comma"},
        {"expense", "2024-03-05", "1234.56", "Food, drink", "b \"quoted\" text"},
        {"income", "2024-03-10", "2500", "Salary", "c two\nlines"},
        {"refund", "2024-03-11", "7", "Food, drink", "d caf\u00e9 returned"},
        {"expense", "2024-03-12", "3", "", ""},
    };
    for (const char *locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        qputenv("LC_ALL", locale);
        // One source per locale, named by its first two letters: source-en.tlwf and
        // source-de.tlwf.
        const QString source = init(QStringLiteral("source-%1.tlwf").arg(QString::fromLatin1(locale).left(2)));
        addCategories(source);
        for (const auto &r : rows) {
            QStringList args{QStringLiteral("add"), QStringLiteral("--type"), QString::fromUtf8(r.type), QStringLiteral("--date"),
                             QString::fromUtf8(r.date), QStringLiteral("--amount"), QString::fromUtf8(r.amount),
                             QStringLiteral("--notes"), QString::fromUtf8(r.notes)};
            // An empty category means the option is left off, so the row stays uncategorised.
            if (*r.category)
                args << QStringLiteral("--category") << QString::fromUtf8(r.category);
            ok(source, args);
        }
        // The source's own listing is the reference every import must reproduce.
        const QStringList expected = listed(source);
        ASSERT_EQ(expected.size(), 5);

        for (const QString &separator : {QStringLiteral(";"), QStringLiteral(",")}) {
            SCOPED_TRACE(separator.toStdString());
            // The same export path is rewritten on each pass.
            const QString csv = home.path() + QStringLiteral("/export.csv");
            ok(source, {QStringLiteral("export"), QStringLiteral("--month"), QStringLiteral("2024-03"), QStringLiteral("--separator"),
                        separator, QStringLiteral("--output"), csv});
            // target-en1 for ";" and target-en2 for ",", and likewise for de, so each import goes
            // into an empty budget.
            const QString target = init(QStringLiteral("target-%1%2.tlwf").arg(QString::fromLatin1(locale).left(2))
                                            .arg(separator == u";" ? 1 : 2));
            addCategories(target);
            // Imported with no options: the separator and number format are taken from the file
            // itself.
            ok(target, {QStringLiteral("import"), csv});
            EXPECT_EQ(listed(target), expected);
            // The same file again finds every row.
            EXPECT_TRUE(ok(target, {QStringLiteral("import"), csv}).contains(QStringLiteral("already imported: 5")));
        }
    }
    // Puts back the LC_ALL saved before the loop.
    qputenv("LC_ALL", oldLcAll);
}

TEST_F(CsvRoundTrip, CategorySummaryFileHasOneLinePerCategory)
{
    const QString budget = init(QStringLiteral("b.tlwf"));
    ok(budget, {QStringLiteral("category"), QStringLiteral("add"), QStringLiteral("Food"), QStringLiteral("--type"),
                QStringLiteral("expense"), QStringLiteral("--group"), QStringLiteral("Home")});
    // A February expense of 5 and a March one of 2, so the March line shows 2.00 out and 7.00 for
    // the year to date.
    ok(budget, {QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("expense"), QStringLiteral("--date"),
                QStringLiteral("2024-02-03"), QStringLiteral("--amount"), QStringLiteral("5"), QStringLiteral("--category"),
                QStringLiteral("Food")});
    ok(budget, {QStringLiteral("add"), QStringLiteral("--type"), QStringLiteral("expense"), QStringLiteral("--date"),
                QStringLiteral("2024-03-03"), QStringLiteral("--amount"), QStringLiteral("2"), QStringLiteral("--category"),
                QStringLiteral("Food")});
    const QString csv = home.path() + QStringLiteral("/summary.csv");
    ok(budget, {QStringLiteral("export"), QStringLiteral("--month"), QStringLiteral("2024-03"), QStringLiteral("--summary"),
                QStringLiteral("month"), QStringLiteral("--separator"), QStringLiteral(";"), QStringLiteral("--output"), csv});
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Drops the three byte order mark bytes and splits at CRLF; SkipEmptyParts removes the empty
    // piece after the last line end.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Year/Month;Category;Group;Type;Count;In;Out;YTD_In;YTD_Out;YTD_Net"));
    // Only the end is compared, leaving out the month field: Type 1, Count 1 for March only, empty
    // In, Out 2.00, empty YTD_In, and 7.00 for YTD_Out and YTD_Net.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(";Food;Home;1;1;;2.00;;7.00;7.00"))) << lines[1].toStdString();
    // "week" is refused as a usage error, 2, while "month" above was accepted.
    EXPECT_EQ(cli(budget, {QStringLiteral("export"), QStringLiteral("--month"), QStringLiteral("2024-03"), QStringLiteral("--summary"),
                           QStringLiteral("week"), QStringLiteral("--output"), csv})
                  .exitCode,
              2);
}

} // namespace
