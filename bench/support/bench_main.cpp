#include "support/bench_main.h"

#include "support/open_budget.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

int RunBenchmarksInScratchHome(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    UseScratchHome(home);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
