/*
 * Runs the selected Google Benchmark benchmarks on the generated budgets' fixed day, through a
 * console reporter that also counts failed runs, and turns any failure into exit code 1. The
 * scratch-home variant first makes a Qt core application and a temporary home that lives until the
 * runs end.
 */
#include "support/bench_main.h"

#include "model/clock.h"
#include "support/budget_generator.h"
#include "support/open_budget.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The console output as usual, counting the runs that ended in an error.
class ErrorCountingReporter : public benchmark::ConsoleReporter
{
public:
    // Counts before forwarding, so the printed output stays that of the plain console reporter.
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports)
            errors += run.error_occurred ? 1 : 0;
        ConsoleReporter::ReportRuns(reports);
    }
    int errors = 0;
};

} // namespace

int RunBenchmarks(int argc, char **argv)
{
    // Today is fixed to the generated budgets' last day before any benchmark runs, matching the
    // dates the generator writes.
    SetTodayOverride(GeneratedBudgetToday());
    benchmark::Initialize(&argc, argv);
    // Arguments left after Initialize has taken its own flags are unknown ones; they stop the
    // program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ErrorCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.errors > 0) {
        std::fprintf(stderr, "%d benchmark runs failed\n", reporter.errors);
        return 1;
    }
    return 0;
}

int RunBenchmarksInScratchHome(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Removed with its contents when this function returns, after the runs.
    QTemporaryDir home;
    UseScratchHome(home);
    return RunBenchmarks(argc, argv);
}
