#pragma once

#include "model/user_interaction.h"
#include "store/database.h"

#include <QString>

#include <memory>

class TSchema;

// What a look at a file's first bytes tells before the engine is let near it.
enum class BudgetFileKind {
    Missing,
    PlainDatabase,    // an SQLite file without a password
    MaybeEncrypted,   // no readable header, page-aligned, not text: a protected budget file or noise
    NotADatabase,     // empty, text, another program's database, cut short
    JetDatabase,      // a budget file of the older format (a Jet database), which is not read here
};
BudgetFileKind ProbeBudgetFile(const QString &fileName);

// The connection to the open budget file and its password, which lives only here, in memory.
class BudgetConnection
{
public:
    enum class OpenStatus {
        Opened,
        FileMissing,      // nothing to open; the connection stays closed
        PasswordNotGiven, // the file is protected and the prompt was cancelled (or absent)
        NotABudgetFile,   // the file was not opened and nothing was written to it
        Failed,           // any other engine error; errorText() has its message
    };

    // Opens the file with the current password. While the engine refuses the key, asks `prompt`
    // for another and tries again; a cancelled prompt ends the loop without a message.
    OpenStatus Open(const QString &fileName, IPasswordPrompt *prompt);
    void Close();

    bool IsOpen() const { return m_db != nullptr; }
    Database *db() const { return m_db.get(); }
    QString fileName() const { return m_db ? m_db->fileName() : QString(); }
    QString errorText() const { return m_errorText; }

    const QString &password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    void clearPassword() { m_password.clear(); }

    // The engine's key for a password: its UTF-8 bytes; empty for none.
    static QByteArray KeyFor(const QString &password) { return password.toUtf8(); }

private:
    std::unique_ptr<Database> m_db;
    QString m_password;
    QString m_errorText;
};

// Creates an empty budget file that the schema check can fill. Fails (with the engine's or the
// file system's message in `error`) when the file exists already or cannot be written.
bool CreateEmptyDatabaseFile(const QString &fileName, QString *error);

// Creates a budget file with every table of `schema` (null: the application schema). When any
// table cannot be made the file is removed again and the answer is false, with the reason in
// `error`.
bool CreateBudgetFileWithSchema(const QString &fileName, QString *error, const TSchema *schema = nullptr);

// The message for a file that is not a budget file, naming it.
QString NotABudgetFileMessage(const QString &fileName);
// The message for a budget file of the older Jet format, naming the file and the format.
QString JetDatabaseMessage(const QString &fileName);
