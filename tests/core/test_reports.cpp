/*
 * Checks the report layer in two ways: in memory, by building ReportDocument values and period
 * captions directly, and end to end, by having the command-line program write each report kind as
 * PDF, HTML and RTF and reading the text back. The ReportFiles fixture fills a fresh budget with
 * four categories and six transactions. pdftotext turns the PDF into text, while htmlText and
 * rtfText are small readers kept in this file. holdsLine then compares a labelled line's figures
 * word by word, so one set of expectations serves all three formats.
 */
#include "reports/report_document.h"
#include "reports/report_writers.h"
#include "support/test_home.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

TEST(ReportDocument, ColorSummaryGroupsTheWindowColourAndAnEmptyColourTogether)
{
    // An English (United States) default locale fixes the decimal point and short date form the
    // expectations use; the last line restores the system locale for later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::vector<CategorySummaryRow> rows(4);
    const char *names[] = {"Rent", "Food", "Fun", "Car"};
    const char *colours[] = {"clWindow", "clYellow", "", "clYellow"};
    for (int i = 0; i < 4; ++i) {
        rows[i].name = QString::fromLatin1(names[i]);
        rows[i].backcolor = QString::fromLatin1(colours[i]);
        rows[i].tcount = 1;
        // Outflows are 1 to 4 in the order Rent, Food, Fun, Car, so the groups sum to 1 + 3 = 4
        // for the window-colour and empty-colour rows, 2 + 4 = 6 for the two yellow rows, and 10
        // overall.
        rows[i].outflow = Money::fromWhole(i + 1);
        rows[i].outflowYTD = Money::fromWhole(i + 1);
    }
    const ReportDocument doc = CategorySummaryReport(ReportKind::Color, rows, QDate(2024, 3, 1), QDateTime());
    QStringList shape;
    // Reduces the document to an outline: a swatch line by its colour, a row by its first cell,
    // and a total by its label and its fourth cell, which here holds the outflow.
    for (const ReportLine &l : doc.lines) {
        if (l.swatch)
            shape << QStringLiteral("swatch %1").arg(ReportColorHex(*l.swatch));
        else if (l.kind == ReportLine::Row)
            shape << l.cells.first();
        else if (l.kind == ReportLine::Total)
            shape << l.cells.first() + u' ' + l.cells.value(3);
    }
    // Within a group the rows come in name order (Fun before Rent, Car before Food), a group total
    // follows each group, and one grand total ends the report.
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
    // A range from the first of one month to the first of the next is named by month and year, and
    // the search text is trimmed of its spaces and quoted.
    EXPECT_EQ(ReportPeriodText(QDate(2024, 3, 1), QDate(2024, 4, 1), QStringLiteral(" lunch ")),
              QStringLiteral("March, 2024, search for \"lunch\""));
    // A one-day range is named by the locale's short date.
    EXPECT_EQ(ReportPeriodText(QDate(2024, 3, 9), QDate(2024, 3, 10), QString()), QStringLiteral("3/9/24"));
    // Twelve months ending in January 2024 are counted from February 2023.
    EXPECT_EQ(ReportTwelveMonthPeriodText(QDate(2024, 1, 20)), QStringLiteral("January, 2024, totals from February, 2023"));
    QLocale::setDefault(QLocale::system());
}

