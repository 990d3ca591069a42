// The Overview tab's charts redrawn on a month change, and a year of transactions printed to a
// PDF file, on a generated budget file.

#include "app/data_module.h"
#include "app/chart_data.h"
#include "reports/report_document.h"
#include "reports/report_painter.h"
#include "support/bench_main.h"
#include "support/no_modal_dialogs.h"
#include "support/open_budget.h"
#include "ui/main/overview_charts.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Returns the budget opened for a given transaction count, generating and opening it only the
// first time that count is asked for. Both benchmarks with Arg(1000000) therefore share one file,
// and the generation happens before either timed loop.
OpenGeneratedBudget &budgetOf(int transactions)
{
    // A function-local static: entries are keyed by transaction count and live until the program
    // exits.
    static std::map<int, std::unique_ptr<OpenGeneratedBudget>> budgets;
    auto &slot = budgets[transactions];
    if (!slot)
        slot = OpenGeneratedBudgetFile(transactions);
    return *slot;
}

QDate monthAt(int64_t i)
{
    // Steps seven months at a time through the 240 months from January 2006. Because 7 and 240
    // share no factor, 240 successive iterations each get a different month: i = 1 gives August
    // 2006, and i = 35 gives (245 % 240 = 5) June 2006.
    return QDate(2006, 1, 1).addMonths(static_cast<int>((i * 7) % 240));
}

// Both overview charts and the category trend, from the data to the chart widgets drawn
// (offscreen) again.
void BM_ChartsOnMonthChange(benchmark::State &state)
{
    Tdm &dm = *budgetOf(static_cast<int>(state.range(0))).dm;
    TTotalsOverviewPage totals;
    TExpensesOverviewPage expenses;
    TCategoryTrendChart trend;
    totals.resize(900, 600);
    expenses.resize(900, 600);
    trend.resize(180, 200);
    QWidget *const charts[] = {&totals, &expenses, &trend};
    for (QWidget *chart : charts)
        chart->show();
    // Shows the widgets and lets pending events run before the timed loop, so the first show and
    // layout are not counted in the first iteration.
    QApplication::processEvents();
    const int catid = dm.GetCategoryId(1, 1);
    int64_t i = 0;
    for (auto _ : state) {
        const QDate month = monthAt(i++);
        totals.fill(TotalsOverview(dm, month));
        expenses.fill(BuildExpensesPie(dm, month, PiePeriod::Last12Months, false, false));
        trend.fill(BuildCategoryTrend(dm, catid, month));
        // Events run first so the filled data is handled; repaint() then paints each widget at
        // once rather than scheduling it, so the drawing falls inside the timed iteration.
        QApplication::processEvents();
        for (QWidget *chart : charts)
            chart->repaint();
    }
}

// One year of transactions (the grid's rows of a whole-year period) to a PDF file.
void BM_YearTransactionsReportPdf(benchmark::State &state)
{
    OpenGeneratedBudget &budget = budgetOf(static_cast<int>(state.range(0)));
    Tdm &dm = *budget.dm;
    // Setting the period to the whole of 2020 and refreshing fills the transactions model whose
    // rows the report prints. An empty year skips the benchmark with an error instead of timing an
    // empty report.
    dm.UpdateDays(QDate(2020, 1, 1), QDate(2020, 12, 31));
    dm.RefreshTransactions(0);
    const QString file = budget.dir.filePath(QStringLiteral("year.pdf"));
    if (dm.tmTransactions().rowCount() == 0) {
        state.SkipWithError("the year has no transactions");
        return;
    }
    for (auto _ : state) {
        // Removing the previous file is kept out of the timing, as is the check after writing.
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
        const ReportDocument doc = TransactionsReport(dm.tmTransactions(), QStringLiteral("2020"), QDateTime::currentDateTime());
        const bool written = WriteReportPdf(doc, file, nullptr);
        state.PauseTiming();
        QFile pdf(file);
        // A written PDF must report success, start with the "%PDF-" header and be at least 10,000
        // bytes. Anything else ends the benchmark with an error, which RunBenchmarks turns into
        // exit code 1.
        if (!written || !pdf.open(QIODevice::ReadOnly) || !pdf.read(5).startsWith("%PDF-") || pdf.size() < 10000) {
            state.SkipWithError("no PDF was written");
            return;
        }
        state.ResumeTiming();
    }
    // Counters from the last file written: the rows printed and its size in MB (bytes / 1e6).
    state.counters["rows"] = dm.tmTransactions().rowCount();
    state.counters["MB"] = static_cast<double>(QFileInfo(file).size()) / 1e6;
}

// Fixed iteration counts keep the run time bounded: 20 month changes and 3 PDF files.
BENCHMARK(BM_ChartsOnMonthChange)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_YearTransactionsReportPdf)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The platform must be chosen before QApplication is constructed. An explicitly set
    // QT_QPA_PLATFORM is kept; otherwise windows are drawn offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Installed before the benchmarks run, so a dialog that stays open ends the program instead of
    // stalling it.
    FailOnModalDialogs(app);
    return RunBenchmarks(argc, argv);
}
