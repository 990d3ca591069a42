/*
 * Builds the catalogue of windows for the language file. Each entry pairs a section name with the
 * text ids that window reads there, and the ids come from each window's own static list. Adding a
 * window means adding its include and one entry here.
 */
#include "ui/window_text_ids.h"

#include "i18n/form_selftranslate.h"
#include "ui/dialogs/form_about.h"
#include "ui/dialogs/form_approve_transactions.h"
#include "ui/dialogs/form_backup_setup.h"
#include "ui/dialogs/form_budget_file_manager.h"
#include "ui/dialogs/form_bulk_delete.h"
#include "ui/dialogs/form_category.h"
#include "ui/dialogs/form_csv_config.h"
#include "ui/dialogs/form_delete_category.h"
#include "ui/dialogs/form_help.h"
#include "ui/dialogs/form_import_loading.h"
#include "ui/dialogs/form_import_transactions.h"
#include "ui/dialogs/form_restore_backup.h"
#include "ui/dialogs/form_view_transactions.h"
#include "ui/dialogs/form_welcome.h"
#include "ui/dialogs/schedule.h"
#include "ui/main/main_window.h"
#include "update/form_selfupdate.h"
#include "update/form_updatecheck.h"

QList<TranslatedTextIds> WindowTranslatedTextIds()
{
    // TfmMain appears twice: once with its main ids and once with FileCommandTextIds. So one
    // section name sits in two entries, and anything that looks up a single entry by section name
    // alone would see only part of that window's ids.
    return {
        {QStringLiteral("TfmMain"), TfmMain::TranslatedTextIds()},
        {QStringLiteral("TfmAbout"), TfmAbout::TranslatedTextIds()},
        {QStringLiteral("TfmHelp"), TfmHelp::TranslatedTextIds()},
        {QStringLiteral("TfmUpdateCheck"), TfmUpdateCheck::TranslatedTextIds()},
        {QStringLiteral("TfmSelfUpdate"), TfmSelfUpdate::TranslatedTextIds()},
        {QStringLiteral("TfmCSVConfig"), TfmCSVConfig::TranslatedTextIds()},
        {QStringLiteral("TfmImportLoading"), TfmImportLoading::TranslatedTextIds()},
        {QStringLiteral("TfmImportTransactions"), TfmImportTransactions::TranslatedTextIds()},
        {QStringLiteral("TfmSelfTranslate"), TfmSelfTranslate::TranslatedTextIds()},
        {QStringLiteral("TfmCategory"), TfmCategory::TranslatedTextIds()},
        {QStringLiteral("TfmReplaceDeletingCategory"), TfmReplaceDeletingCategory::TranslatedTextIds()},
        {QStringLiteral("TfmSchedule"), TfmSchedule::TranslatedTextIds()},
        {QStringLiteral("TfmApproveTransactions"), TfmApproveTransactions::TranslatedTextIds()},
        // budget files, backups and bulk delete
        {QStringLiteral("TfmMain"), TfmMain::FileCommandTextIds()},
        {QStringLiteral("TfmWelcome"), TfmWelcome::TranslatedTextIds()},
        {QStringLiteral("TfmBudgetFileManager"), TfmBudgetFileManager::TranslatedTextIds()},
        {QStringLiteral("TfmBackupSetup"), TfmBackupSetup::TranslatedTextIds()},
        {QStringLiteral("TfmRestoreBackup"), TfmRestoreBackup::TranslatedTextIds()},
        {QStringLiteral("TfmBulkDelete"), TfmBulkDelete::TranslatedTextIds()},
        {QStringLiteral("TfmTransactionView"), TfmTransactionView::TranslatedTextIds()},
    };
}
