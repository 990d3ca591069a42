// The main window's charts, report commands and CSV export over a sample budget file.

#include "model/clock.h"
#include "app/chart_data.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/test_home.h"
#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineSeries>
#include <QPieSeries>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

namespace {

// Fixture that builds a budget file in a test home and opens a data module on it. It adds three
// categories and five transactions with today pinned to 15 March 2024, so every test sees the same
// shown month and the same twelve months, April 2023 to March 2024.
class ReportsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // US English fixes the month names ("March"), the date order (3/3/2024) and the number
        // format in the titles and the CSV. TearDown puts the system locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The pinned date decides the shown month, the twelve-month window of the overview and the
        // month in the proposed CSV name. TearDown clears it with an empty date.
        SetTodayOverride(QDate(2024, 3, 15));
        file = home.path() + QStringLiteral("/window.tlwf");
        CreateTestBudgetFile(file);
        dm = OpenTestDataModule(file, nullptr, &messenger);
        // Food's yellow back colour is what the pie slice and the trend line are checked against.
        // Rent and Salary use clWindow.
        foodId = category(QStringLiteral("Food"), ctExpenseCategory, colors::clYellow);
        rentId = category(QStringLiteral("Rent"), ctExpenseCategory, colors::clWindow);
        salaryId = category(QStringLiteral("Salary"), ctIncomeCategory, colors::clWindow);
        // Amounts are in cents: 200000 is 2000.00, 250000 is 2500.00, 1250 is 12.50, 70000 is
        // 700.00 and 3000 is 30.00. The December and January rows fall inside the twelve months
        // but outside March.
        add(QDate(2023, 12, 1), salaryId, ttIncome, 200000);
        add(QDate(2024, 3, 1), salaryId, ttIncome, 250000);
        add(QDate(2024, 3, 3), foodId, ttExpense, 1250);
        add(QDate(2024, 3, 4), rentId, ttExpense, 70000);
        add(QDate(2024, 1, 4), foodId, ttExpense, 3000);
    }
    void TearDown() override
    {
        SetTodayOverride({});
        QLocale::setDefault(QLocale::system());
    }

    // Returns the id that AddCategory gives the new category. The tests keep it to add
    // transactions and to locate the category later.
    int category(const QString &name, int type, TColor back)
    {
        TCategory c;
        c.Name = name;
        c.CategoryType = type;
        c.BackColor = back;
        return dm->AddCategory(c, true);
    }
    // The amount goes into AmountOut for expenses and into AmountIn for any other type. Every note
    // holds a semicolon and double quotes, so the CSV export has to quote the field and double the
    // quotes.
    void add(QDate date, int catid, int type, int64_t cents)
    {
        TTransaction t;
        t.Date = date;
        t.Category = catid;
        t.TransactionType = type;
        (type == ttExpense ? t.AmountOut : t.AmountIn) = Money::fromCents(cents);
        t.Notes = QStringLiteral("note; \"quoted\"");
        dm->AddTransactionToDB(t);
    }
    template <typename T>
    static T *child(QWidget &w, const char *name)
    {
        // A missing child records a non-fatal failure that names it, and the null pointer is still
        // returned to the caller.
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Set TALLOWEN_SCREENSHOT_DIR to keep pictures of the overview pages.
    static void screenshot(TfmMain &window, int page)
    {
        // Without the variable, the method returns before the window is shown, so the tests run
        // with the window hidden.
        const QString shots = qEnvironmentVariable("TALLOWEN_SCREENSHOT_DIR");
        if (shots.isEmpty())
            return;
        // processEvents lets the tab switch be laid out and painted before grab() takes the
        // picture, saved as overview-0.png, overview-1.png and so on.
        window.resize(1100, 720);
        window.show();
        child<QTabWidget>(window, "pcCharts")->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QStringLiteral("%1/overview-%2.png").arg(shots).arg(page)));
    }

    TestHome home;
    QString file;
    RecordingMessenger messenger;
    std::unique_ptr<Tdm> dm;
    int foodId = 0;
    int rentId = 0;
    int salaryId = 0;
};

