#pragma once

#include "app/data_module.h"

#include <QString>

#include <memory>

// A fresh budget file with every table of the application schema. Fails the calling test when
// the file cannot be made.
void CreateTestBudgetFile(const QString &fileName);

// A data module opened on `fileName` the way the command line opens one: no launch counted, no
// automatic backup. Create a TestHome first, so that the settings land in a temporary folder.
// With `prompt`, a protected file asks it for the password; `progress` hears of long preparations.
std::unique_ptr<Tdm> OpenTestDataModule(const QString &fileName, IPasswordPrompt *prompt = nullptr,
                                        IMessenger *messenger = nullptr, IProgressReport *progress = nullptr);
