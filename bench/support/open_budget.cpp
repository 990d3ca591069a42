/*
 * Sets up a benchmark's budget: it moves the home and XDG folders into a temporary directory,
 * generates a budget file there with the default seed, and opens it with a data module started as
 * from the command line. Each call points the environment variables at its own new directory, so
 * they follow the most recently created budget.
 */
#include "support/open_budget.h"

#include "support/budget_generator.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

void UseScratchHome(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toUtf8());
}

Tdm::Options CommandLineStartOptions(const QString &fileName)
{
    Tdm::Options options;
    options.budgetFileOverride = fileName;
    options.countLaunch = false;
    options.automaticBackup = false;
    return options;
}

std::unique_ptr<OpenGeneratedBudget> OpenGeneratedBudgetFile(int transactions)
{
    // The directory is created with the struct, before the file is generated in it.
    auto budget = std::make_unique<OpenGeneratedBudget>();
    UseScratchHome(budget->dir);
    budget->fileName = budget->dir.filePath(QStringLiteral("bench.tlwf"));
    QElapsedTimer timer;
    timer.start();
    GenerateBudgetFile(budget->fileName, transactions);
    // Printed to stderr, so the benchmark's own console output is unchanged.
    std::fprintf(stderr, "generated %d transactions in %.1f s (%.1f MB)\n", transactions, timer.elapsed() / 1000.0,
                 QFileInfo(budget->fileName).size() / 1e6);
    budget->dm = std::make_unique<Tdm>(CommandLineStartOptions(budget->fileName));
    // Anything but Ready throws, so a benchmark never runs against a file that did not open.
    if (budget->dm->DataModuleCreate() != Tdm::CreateResult::Ready)
        throw std::runtime_error("the generated budget file did not open");
    return budget;
}
