#pragma once

#include <QStringList>

class SettingsStore;

// The "charges are positive" switch of card exports is remembered per header layout: the
// column names, compared as CsvColumnRecogniser::NormalisedName does, in the settings file.
bool RememberedChargesPositive(const SettingsStore &settings, const QStringList &columns);
void RememberChargesPositive(SettingsStore &settings, const QStringList &columns, bool charges);
