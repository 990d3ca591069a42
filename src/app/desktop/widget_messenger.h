#pragma once

#include "model/user_interaction.h"

// Message boxes for the desktop program: an empty title, the icon, OK or Yes/No.
class WidgetMessenger : public IMessenger
{
public:
    MessageAnswer ShowMessage(const QString &text, MessageIcon icon, MessageButtons buttons,
                              MessageAnswer defaultButton) override;

    static QString askForFolder(const QString &prompt, const QString &startFolder);
    // The top-level handler: shows the error and appends it to the log in the data folder.
    static void reportUnexpected(const QString &message);
};
