/*
 * Makes test budget files and opens data modules on them, reporting failures through GoogleTest
 * instead of returning errors.
 */
#include "support/budget_file.h"

#include "store/budget_connection.h"

#include <gtest/gtest.h>

void CreateTestBudgetFile(const QString &fileName)
{
    QString error;
    // On failure ASSERT_TRUE only returns from this void function, with the error text attached to
    // the test's failure message.
    ASSERT_TRUE(CreateBudgetFileWithSchema(fileName, &error)) << error.toStdString();
}

std::unique_ptr<Tdm> OpenTestDataModule(const QString &fileName, IPasswordPrompt *prompt, IMessenger *messenger,
                                        IProgressReport *progress)
{
    Tdm::Options options;
    options.budgetFileOverride = fileName;
    options.passwordPrompt = prompt;
    options.messenger = messenger;
    options.progress = progress;
    options.countLaunch = false;
    options.automaticBackup = false;
    auto dm = std::make_unique<Tdm>(options);
    // EXPECT_EQ does not stop the test, so the module is returned even when it did not reach
    // Ready.
    EXPECT_EQ(dm->DataModuleCreate(), Tdm::CreateResult::Ready);
    return dm;
}
