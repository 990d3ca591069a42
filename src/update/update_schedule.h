#pragma once

#include <QDate>

class SettingsStore;

// When the program checks for updates: on request from the Help menu, and from the eleventh
// launch on about once a month: quietly at start, or with a reminder when the program closes.

// The two choices of the update-check dialog ("checkupdates", "checkupdatesquietly").
struct TUpdateSettings {
    bool DoChecks = true;   // "Remind to check for updates"
    bool DoQuietly = false; // "Quietly check once a month"
};

TUpdateSettings ReadUpdateSettings(const SettingsStore &storage);
void WriteUpdateSettings(SettingsStore &storage, const TUpdateSettings &settings);

// "lastupdate" holds the day of the last check as whole days since 30 December 1899.
int UpdateDayNumber(const QDate &date);
void WriteLastUpdateDay(SettingsStore &storage, const QDate &today);

enum class UpdateCheckPlan {
    Nothing,      // not due, or the user chose against it
    AskFirst,     // show the update-check dialog, check when the user says so
    CheckQuietly, // check without asking; only a newer version is shown
};

// `silent`: the program asks by itself (at start or close) rather than the user from the menu;
// `atstart`: at start rather than at close. A silent check is due when the last one was more
// than 30 days ago (a missing or unreadable day counts as 31 days ago).
UpdateCheckPlan PlanUpdateCheck(const SettingsStore &storage, bool silent, bool atstart, const QDate &today);