TEST_F(ReportsWindowTest, OverviewChartsShowTheSummariesOfTheShownMonth)
{
    TfmMain window(*dm);
    window.pcMain()->setCurrentIndex(TfmMain::tabOverview);
    auto *totals = child<QChartView>(window, "Chart2");
    QChart *chart = totals->chart();
    EXPECT_EQ(chart->title(), QStringLiteral("Actual Plus Expected Overview"));
    ASSERT_EQ(chart->series().size(), 3); // the bars, net income, running total
    auto *bars = qobject_cast<QBarSeries *>(chart->series().at(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 2);
    // April 2023 to March 2024: December's salary, January's food, and March's salary, food and rent.
    const std::map<int, std::pair<double, double>> inAndOut{{8, {2000.0, 0.0}}, {9, {0.0, 30.0}}, {11, {2500.0, 712.5}}};
    // Index 0 is April 2023, so 8 is December, 9 is January and 11 is March. Months absent from
    // the map expect zero in both sets. March's out is 12.50 + 700.00 = 712.50.
    ASSERT_EQ(bars->barSets().at(0)->count(), 12);
    for (int i = 0; i < 12; ++i) {
        const auto month = inAndOut.find(i);
        const std::pair<double, double> expected = month == inAndOut.end() ? std::pair{0.0, 0.0} : month->second;
        EXPECT_DOUBLE_EQ(bars->barSets().at(0)->at(i), expected.first) << i;
        EXPECT_DOUBLE_EQ(bars->barSets().at(1)->at(i), expected.second) << i;
    }
    auto *running = qobject_cast<QLineSeries *>(chart->series().at(2));
    ASSERT_NE(running, nullptr);
    // At March the running total sums all five transactions: 2000 + 2500 − 12.5 − 700 − 30 =
    // 3757.5.
    EXPECT_DOUBLE_EQ(running->at(11).y(), 2000.0 + 2500.0 - 12.5 - 700.0 - 30.0);

    screenshot(window, 0);

    // Unchecking every box leaves the title and no series.
    for (const char *box : {"ckIncomeChart", "ckExpensesChart", "ckNetIncomeChart", "ckRunningTotalChart"})
        child<QCheckBox>(window, box)->click();
    EXPECT_TRUE(chart->series().isEmpty());
    // The title stays even when no series is left to draw.
    EXPECT_EQ(chart->title(), QStringLiteral("Actual Plus Expected Overview"));

    QChart *pie = child<QChartView>(window, "PieChartExpenses")->chart();
    // The month in the title comes from the pinned today.
    EXPECT_EQ(pie->title(), QStringLiteral("Expenses for March, 2024, by categories"));
    ASSERT_EQ(pie->series().size(), 1);
    const QList<QPieSlice *> slices = qobject_cast<QPieSeries *>(pie->series().at(0))->slices();
    ASSERT_EQ(slices.size(), 3); // Rent, Food, Net Income
    EXPECT_TRUE(slices[0]->label().startsWith(QStringLiteral("Rent")));
    // Rent (700.00) comes before Food. Slice 1 is Food at 12.50 in its category colour. Slice 2 is
    // March's net income, 2500 − 712.5 = 1787.5.
    EXPECT_DOUBLE_EQ(slices[1]->value(), 12.5);
    EXPECT_EQ(slices[1]->color(), QColor(Qt::yellow));
    EXPECT_DOUBLE_EQ(slices[2]->value(), 2500.0 - 712.5);

    screenshot(window, 1);

    // The trend follows the selected category of the summary.
    window.pcMain()->setCurrentIndex(TfmMain::tabCategories);
    // Moving the current category to Food is what makes Chart1 redraw for it.
    dm->LocateCategory(foodId);
    QChart *trend = child<QChartView>(window, "Chart1")->chart();
    ASSERT_EQ(trend->series().size(), 1);
    auto *line = qobject_cast<QLineSeries *>(trend->series().at(0));
    // Point 5 is March and point 3 is January, so the six points run from October 2023 to March
    // 2024.
    ASSERT_EQ(line->count(), 6);
    EXPECT_DOUBLE_EQ(line->at(3).y(), 30.0);
    EXPECT_DOUBLE_EQ(line->at(5).y(), 12.5);
    EXPECT_EQ(line->pen().color(), QColor(Qt::yellow));
}

TEST_F(ReportsWindowTest, PrintAndExportCommandsWork)
{
    TfmMain window(*dm);
    // With the sample file open, every report and export command must exist and be enabled.
    for (const char *name : {"ExporttoCSV1", "sbPrintTransactions", "sbPrintCategories", "CategoriesSummary1", "MonthlyYTDSummary1",
                             "SummarybyGrouplast12months1", "ColorGroupSummary1", "SummarybyColor1", "Summary1", "MonthlySummary1"}) {
        QAction *a = window.findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }

    // Every print command opens the preview of its own report, with the export command in it.
    QStringList previews;
    // The hook gets each preview dialog. It records the dialog's title and checks that the dialog
    // carries the ExportReport action.
    window.setReportPreviewHook([&](QPrintPreviewDialog &preview) {
        previews << preview.windowTitle();
        EXPECT_NE(preview.findChild<QAction *>(QStringLiteral("ExportReport")), nullptr);
    });
    const QString groupYtd = QStringLiteral("Monthly Summary - Categories ( Year To Date)");
    const QString byColor = QStringLiteral("Monthly Summary - Categories grouped by Color");
    // Pairs of commands open the same report, so they share an expected title.
    const struct {
        const char *command;
        QString title;
    } reports[] = {
        {"sbPrintTransactions", QStringLiteral("Transactions")},
        {"CategoriesSummary1", groupYtd},
        {"MonthlyYTDSummary1", groupYtd},
        {"SummarybyGrouplast12months1", QStringLiteral("Monthly Summary - Categories ( Last 12 Months)")},
        {"ColorGroupSummary1", byColor},
        {"SummarybyColor1", byColor},
        {"Summary1", QStringLiteral("Monthly Summary")},
        {"MonthlySummary1", QStringLiteral("Monthly Summary")},
    };
    for (const auto &r : reports) {
        // The list is cleared before each command, so the check demands exactly one preview per
        // command.
        previews.clear();
        window.findChild<QAction *>(QString::fromLatin1(r.command))->trigger();
        EXPECT_EQ(previews, QStringList{r.title}) << r.command;
    }

    // "Export to CSV..." proposes the alias, the kind and the month, and writes the listed rows.
    const QString csv = home.path() + QStringLiteral("/out.csv");
    QString proposed;
    // The zero-delay timer fires inside the file dialog's own event loop. It reads the proposed
    // name, picks out.csv and accepts. A failed ASSERT here only leaves the lambda.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        proposed = dialog->selectedFiles().value(0);
        dialog->selectFile(csv);
        static_cast<QDialog *>(dialog)->accept();
    });
    window.findChild<QAction *>(QStringLiteral("ExporttoCSV1"))->trigger();
    // The proposed name joins the file's base name "window", the word "transactions" and the year
    // and month of the pinned today.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Documents/window transactions 2024 March.csv"))) << proposed.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first three bytes, which come before the header, are dropped, and rows end in CRLF.
    const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header plus March's three transactions, the salary, the food and the rent, which are the
    // rows of the shown month.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Date,Category,Notes,In,Out"));
    // The note is wrapped in quotes and its inner quotes are doubled. In is empty and Out is
    // 12.50.
    EXPECT_TRUE(lines.contains(QStringLiteral("3/3/2024,Food,\"note; \"\"quoted\"\"\",,12.50"))) << lines.join(u'|').toStdString();
}

