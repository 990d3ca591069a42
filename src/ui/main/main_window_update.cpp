// The update check of the main window: from the Help menu, and by itself from the eleventh
// launch on (quietly at start or with a reminder at close, about once a month).

#include "ui/main/main_window.h"

#include "app/data_module.h"
#include "app/web_addresses.h"
#include "model/clock.h"
#include "update/form_selfupdate.h"
#include "update/form_updatecheck.h"
#include "update/update_schedule.h"

void TfmMain::Checkforupdates1Click()
{
    CheckForUpdate(false, false);
}

void TfmMain::CheckForUpdate(bool silent, bool atstart)
{
    SettingsStore &storage = Storage();
    const WebAddresses web = WebAddresses::read(storage);
    // A build without an update server neither checks nor reminds.
    if (web.updateServer.isEmpty())
        return;
    const UpdateCheckPlan plan = PlanUpdateCheck(storage, silent, atstart, Today());
    bool dialogShown = false;
    switch (plan) {
    case UpdateCheckPlan::Nothing:
        return;
    case UpdateCheckPlan::CheckQuietly:
        break;
    case UpdateCheckPlan::AskFirst: {
        TUpdateSettings settings = ReadUpdateSettings(storage);
        const bool check = TfmUpdateCheck::CheckForUpdate(settings, this);
        WriteUpdateSettings(storage, settings);
        dialogShown = true;
        if (!check) {
            WriteLastUpdateDay(storage, Today());
            return;
        }
        break;
    }
    }

    const TUpdateOutcome outcome = TfmSelfUpdate::DoUpdate(web, m_dm.messenger(), this);
    WriteLastUpdateDay(storage, Today());
    int message = 0;
    switch (outcome) {
    case TUpdateOutcome::UpToDate:
        message = 31006;
        break;
    case TUpdateOutcome::NotAvailable:
        message = 31007;
        break;
    case TUpdateOutcome::Started:
        // The new program takes over: end this one as a close would, without asking again.
        m_updateStarted = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    case TUpdateOutcome::Later:
    case TUpdateOutcome::Failed:
        return;
    }
    // A quiet check at start reports only a newer version.
    if ((!silent || dialogShown) && m_dm.messenger())
        m_dm.messenger()->ShowMessage(TranslatedText(QStringLiteral("TfmSelfUpdate"), message), MessageIcon::Information);
}
