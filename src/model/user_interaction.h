#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

// Shows how far a long piece of work has come that the user has to wait for (the first opening
// of a large budget file, which sums its transactions by month). Start comes once with the text
// to show and the amount of work, then Advance any number of times with the part done so far
// (never less than before, at most `total`), then Finish. The work cannot be cancelled.
class IProgressReport
{
public:
    virtual ~IProgressReport() = default;
    virtual void Start(const QString &text, int total) = 0;
    virtual void Advance(int done) = 0;
    virtual void Finish() = 0;
};

// The budget file dialog: edits an entry's file name and alias and answers what to do with the
// file; for a restore also the backup to restore from. dialogType 2 is a new entry, 3 an edit.
enum class BudgetFileAction { Cancelled, Create, UseExisting, RestoreFromBackup };
// Why the dialog's answer cannot be taken; the dialog says so and stays open.
enum class BudgetFileRefusal {
    None,
    EmptyAliasOrFileName,
    AliasUsed,    // by another entry of the registry
    FileNameUsed, // by another entry of the registry
    FileExists,   // a new file would replace an existing one
    FolderMissing,
    FileMissing,  // "use existing" on a file that is not there
    BackupMissing,
};
// The data module's judgement of an answer (trimmed alias and file name).
using BudgetFileCheck = std::function<BudgetFileRefusal(BudgetFileAction action, const QString &fileName,
                                                        const QString &alias, const QString &backupFile)>;
class IBudgetFileDialog
{
public:
    virtual ~IBudgetFileDialog() = default;
    // Shows the entry's file name and alias; on Proceed with an answer `check` accepts, puts the
    // trimmed answers back and answers the action. Any other close answers Cancelled and changes
    // nothing.
    virtual BudgetFileAction GetBudgetFile(int dialogType, QString &fileName, QString &alias, QString &backupFile,
                                           const BudgetFileCheck &check) = 0;
};
