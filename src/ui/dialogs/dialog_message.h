#pragma once

#include "model/user_interaction.h"

#include <QMessageBox>

// Tells the user something from a dialog: through the program's messenger when there is one (tests
// answer there), else in a message box over the dialog.
inline void ShowDialogMessage(IMessenger *messenger, QWidget *parent, const QString &text, MessageIcon icon)
{
    if (messenger) {
        messenger->ShowMessage(text, icon);
        return;
    }
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information, QString(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}
