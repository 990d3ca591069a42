#pragma once

#include <QStringList>

#include <optional>

class SettingsStore;

// The "charges are positive" switch of card exports is remembered per header layout: the
// column names, compared as CsvColumnRecogniser::NormalisedName does, in the settings file.
// Nothing is remembered for a layout whose switch the user left as it was proposed.
std::optional<bool> RememberedChargesPositive(const SettingsStore &settings, const QStringList &columns);
// Keeps the user's choice where it differs from what the recogniser `proposed`; forgets it
// where it agrees.
void RememberChargesPositive(SettingsStore &settings, const QStringList &columns, bool charges, bool proposed);
