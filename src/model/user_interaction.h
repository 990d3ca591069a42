#pragma once

#include <QString>
#include <QStringList>

// What the core needs to ask or tell the person using the program. The desktop program answers
// with dialogs, the command line with its options and standard streams, tests with fakes.

enum class MessageIcon { Information, Warning, Question, Error };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// The one message helper: a text with an icon, buttons and a default button, empty title.
class IMessenger
{
public:
    virtual ~IMessenger() = default;
    virtual MessageAnswer ShowMessage(const QString &text, MessageIcon icon,
                                      MessageButtons buttons = MessageButtons::Ok,
                                      MessageAnswer defaultButton = MessageAnswer::Ok) = 0;
};

// Finds another running instance of the desktop program for this user. When there is one it is
// brought to the front and handed `arguments`, and the answer is true.
class IInstanceGuard
{
public:
    virtual ~IInstanceGuard() = default;
    virtual bool ActivateRunningInstance(const QStringList &arguments) = 0;
};

// Asks for the password of a protected budget file. Answers false when the user cancels; the
// password is handed to the caller only and never kept by the prompt.
class IPasswordPrompt
{
public:
    virtual ~IPasswordPrompt() = default;
    virtual bool GetPassword(const QString &fileName, QString &password) = 0;
};

// The budget file dialog: edits an entry's file name and alias and answers what to do with the
// file; for a restore also the backup to restore from. dialogType 2 is a new entry, 3 an edit.
enum class BudgetFileAction { Cancelled, Create, UseExisting, RestoreFromBackup };
class IBudgetFileDialog
{
public:
    virtual ~IBudgetFileDialog() = default;
    virtual BudgetFileAction GetBudgetFile(int dialogType, QString &fileName, QString &alias,
                                           QString &backupFile) = 0;
};
