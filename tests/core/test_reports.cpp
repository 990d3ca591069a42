#include "reports/report_document.h"
#include "reports/report_writers.h"
#include "support/test_home.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

TEST(ReportDocument, ColorSummaryGroupsTheWindowColourAndAnEmptyColourTogether)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::vector<CategorySummaryRow> rows(4);
    const char *names[] = {"Rent", "Food", "Fun", "Car"};
    const char *colours[] = {"clWindow", "clYellow", "", "clYellow"};
    for (int i = 0; i < 4; ++i) {
        rows[i].name = QString::fromLatin1(names[i]);
        rows[i].backcolor = QString::fromLatin1(colours[i]);
        rows[i].tcount = 1;
        rows[i].outflow = Money::fromWhole(i + 1);
        rows[i].outflowYTD = Money::fromWhole(i + 1);
    }
    const ReportDocument doc = CategorySummaryReport(ReportKind::Color, rows, QDate(2024, 3, 1), QDateTime());
    QStringList shape;
    for (const ReportLine &l : doc.lines) {
        if (l.swatch)
            shape << QStringLiteral("swatch %1").arg(ReportColorHex(*l.swatch));
        else if (l.kind == ReportLine::Row)
            shape << l.cells.first();
        else if (l.kind == ReportLine::Total)
            shape << l.cells.first() + u' ' + l.cells.value(3);
    }
    EXPECT_EQ(shape, (QStringList{QStringLiteral("swatch #ffffff"), QStringLiteral("Fun"), QStringLiteral("Rent"),
                                  QStringLiteral("Total by group: 4.00"), QStringLiteral("swatch #ffff00"), QStringLiteral("Car"),
                                  QStringLiteral("Food"), QStringLiteral("Total by group: 6.00"), QStringLiteral("Grand Total: 10.00")}));
    // Odd rows are shaded, counted through the report.
    EXPECT_TRUE(doc.lines[1].shaded);
    EXPECT_FALSE(doc.lines[2].shaded);
    QLocale::setDefault(QLocale::system());
}

TEST(ReportDocument, PeriodLineNamesTheDayOrTheMonthAndTheSearch)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ReportPeriodText(QDate(2024, 3, 1), QDate(2024, 4, 1), QStringLiteral(" lunch ")),
              QStringLiteral("March, 2024, search for \"lunch\""));
    EXPECT_EQ(ReportPeriodText(QDate(2024, 3, 9), QDate(2024, 3, 10), QString()), QStringLiteral("3/9/24"));
    EXPECT_EQ(ReportTwelveMonthPeriodText(QDate(2024, 1, 20)), QStringLiteral("January, 2024, totals from February, 2023"));
    QLocale::setDefault(QLocale::system());
}

// The five reports of a sample budget written by the command line in each format.
class ReportFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldLcAll = qgetenv("LC_ALL");
        qputenv("LC_ALL", "en_US.UTF-8");
        budget = home.path() + QStringLiteral("/budget.tlwf");
        ASSERT_EQ(RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("init"), budget}, home).exitCode, 0);
        const char *categories[][4] = {{"Food", "expense", "Home", "clYellow"}, {"Rent", "expense", "Home", ""},
                                       {"Salary", "income", "", ""}, {"Fun", "expense", "", "$00FF8080"}};
        for (const auto &c : categories) {
            QStringList args{QStringLiteral("category"), QStringLiteral("add"), QString::fromLatin1(c[0]), QStringLiteral("--type"),
                             QString::fromLatin1(c[1])};
            if (*c[2])
                args << QStringLiteral("--group") << QString::fromLatin1(c[2]);
            if (*c[3])
                args << QStringLiteral("--color") << QString::fromLatin1(c[3]);
            cli(args);
        }
        const char *rows[][5] = {{"income", "2024-03-01", "2500", "Salary", "March pay"},
                                 {"expense", "2024-03-03", "12.50", "Food", "lunch <b> & \"caf\u00e9\""},
                                 {"expense", "2024-03-05", "1234.56", "Food", "groceries"},
                                 {"expense", "2024-03-06", "700", "Rent", "flat"},
                                 {"expense", "2024-03-09", "30", "Fun", "cinema"},
                                 {"expense", "2024-02-10", "100", "Food", "february"}};
        for (const auto &r : rows)
            cli({QStringLiteral("add"), QStringLiteral("--type"), QString::fromUtf8(r[0]), QStringLiteral("--date"), QString::fromUtf8(r[1]),
                 QStringLiteral("--amount"), QString::fromUtf8(r[2]), QStringLiteral("--category"), QString::fromUtf8(r[3]),
                 QStringLiteral("--notes"), QString::fromUtf8(r[4])});
    }
    void TearDown() override { qputenv("LC_ALL", m_oldLcAll); }

    void cli(const QStringList &args)
    {
        const ProcessResult r = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), QStringList{QStringLiteral("--budget"), budget} + args, home);
        ASSERT_EQ(r.exitCode, 0) << args.join(u' ').toStdString() << ": " << r.err.toStdString();
    }

    // The text a reader gets out of the file.
    static QString readBack(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    TestHome home;
    QString budget;
    QByteArray m_oldLcAll;
};

