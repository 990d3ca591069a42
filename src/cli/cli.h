#pragma once

#include "app/data_module.h"

#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// A wrong call of a command: printed on stderr, exit code 2.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A failed command with a clear message: printed on stderr, exit code 1.
class CommandError : public std::runtime_error
{
public:
    explicit CommandError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct GlobalOptions {
    QString budget;           // --budget PATH
    bool passwordStdin = false;
    bool json = false;
    QString today;            // --today YYYY-MM-DD
    QString language;         // --language CODE
};

// The arguments of one command, taken option by option; finish() rejects what is left over.
class CommandArgs
{
public:
    explicit CommandArgs(QStringList args) : m_args(std::move(args)) {}
    std::optional<QString> option(const QString &name);
    QString requiredOption(const QString &name);
    bool flag(const QString &name);
    QString positional(const QString &what);           // required
    std::optional<QString> optionalPositional();
    void finish() const;

private:
    QStringList m_args;
};

class CliContext
{
public:
    CliContext(GlobalOptions options, QTextStream &out, QTextStream &err);
    ~CliContext();

    const GlobalOptions &options() const { return m_options; }
    bool json() const { return m_options.json; }
    QTextStream &out() { return m_out; }
    QTextStream &err() { return m_err; }

    // The data module with the budget file open (the --budget file, or the default budget file
    // as the desktop program would choose it). Opened on first use.
    Tdm &dm();
    // The password line from standard input, read once (for --password-stdin).
    std::optional<QString> passwordFromStdin();
    // A line from standard input (for commands that read a new password).
    std::optional<QString> readStdinLine();

    void printJson(const QJsonObject &object);
    // Writes UTF-8 bytes to standard output as they are, after what was printed before.
    void writeRaw(const QByteArray &bytes);
    // The last message the core showed (the command line prints only warnings and errors).
    QString lastMessage() const;

private:
    GlobalOptions m_options;
    QTextStream &m_out;
    QTextStream &m_err;
    std::unique_ptr<IMessenger> m_messenger;
    std::unique_ptr<IPasswordPrompt> m_passwordPrompt;
    std::unique_ptr<Tdm> m_dm;
    std::optional<QString> m_password;
    bool m_passwordRead = false;
};

struct CommandInfo {
    QString name;     // one or more words: "category add"
    QString usage;    // arguments after the name
    QString summary;
    std::function<int(CliContext &, CommandArgs &)> run;
};

// Each commands_*.cpp registers its commands with a static CommandRegistrar.
class CommandRegistrar
{
public:
    explicit CommandRegistrar(std::initializer_list<CommandInfo> commands);
};

const std::vector<CommandInfo> &RegisteredCommands();

// Switches the interface language for this run (--language); throws UsageError when there is no
// such language.
void ApplyLanguageOption(const QString &code);

// Parses "YYYY-MM-DD" or throws UsageError naming the option.
QDate ParseDateArgument(const QString &text, const QString &what);
