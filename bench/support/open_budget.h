#pragma once

#include "app/data_module.h"

#include <QTemporaryDir>

#include <memory>

// A generated budget file in a scratch home (see UseScratchHome) with a data
// module that has it open, as every benchmark on a large file starts.
struct OpenGeneratedBudget {
    QTemporaryDir dir;
    QString fileName;
    std::unique_ptr<Tdm> dm;
};

// Points HOME and the XDG settings, data and cache folders into `home`, so that data modules read
// and write their settings (and the trash) there and never in the user's.
void UseScratchHome(const QTemporaryDir &home);

// The data module's options for a start on `fileName` as the command line makes it: no launch
// counted, no backup at the end.
Tdm::Options CommandLineStartOptions(const QString &fileName);

// Generates `transactions` transactions (printing how long it took and the file's size) and opens
// the file; throws when it does not open.
std::unique_ptr<OpenGeneratedBudget> OpenGeneratedBudgetFile(int transactions);
