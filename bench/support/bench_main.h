#pragma once

// The main function of a benchmark program whose benchmarks start data modules: a Qt core
// application, and HOME and XDG_CONFIG_HOME in a scratch folder, so that no setting of the user's
// is read or written.
int RunBenchmarksInScratchHome(int argc, char **argv);
