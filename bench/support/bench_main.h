#pragma once

// Runs the benchmarks the command line selects, on the day the generated budget files end
// (GeneratedBudgetToday), so that no run depends on the date it is made. Exits 1 when any
// benchmark reported an error with SkipWithError, so that a script sees a wrong result.
int RunBenchmarks(int argc, char **argv);

// The main function of a benchmark program whose benchmarks start data modules: a Qt core
// application and a scratch home (see UseScratchHome), so that no setting of the user's is read
// or written; then RunBenchmarks.
int RunBenchmarksInScratchHome(int argc, char **argv);
