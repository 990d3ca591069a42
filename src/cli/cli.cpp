/*
 * Holds the command line's shared machinery: a process-wide list that each command file fills
 * through a static registrar, the parsing of one command's arguments, and the per-run context.
 * Every option, flag or word a command takes is removed from its argument list, so finish() can
 * reject whatever is left. The context opens the budget file through Tdm on first use and turns
 * each failed open into a CommandError. It gives Tdm a messenger that answers every question with
 * its default and a password prompt fed once from standard input.
 */
#include "cli/cli.h"

#include <QDir>
#include <QJsonDocument>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// A function-local static is built on its first call, so registrars running in other files' static
// initializers find the list ready, whatever order those files are initialized in.
std::vector<CommandInfo> &registry()
{
    static std::vector<CommandInfo> commands;
    return commands;
}

// Questions from the core get their default answer; messages go to stderr.
class CliMessenger : public IMessenger
{
public:
    explicit CliMessenger(QTextStream &err) : m_err(err) {}
    MessageAnswer ShowMessage(const QString &text, MessageIcon icon, MessageButtons buttons,
                              MessageAnswer defaultButton) override
    {
        // Only errors and warnings reach stderr; every message is kept in lastMessage.
        if (icon == MessageIcon::Error || icon == MessageIcon::Warning)
            m_err << text << Qt::endl;
        lastMessage = text;
        // A default of No answers No; any other default answers Yes.
        if (buttons == MessageButtons::YesNo)
            return defaultButton == MessageAnswer::No ? MessageAnswer::No : MessageAnswer::Yes;
        return MessageAnswer::Ok;
    }

    QString lastMessage;

private:
    QTextStream &m_err;
};

// The password from --password-stdin, offered once: a script cannot answer a second time.
class CliPasswordPrompt : public IPasswordPrompt
{
public:
    explicit CliPasswordPrompt(std::optional<QString> password) : m_password(std::move(password)) {}
    bool GetPassword(const QString &fileName, QString &password) override
    {
        Q_UNUSED(fileName);
        // After the one offer the password is reset, so a second request gets false.
        if (!m_password)
            return false;
        password = *m_password;
        m_password.reset();
        return true;
    }

private:
    std::optional<QString> m_password;
};

} // namespace

CommandRegistrar::CommandRegistrar(std::initializer_list<CommandInfo> commands)
{
    for (const CommandInfo &c : commands)
        registry().push_back(c);
}

const std::vector<CommandInfo> &RegisteredCommands()
{
    return registry();
}

std::optional<QString> CommandArgs::option(const QString &name)
{
    for (qsizetype i = 0; i < m_args.size(); ++i) {
        const QString &a = m_args.at(i);
        // The "--name VALUE" form takes both words out: ["--budget", "b.db", "x"] gives "b.db" and
        // leaves ["x"]. Only the first occurrence is taken, so a repeated option stays behind for
        // finish() to reject.
        if (a == name) {
            if (i + 1 >= m_args.size())
                throw UsageError(name + QStringLiteral(" needs a value"));
            const QString value = m_args.at(i + 1);
            m_args.remove(i, 2);
            return value;
        }
        // The "--name=VALUE" form: "--budget=b.db" gives "b.db", and "--budget=" gives an empty
        // value.
        if (a.startsWith(name + u'=')) {
            const QString value = a.mid(name.size() + 1);
            m_args.remove(i);
            return value;
        }
    }
    return std::nullopt;
}

QString CommandArgs::requiredOption(const QString &name)
{
    if (auto v = option(name))
        return *v;
    throw UsageError(name + QStringLiteral(" is required"));
}

bool CommandArgs::flag(const QString &name)
{
    // Every copy is removed, so a flag given twice is not left over.
    return m_args.removeAll(name) > 0;
}

std::optional<QString> CommandArgs::optionalPositional()
{
    // Words starting with "--" are skipped, not taken. Options must therefore be read before
    // positionals, or an option's value could be taken as a positional word.
    for (qsizetype i = 0; i < m_args.size(); ++i) {
        const QString &a = m_args.at(i);
        // After "--" the next word is positional even if it starts with "--"; a trailing "--"
        // returns nothing and stays in the list.
        if (a == u"--") {
            if (i + 1 < m_args.size()) {
                const QString value = m_args.at(i + 1);
                m_args.remove(i, 2);
                return value;
            }
            return std::nullopt;
        }
        if (a.startsWith(QStringLiteral("--")))
            continue;
        const QString value = a;
        m_args.remove(i);
        return value;
    }
    return std::nullopt;
}

