/*
 * Helpers the desktop entry point wires to shutdown requests and to hand-overs from another copy;
 * the switch disables the views before changing the database and reloads them only after InitData.
 */
#include "app/desktop/desktop_session.h"

#include "app/budget_file_argument.h"
#include "app/data_module.h"
#include "ui/main/main_window.h"

#include <QCoreApplication>

void CloseForShutdown(TfmMain &window)
{
    window.close();
    QCoreApplication::exit(0);
}

void SwitchToBudgetFile(Tdm &dm, TfmMain &window, const QString &fileName)
{
    if (dm.CurrentBudgetFile && dm.CurrentBudgetFile->FileName == fileName && dm.Connected())
        return;
    const TBudgetFile entry = RegisterBudgetFile(dm.BudgetFiles(), fileName);
    window.DisableAllViews();
    dm.ChangeDatabaseTo(entry);
    dm.InitData();
    window.ReloadAfterFileChange();
}
