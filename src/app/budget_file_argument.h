#pragma once

#include "model/business_model.h"

#include <QStringList>

#include <optional>

class TBudgetFileRegistry;

// A budget file named on the desktop program's command line, as the file manager passes it when
// the user opens a "*.tlwf" file: one argument that is not the self-update pair. Answers the
// absolute path, or nothing for any other command line.
std::optional<QString> BudgetFileArgument(const QStringList &arguments);

// The registry's entry for `fileName`; a file not yet known is appended under its base name (or a
// new "My Finances" alias when that name is taken) and the registry saved.
TBudgetFile RegisterBudgetFile(TBudgetFileRegistry &registry, const QString &fileName);