// The text a reader gets out of an RTF file: escapes and Unicode characters decoded, a line for
// each paragraph or table row, cells apart by tabs; font, colour and other tables left out.
// (A converter of this machine drops letters after \\u escapes, so the test reads the file itself.)
QString rtfText(const QByteArray &rtf)
{
    // Groups opening with one of these words hold no visible text; "\\*" marks a destination group
    // a reader may ignore.
    static const QList<QByteArray> skippedGroups{"\\*", "\\fonttbl", "\\colortbl", "\\stylesheet", "\\info"};
    QString text;
    int unicodeSkip = 1; // fallback characters after each \\u
    int toSkip = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            // At a '{' that starts a skipped group, i walks to the matching '}', counting nesting
            // and stepping over escaped characters so that braces inside the group never end it
            // early; any other brace is simply dropped.
            if (std::any_of(skippedGroups.begin(), skippedGroups.end(), [&](const QByteArray &g) { return rtf.mid(i + 1).startsWith(g); })) {
                for (int depth = 0; i < rtf.size(); ++i) {
                    if (rtf.at(i) == '\\')
                        ++i;
                    else if (rtf.at(i) == '{')
                        ++depth;
                    else if (rtf.at(i) == '}' && --depth == 0)
                        break;
                }
            }
            continue;
        }
        // Line breaks in an RTF file are only source layout; lines in the text come from \par,
        // \row and \line.
        if (c == '}' || c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (toSkip > 0)
                --toSkip;
            else
                text += QLatin1Char(c);
            continue;
        }
        // A backslash at the very end leaves next as '\0', which takes the control-word path with
        // an empty word and adds nothing.
        const char next = i + 1 < rtf.size() ? rtf.at(i + 1) : '\0';
        if (next == '\\' || next == '{' || next == '}') {
            text += QLatin1Char(next);
            ++i;
            continue;
        }
        if (next == '\'') {
            // \'hh gives one byte in hex, taken as the character with that code; i moves past the
            // quote and the first digit here, and the loop's increment passes the second.
            text += QChar(rtf.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
            continue;
        }
        qsizetype end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf.at(end))))
            ++end;
        const QByteArray word = rtf.mid(i + 1, end - i - 1);
        const qsizetype digits = end;
        while (end < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf.at(end))) || (end == digits && rtf.at(end) == '-')))
            ++end;
        const int parameter = rtf.mid(digits, end - digits).toInt();
        if (end < rtf.size() && rtf.at(end) == ' ')
            ++end;
        // i stops on the last character of the word so that the loop's increment lands on the
        // first character after it.
        i = end - 1;
        if (word == "u") {
            text += QChar(static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter));
            toSkip = unicodeSkip;
        } else if (word == "uc") {
            unicodeSkip = parameter;
        } else if (word == "par" || word == "row" || word == "line") {
            text += u'\n';
        } else if (word == "cell" || word == "tab") {
            text += u'\t';
        }
    }
    return text;
}

// The text of an HTML file as a reader gets it, a line for each table row and paragraph; empty
// when it is not well-formed.
QString htmlText(const QByteArray &html)
{
    // The HTML is read as XML, so it has to be well-formed for the parse to succeed.
    QXmlStreamReader xml(html);
    QString text;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Each text node is followed by a space so adjacent cells stay apart, and closing anything
        // other than a cell or span ends a line, so a table row's cells land on one line while
        // rows and paragraphs split.
        if (token == QXmlStreamReader::Characters)
            text += xml.text() + u' ';
        else if (token == QXmlStreamReader::EndElement && xml.name() != u"td" && xml.name() != u"th" && xml.name() != u"span")
            text += u'\n';
    }
    // A parse error is both a test failure and an empty result, so the caller's contains checks
    // fail too instead of passing on partial text.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return xml.hasError() ? QString() : text;
}

// A figure on the line of its label: the line that begins with `label` (a row's note or a total's
// name) goes on with exactly `figures`, in column order.
struct LabelledLine {
    // Found anywhere in a line, not only at its start, so "Total:" is also found within "Grand
    // Total:".
    QString label;
    // Every whitespace-separated word after the label, in order; an extra or missing word fails
    // the match.
    QStringList figures;
};

// Tries each line holding the label and succeeds on the first whose remainder splits into exactly
// the expected words. For a summary line "Food Home 2 0.00 ...", the label Food leaves Home, 2,
// 0.00 and so on, so thousand separators and decimals must match exactly.
bool holdsLine(const QString &text, const LabelledLine &expected)
{
    for (const QString &line : text.split(u'\n')) {
        const qsizetype at = line.indexOf(expected.label);
        if (at < 0)
            continue;
        if (line.mid(at + expected.label.size()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts) == expected.figures)
            return true;
    }
    return false;
}

