/*
 * Keeps the update-check choices and the day of the last check in the settings. From these and
 * today's date it decides whether a check is due, and in which form. PlanUpdateCheck reads the day
 * that WriteLastUpdateDay stores as a day number. WriteUpdateSettings groups its two writes in one
 * batch.
 */
#include "update/update_schedule.h"

#include "store/settings_store.h"

namespace {
const QString kLastUpdate = QStringLiteral("lastupdate");
const QString kDoChecks = QStringLiteral("checkupdates");
const QString kDoQuietly = QStringLiteral("checkupdatesquietly");
} // namespace

TUpdateSettings ReadUpdateSettings(const SettingsStore &storage)
{
    // With nothing stored, reminding is on and quiet checking is off.
    return {storage.readBoolean(kDoChecks, true), storage.readBoolean(kDoQuietly, false)};
}

void WriteUpdateSettings(SettingsStore &storage, const TUpdateSettings &settings)
{
    SettingsStore::Batch batch(storage);
    storage.writeBoolean(kDoChecks, settings.DoChecks);
    storage.writeBoolean(kDoQuietly, settings.DoQuietly);
}

int UpdateDayNumber(const QDate &date)
{
    // Day 0 is 30 December 1899, so 1 January 1900 is day 2, and earlier dates give negative
    // numbers.
    return static_cast<int>(QDate(1899, 12, 30).daysTo(date));
}

void WriteLastUpdateDay(SettingsStore &storage, const QDate &today)
{
    storage.writeString(kLastUpdate, QString::number(UpdateDayNumber(today)));
    storage.flush();
}

UpdateCheckPlan PlanUpdateCheck(const SettingsStore &storage, bool silent, bool atstart, const QDate &today)
{
    if (!silent)
        return UpdateCheckPlan::AskFirst;
    const int todayNumber = UpdateDayNumber(today);
    bool isNumber = false;
    int last = storage.readString(kLastUpdate).trimmed().toInt(&isNumber);
    // A missing or unreadable day becomes 31 days back, which always passes the 30-day test below.
    if (!isNumber)
        last = todayNumber - 31;
    // With today as day 40 and the last check on day 10, the difference is 30, which is not yet
    // due; on day 41 it is.
    if (todayNumber - last <= 30)
        return UpdateCheckPlan::Nothing;
    const TUpdateSettings settings = ReadUpdateSettings(storage);
    // At start only the quiet choice leads to a check. A reminder is left for the program's close.
    if (atstart)
        return settings.DoQuietly ? UpdateCheckPlan::CheckQuietly : UpdateCheckPlan::Nothing;
    // At close: quiet checking already ran at start; without "Remind" the user asked not to be asked.
    if (settings.DoQuietly || !settings.DoChecks)
        return UpdateCheckPlan::Nothing;
    return UpdateCheckPlan::AskFirst;
}