TEST_F(ReportFiles, EveryReportHoldsItsTitlePeriodRowsAndTotalsInEveryFormat)
{
    struct Case {
        const char *kind;
        QStringList expected; // title, period, rows and totals
    };
    const Case cases[] = {
        {"transactions",
         {QStringLiteral("Transactions"), QStringLiteral("March, 2024"), QStringLiteral("groceries"), QStringLiteral("1,234.56"),
          QStringLiteral("Total:"), QStringLiteral("2,500.00"), QStringLiteral("1,977.06")}},
        {"ytd",
         {QStringLiteral("Monthly Summary - Categories ( Year To Date)"), QStringLiteral("March, 2024"), QStringLiteral("Type: Income"),
          QStringLiteral("Group: Home"), QStringLiteral("YTD Out"), QStringLiteral("Total by group:"), QStringLiteral("2,047.06"),
          QStringLiteral("Grand total:"), QStringLiteral("1,977.06"), QStringLiteral("2,077.06")}},
        {"12m",
         {QStringLiteral("Monthly Summary - Categories ( Last 12 Months)"), QStringLiteral("March, 2024, totals from April, 2023"),
          QStringLiteral("12 Months Out"), QStringLiteral("Rent"), QStringLiteral("Total by type:"), QStringLiteral("Grand Total:"),
          QStringLiteral("2,077.06")}},
        {"color",
         {QStringLiteral("Monthly Summary - Categories grouped by Color"), QStringLiteral("March, 2024"), QStringLiteral("Fun"),
          QStringLiteral("Total by group:"), QStringLiteral("1,347.06"), QStringLiteral("Grand Total:"), QStringLiteral("2,077.06")}},
        {"summary",
         {QStringLiteral("Monthly Summary"), QStringLiteral("March, 2024"), QStringLiteral("Salary"), QStringLiteral("Home"),
          QStringLiteral("Total:"), QStringLiteral("2,500.00"), QStringLiteral("1,977.06"), QStringLiteral("2,077.06")}},
    };
    for (const Case &c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        SCOPED_TRACE(c.kind);
        const QString base = home.path() + u'/' + kind;
        for (const QString &format : {QStringLiteral("pdf"), QStringLiteral("html"), QStringLiteral("rtf")})
            cli({QStringLiteral("report"), kind, QStringLiteral("--month"), QStringLiteral("2024-03"), QStringLiteral("--format"), format,
                 QStringLiteral("--output"), base + u'.' + format});

        const QString pdf = readBack(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), base + QStringLiteral(".pdf"), QStringLiteral("-")});
        QFile htmlFile(base + QStringLiteral(".html"));
        ASSERT_TRUE(htmlFile.open(QIODevice::ReadOnly));
        const QByteArray html = htmlFile.readAll();
        // Well-formed: an XML reader gets through it without an error; the text is what it reads.
        QXmlStreamReader xml(html);
        QString htmlText;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::Characters)
                htmlText += xml.text() + u' ';
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        const QString rtf = readBack(QStringLiteral("unrtf"), {QStringLiteral("--text"), QStringLiteral("--nopict"), base + QStringLiteral(".rtf")});
        EXPECT_TRUE(pdf.contains(QStringLiteral("Page 1 of 1")));
        for (const QString &text : c.expected) {
            EXPECT_TRUE(pdf.contains(text)) << "pdf lacks " << text.toStdString() << "\n" << pdf.toStdString();
            EXPECT_TRUE(htmlText.contains(text)) << "html lacks " << text.toStdString();
            EXPECT_TRUE(rtf.contains(text)) << "rtf lacks " << text.toStdString() << "\n" << rtf.toStdString();
        }
    }
}

TEST_F(ReportFiles, TransactionsReportOfASearchListsTheFoundRowsAndNamesTheSearch)
{
    const QString file = home.path() + QStringLiteral("/found.html");
    cli({QStringLiteral("report"), QStringLiteral("transactions"), QStringLiteral("--month"), QStringLiteral("2024-03"),
         QStringLiteral("--search"), QStringLiteral("lunch"), QStringLiteral("--format"), QStringLiteral("html"), QStringLiteral("--output"), file});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("March, 2024, search for &quot;lunch&quot;")));
    EXPECT_TRUE(html.contains(QStringLiteral("lunch &lt;b&gt; &amp; &quot;caf\u00e9&quot;")));
    EXPECT_FALSE(html.contains(QStringLiteral("groceries")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"num\">12.50</td></tr>")));
    const ProcessResult bad = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH),
                                         {QStringLiteral("--budget"), budget, QStringLiteral("report"), QStringLiteral("weekly"), QStringLiteral("--month"),
                                          QStringLiteral("2024-03"), QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--output"), file},
                                         home);
    EXPECT_EQ(bad.exitCode, 2);
}

} // namespace
