// One month change as the main window makes it: the transactions working table, the category
// summary with the selected category's list, the actual totals and the expected totals.

#include "app/data_module.h"
#include "support/bench_main.h"
#include "support/open_budget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// One generated file and an open data module per size, kept for every benchmark of that size.
Tdm &budgetOf(int transactions)
{
    static std::map<int, std::unique_ptr<OpenGeneratedBudget>> budgets;
    auto &slot = budgets[transactions];
    if (!slot)
        slot = OpenGeneratedBudgetFile(transactions);
    return *slot->dm;
}

// Walks the twenty years month by month, so no step profits from the month before.
QDate monthAt(int64_t i)
{
    return QDate(2006, 1, 1).addMonths(static_cast<int>((i * 7) % 240));
}

void BM_MonthChange(benchmark::State &state)
{
    Tdm &dm = budgetOf(static_cast<int>(state.range(0)));
    int64_t i = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        dm.UpdateMonth(monthAt(i++));
        dm.RefreshTransactions(0);
        dm.RefreshCategories(-1);
        dm.RefreshActualTotals();
        dm.RefreshExpectedTotals();
        rows += dm.tmTransactions().rowCount();
        benchmark::DoNotOptimize(dm.RunningTotal());
    }
    // Every month of the generated file has transactions.
    if (rows < i)
        state.SkipWithError("a month change read no transactions");
    state.counters["rows/month"] = benchmark::Counter(static_cast<double>(rows) / static_cast<double>(i));
}

template <void (*Step)(Tdm &)>
void BM_Step(benchmark::State &state)
{
    Tdm &dm = budgetOf(static_cast<int>(state.range(0)));
    int64_t i = 0;
    for (auto _ : state) {
        dm.UpdateMonth(monthAt(i++));
        Step(dm);
    }
}

void transactionsStep(Tdm &dm) { dm.RefreshTransactions(0); }
void categoriesStep(Tdm &dm) { dm.RefreshCategories(-1); }
void actualTotalsStep(Tdm &dm) { dm.RefreshActualTotals(); }
void expectedTotalsStep(Tdm &dm) { dm.RefreshExpectedTotals(); }

// The running balance of a December, the month with the most history before it.
void BM_RunningTotalLateMonth(benchmark::State &state)
{
    Tdm &dm = budgetOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(dm.GetInitialRunningTotal(QDate(2025, 12, 1)));
}

// One transaction added and committed, with the month totals' triggers and the ledger's indexes.
// Adds land in the month being benchmarked last; they do not change the figures above.
void BM_AddTransaction(benchmark::State &state)
{
    Tdm &dm = budgetOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TTransaction t;
        t.Date = QDate(2025, 12, 31);
        t.TransactionType = ttExpense;
        t.AmountOut = Money::fromCents(1234);
        t.Notes = QStringLiteral("bench");
        if (dm.AddTransactionToDB(t) <= 0) {
            state.SkipWithError("the transaction was not stored");
            return;
        }
    }
}

BENCHMARK(BM_MonthChange)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Step, transactionsStep)->Name("RefreshTransactions")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Step, categoriesStep)->Name("RefreshCategories")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Step, actualTotalsStep)->Name("RefreshActualTotals")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Step, expectedTotalsStep)->Name("RefreshExpectedTotals")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningTotalLateMonth)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddTransaction)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