// Printing to a PDF file from the preview lets the printer write the file: it is owner-only, as
// every report Tallowen saves, also in place of an older file others could read.
TEST_F(ReportsWindowTest, PrintingToAFileFromThePreviewWritesAnOwnerOnlyFile)
{
    // With umask 022 a newly created file would be readable by group and others. An old 0644 file
    // is also put in place first, so the 0600 result shows the mode is set on the replaced file
    // too.
    const mode_t oldMask = ::umask(022);
    const QString pdf = home.path() + QStringLiteral("/printed.pdf");
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ::chmod(QFile::encodeName(pdf).constData(), 0644);
    TfmMain window(*dm);
    window.setReportPreviewHook([&](QPrintPreviewDialog &preview) {
        // The hook redirects the preview's printer to a PDF file and prints from the preview
        // widget.
        preview.printer()->setOutputFormat(QPrinter::PdfFormat);
        preview.printer()->setOutputFileName(pdf);
        preview.findChild<QPrintPreviewWidget *>()->print();
    });
    window.findChild<QAction *>(QStringLiteral("sbPrintTransactions"))->trigger();
    ::umask(oldMask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pdf).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A size above 1000 bytes shows the printer wrote a report over the empty old file.
    EXPECT_GT(st.st_size, 1000);
}

} // namespace