QString CommandArgs::positional(const QString &what)
{
    if (auto v = optionalPositional())
        return *v;
    throw UsageError(QStringLiteral("missing ") + what);
}

void CommandArgs::finish() const
{
    if (!m_args.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument: ") + m_args.first());
}

CliContext::CliContext(GlobalOptions options, QTextStream &out, QTextStream &err)
    : m_options(std::move(options))
    , m_out(out)
    , m_err(err)
    , m_messenger(std::make_unique<CliMessenger>(err))
{
}

CliContext::~CliContext() = default;

QString CliContext::lastMessage() const
{
    // The cast holds because the constructor always makes a CliMessenger.
    return static_cast<const CliMessenger *>(m_messenger.get())->lastMessage;
}

Tdm &CliContext::dm()
{
    if (m_dm)
        return *m_dm;
    // Read the password line at once, so that a command's own input starts on the next line
    // whether or not the file turns out to be protected.
    m_passwordPrompt = std::make_unique<CliPasswordPrompt>(passwordFromStdin());
    Tdm::Options options;
    options.messenger = m_messenger.get();
    options.passwordPrompt = m_passwordPrompt.get();
    options.countLaunch = false;
    options.automaticBackup = false;
    options.budgetFileOverride = m_options.budget;
    options.languageOverride = m_options.language.trimmed().toLower();
    auto dm = std::make_unique<Tdm>(options);
    // On any failure m_dm stays empty, so a later call tries again. The password line is not read
    // a second time, because passwordFromStdin keeps it.
    if (dm->DataModuleCreate() != Tdm::CreateResult::Ready || !dm->Connected()) {
        const QString file = QDir::toNativeSeparators(dm->GetDBFileName());
        switch (dm->LastOpenStatus()) {
        case BudgetConnection::OpenStatus::FileMissing:
            throw CommandError(QStringLiteral("budget file not found: ") + file);
        case BudgetConnection::OpenStatus::PasswordNotGiven:
            // With --password-stdin a password was offered and refused, so it was wrong; without
            // it, none was given.
            throw CommandError(QStringLiteral("the budget file %1 is protected: ").arg(file)
                               + (m_options.passwordStdin ? QStringLiteral("the password is wrong")
                                                          : QStringLiteral("give its password with --password-stdin")));
        case BudgetConnection::OpenStatus::NotABudgetFile:
        case BudgetConnection::OpenStatus::Failed:
            throw CommandError(dm->LastOpenError());
        case BudgetConnection::OpenStatus::Opened:
            break;
        }
        // Reached for a status outside the cases above, or for Opened when the module still did
        // not become ready.
        throw CommandError(QStringLiteral("the budget file could not be opened: ") + file);
    }
    m_dm = std::move(dm);
    return *m_dm;
}

std::optional<QString> CliContext::readStdinLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    // A trailing carriage return from Windows-style line endings is dropped.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

std::optional<QString> CliContext::passwordFromStdin()
{
    if (!m_options.passwordStdin)
        return std::nullopt;
    // Later calls return the first result, including no line at end of input.
    if (!m_passwordRead) {
        m_password = readStdinLine();
        m_passwordRead = true;
    }
    return m_password;
}

void CliContext::printJson(const QJsonObject &object)
{
    m_out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
}

void CliContext::writeRaw(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // Flushing first keeps text printed earlier ahead of the raw bytes, which go straight to the
    // device. A stream without a device gets the bytes decoded as text instead.
    m_out.flush();
    if (QIODevice *device = m_out.device())
        device->write(bytes);
    else
        m_out << QString::fromUtf8(bytes);
}

QDate ParseDateArgument(const QString &text, const QString &what)
{
    const QDate d = QDate::fromString(text, Qt::ISODate);
    // The length check lets only the ten-character YYYY-MM-DD form through, whatever else
    // fromString accepts.
    if (!d.isValid() || text.size() != 10)
        throw UsageError(what + QStringLiteral(" must be a date YYYY-MM-DD: ") + text);
    return d;
}