// The five reports of a sample budget written by the command line in each format.
class ReportFiles : public ::testing::Test
{
protected:
    // Builds the shared sample: four categories, with Food and Rent in group Home and Food and Fun
    // given colours, and six transactions, five in March 2024 and one in February that only the
    // year-to-date figures include.
    void SetUp() override
    {
        // The previous LC_ALL is kept so TearDown can restore it; processes started from the test,
        // such as pdftotext, then run under a UTF-8 English locale.
        m_oldLcAll = qgetenv("LC_ALL");
        qputenv("LC_ALL", "en_US.UTF-8");
        budget = home.path() + QStringLiteral("/budget.tlwf");
        ASSERT_EQ(RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("init"), budget}, home).exitCode, 0);
        const char *categories[][4] = {{"Food", "expense", "Home", "clYellow"}, {"Rent", "expense", "Home", ""},
                                       {"Salary", "income", "", ""}, {"Fun", "expense", "", "$00FF8080"}};
        for (const auto &c : categories) {
            QStringList args{QStringLiteral("category"), QStringLiteral("add"), QString::fromLatin1(c[0]), QStringLiteral("--type"),
                             QString::fromLatin1(c[1])};
            // An empty string in the table means no group or no colour, and that option is left
            // out.
            if (*c[2])
                args << QStringLiteral("--group") << QString::fromLatin1(c[2]);
            if (*c[3])
                args << QStringLiteral("--color") << QString::fromLatin1(c[3]);
            cli(args);
        }
        // The notes carry characters each format must escape: <, & and quotes for HTML, and
        // braces, a backslash and letters outside Latin-1 for RTF.
        const char *rows[][5] = {{"income", "2024-03-01", "2500", "Salary", "March pay"},
                                 {"expense", "2024-03-03", "12.50", "Food", "lunch <b> & \"caf\u00e9\""},
                                 {"expense", "2024-03-05", "1234.56", "Food", "groceries"},
                                 {"expense", "2024-03-06", "700", "Rent", "flat"},
                                 {"expense", "2024-03-09", "30", "Fun", "cin\u00e9ma {3D} \\ \u0141\u00f3d\u017a"},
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
        // ASSERT_EQ inside a helper returns only from the helper, so a failed command is reported
        // with its arguments and error text while the caller goes on.
        ASSERT_EQ(r.exitCode, 0) << args.join(u' ').toStdString() << ": " << r.err.toStdString();
    }

    // The text a reader gets out of the file.
    static QString readBack(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        // The reader gets one minute; a timeout or a non-zero exit returns a marked message with
        // its error output instead of text, so every later contains check fails and shows why.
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
        QStringList expected;       // title, period, names
        QList<LabelledLine> lines; // rows and totals
    };
    // Totals over all March categories: 5 transactions, 2,500.00 in, 12.50 + 1,234.56 + 700 + 30 =
    // 1,977.06 out, 2,077.06 year-to-date out once February's 100 is added, and 2,500.00 −
    // 2,077.06 = 422.94 in the last column.
    const QStringList ytdFigures{QStringLiteral("5"), QStringLiteral("2,500.00"), QStringLiteral("1,977.06"), QStringLiteral("2,500.00"),
                                 QStringLiteral("2,077.06"), QStringLiteral("422.94")};
    // Food has two March rows: 12.50 + 1,234.56 = 1,247.06 out, and 1,347.06 once February's 100
    // is added.
    const QStringList food{QStringLiteral("2"), QStringLiteral("0.00"), QStringLiteral("1,247.06"), QStringLiteral("0.00"),
                           QStringLiteral("1,347.06"), QStringLiteral("1,347.06")};
    const QStringList rent{QStringLiteral("1"), QStringLiteral("0.00"), QStringLiteral("700.00"), QStringLiteral("0.00"),
                           QStringLiteral("700.00"), QStringLiteral("700.00")};
    // The note of 3/9 needs escaping in every format.
    const QString cinema = QStringLiteral("cin\u00e9ma {3D} \\ \u0141\u00f3d\u017a");
    // Each case names a report kind, strings that must appear anywhere (title, period caption,
    // headings) and labelled lines whose figures must follow their label.
    const Case cases[] = {
        {"transactions",
         {QStringLiteral("Transactions"), QStringLiteral("March, 2024")},
         {{QStringLiteral("groceries"), {QStringLiteral("0.00"), QStringLiteral("1,234.56")}},
          {cinema, {QStringLiteral("0.00"), QStringLiteral("30.00")}},
          {QStringLiteral("Total:"), {QStringLiteral("2,500.00"), QStringLiteral("1,977.06")}}}},
        {"ytd",
         {QStringLiteral("Monthly Summary - Categories ( Year To Date)"), QStringLiteral("March, 2024"), QStringLiteral("Type: Income"),
          QStringLiteral("Group: Home"), QStringLiteral("YTD Out")},
         {{QStringLiteral("Food"), food},
          {QStringLiteral("Total by type:"), {QStringLiteral("4"), QStringLiteral("0.00"), QStringLiteral("1,977.06"), QStringLiteral("0.00"),
                                              QStringLiteral("2,077.06"), QStringLiteral("2,077.06")}},
          {QStringLiteral("Grand total:"), ytdFigures}}},
        {"12m",
         {QStringLiteral("Monthly Summary - Categories ( Last 12 Months)"), QStringLiteral("March, 2024, totals from April, 2023"),
          QStringLiteral("12 Months Out")},
         {{QStringLiteral("Rent"), rent}, {QStringLiteral("Grand Total:"), ytdFigures}}},
        {"color",
         {QStringLiteral("Monthly Summary - Categories grouped by Color"), QStringLiteral("March, 2024")},
         // Rent (the window colour) and Salary (no colour) are one group.
         {{QStringLiteral("Total by group:"), {QStringLiteral("2"), QStringLiteral("2,500.00"), QStringLiteral("700.00"),
                                               QStringLiteral("2,500.00"), QStringLiteral("700.00"), QStringLiteral("1,800.00")}},
          {QStringLiteral("Grand Total:"), ytdFigures}}},
        {"summary",
         {QStringLiteral("Monthly Summary"), QStringLiteral("March, 2024")},
         {{QStringLiteral("Food"), QStringList{QStringLiteral("Home")} + food},
          {QStringLiteral("Salary"), {QStringLiteral("1"), QStringLiteral("2,500.00"), QStringLiteral("0.00"), QStringLiteral("2,500.00"),
                                      QStringLiteral("0.00"), QStringLiteral("2,500.00")}},
          {QStringLiteral("Total:"), ytdFigures}}},
    };
    for (const Case &c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        SCOPED_TRACE(c.kind);
        const QString base = home.path() + u'/' + kind;
        // All three formats are written for the same month, each to its own file named after the
        // kind.
        for (const QString &format : {QStringLiteral("pdf"), QStringLiteral("html"), QStringLiteral("rtf")})
            cli({QStringLiteral("report"), kind, QStringLiteral("--month"), QStringLiteral("2024-03"), QStringLiteral("--format"), format,
                 QStringLiteral("--output"), base + u'.' + format});

        const auto contentOf = [&](const QString &format) {
            QFile f(base + u'.' + format);
            // A missing file reads as empty, so its checks fail instead of the test stopping.
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // texts[0] must stay the PDF, the only format whose page count is checked below; -layout
        // keeps each row's columns on one line and "-" sends the text to standard output.
        const std::pair<const char *, QString> texts[] = {
            {"pdf", readBack(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), base + QStringLiteral(".pdf"), QStringLiteral("-")})},
            {"html", htmlText(contentOf(QStringLiteral("html")))},
            {"rtf", rtfText(contentOf(QStringLiteral("rtf")))},
        };
        EXPECT_TRUE(texts[0].second.contains(QStringLiteral("Page 1 of 1")));
        // Every expected string and labelled line is checked in all three texts, and a failure
        // prints the format with the whole text read back.
        for (const auto &[format, text] : texts) {
            for (const QString &expected : c.expected)
                EXPECT_TRUE(text.contains(expected)) << format << " lacks " << expected.toStdString() << "\n" << text.toStdString();
            for (const LabelledLine &line : c.lines)
                EXPECT_TRUE(holdsLine(text, line)) << format << " lacks " << line.label.toStdString() << " "
                                                   << line.figures.join(u' ').toStdString() << "\n" << text.toStdString();
        }
    }
}

