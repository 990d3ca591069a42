#pragma once

#include "app/data_module.h"

#include <QTemporaryDir>

#include <memory>

// A generated budget file in a scratch home (HOME and XDG_CONFIG_HOME point into it) with a data
// module that has it open, as every benchmark on a large file starts.
struct OpenGeneratedBudget {
    QTemporaryDir dir;
    QString fileName;
    std::unique_ptr<Tdm> dm;
};

// Generates `transactions` transactions (printing how long it took and the file's size) and opens
// the file; throws when it does not open.
std::unique_ptr<OpenGeneratedBudget> OpenGeneratedBudgetFile(int transactions);