TEST_F(ReportFiles, TransactionsReportOfASearchListsTheFoundRowsAndNamesTheSearch)
{
    // The HTML is checked here as raw markup, so the search in the caption and the lunch note,
    // with its <b>, & and quotes, are expected as entities.
    const QString file = home.path() + QStringLiteral("/found.html");
    cli({QStringLiteral("report"), QStringLiteral("transactions"), QStringLiteral("--month"), QStringLiteral("2024-03"),
         QStringLiteral("--search"), QStringLiteral("lunch"), QStringLiteral("--format"), QStringLiteral("html"), QStringLiteral("--output"), file});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("March, 2024, search for &quot;lunch&quot;")));
    EXPECT_TRUE(html.contains(QStringLiteral("lunch &lt;b&gt; &amp; &quot;caf\u00e9&quot;")));
    // groceries is a March row that does not match lunch, so its absence shows that the search
    // filters rows.
    EXPECT_FALSE(html.contains(QStringLiteral("groceries")));
    // The lunch row is expected to end with its amount in a numeric cell.
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"num\">12.50</td></tr>")));
    const ProcessResult bad = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH),
                                         {QStringLiteral("--budget"), budget, QStringLiteral("report"), QStringLiteral("weekly"), QStringLiteral("--month"),
                                          QStringLiteral("2024-03"), QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--output"), file},
                                         home);
    // An unknown report kind exits with 2.
    EXPECT_EQ(bad.exitCode, 2);
}

} // namespace
