// tallowen-cli: the core of the program from a terminal.
//   tallowen-cli [--budget PATH] [--password-stdin] [--today YYYY-MM-DD] [--language CODE]
//                [--json] COMMAND ...
// Results on stdout, errors as one line on stderr; exit 0 success, 1 failure, 2 usage error.

#include "store/app_paths.h"
#include "cli/cli.h"
#include "model/clock.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

#include <cstdio>

namespace {

void printHelp(QTextStream &out)
{
    out << "Usage: tallowen-cli [--budget PATH] [--password-stdin] [--today YYYY-MM-DD]\n"
           "                    [--language CODE] [--json] COMMAND ...\n\n"
           "Without --budget the default budget file is used, as the desktop program would.\n"
           "Options:\n"
           "  --budget PATH       work on this budget file\n"
           "  --password-stdin    read the budget file's password from the first line of stdin\n"
           "  --today DATE        take DATE as today\n"
           "  --language CODE     run the command in this language\n"
           "  --json              machine-readable output where the command offers it\n"
           "  --help, --version\n\nCommands:\n";
    for (const CommandInfo &c : RegisteredCommands()) {
        // Each command takes two lines: its name and usage, then its summary indented below.
        QString line = u"  " + c.name;
        if (!c.usage.isEmpty())
            line += u' ' + c.usage;
        out << line << '\n';
        out << "      " << c.summary << '\n';
    }
}

// Takes the global options from anywhere on the line; the rest is the command and its arguments.
QStringList takeGlobalOptions(QStringList args, GlobalOptions &g)
{
    // Removes both the option and its value, so index i then points at the next unread argument.
    // An option that is last on the line throws a UsageError, which main turns into exit 2.
    const auto takeValue = [&](qsizetype i) {
        if (i + 1 >= args.size())
            throw UsageError(args.at(i) + QStringLiteral(" needs a value"));
        const QString v = args.at(i + 1);
        args.remove(i, 2);
        return v;
    };
    // i moves forward only when nothing was removed. For example, ["add", "--json", "x"] loses
    // "--json" and i stays at 1 on "x". The loop stops at "--", which stays in the list together
    // with everything after it.
    for (qsizetype i = 0; i < args.size();) {
        const QString a = args.at(i);
        if (a == u"--budget")
            g.budget = takeValue(i);
        else if (a == u"--today")
            g.today = takeValue(i);
        else if (a == u"--language")
            g.language = takeValue(i);
        else if (a == u"--password-stdin") {
            g.passwordStdin = true;
            args.remove(i);
        } else if (a == u"--json") {
            g.json = true;
            args.remove(i);
        } else if (a == u"--") {
            break;
        } else
            ++i;
    }
    return args;
}

// Picks the registered name with the most words that matches the start of the arguments, then
// removes those words. With names "a" and "a b" and arguments ["a", "b", "x"], "a b" wins and
// ["x"] is left. On equal length, the first one registered is kept.
const CommandInfo *findCommand(QStringList &args)
{
    const CommandInfo *best = nullptr;
    qsizetype bestWords = 0;
    for (const CommandInfo &c : RegisteredCommands()) {
        const QStringList words = c.name.split(u' ');
        if (words.size() > args.size() || words.size() <= bestWords)
            continue;
        if (args.mid(0, words.size()) == words) {
            best = &c;
            bestWords = words.size();
        }
    }
    if (best)
        args.remove(0, bestWords);
    return best;
}

// Painting a report needs fonts, which only a GUI application offers; it never shows a window.
bool paintsReport(int argc, char *argv[])
{
    // Scans the raw arguments before any parsing, so "report" given as an option value also
    // selects the GUI application.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "report") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> application;
    if (paintsReport(argc, argv)) {
        // Uses the offscreen platform only when the user has not chosen one, so no display is
        // needed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(ApplicationName());
    QCoreApplication::setApplicationVersion(ApplicationVersion());
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    try {
        // --version and --help are found anywhere on the line, even after a command or as an
        // option's value, before the global options are taken out.
        if (args.contains(QStringLiteral("--version"))) {
            out << ApplicationName() << "-cli " << ApplicationVersion() << '\n';
            return 0;
        }
        if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.first() == u"help") {
            printHelp(out);
            // No arguments at all shows the help as a usage error (exit 2), while asking for help
            // exits 0.
            return args.isEmpty() ? 2 : 0;
        }
        GlobalOptions global;
        args = takeGlobalOptions(args, global);
        if (!global.today.isEmpty())
            SetTodayOverride(ParseDateArgument(global.today, QStringLiteral("--today")));
        const CommandInfo *command = findCommand(args);
        if (!command)
            throw UsageError(QStringLiteral("unknown command: ") + args.value(0)
                             + QStringLiteral(" (see tallowen-cli --help)"));
        if (!global.language.isEmpty())
            ApplyLanguageOption(global.language);
        CliContext context(global, out, err);
        CommandArgs commandArgs(args);
        const int rc = command->run(context, commandArgs);
        // stdout is flushed before returning, so all of the command's output is written out.
        out.flush();
        return rc;
    } catch (const UsageError &e) {
        // stdout is flushed before the error line is written, so output the command already
        // produced appears before the error.
        out.flush();
        err << "tallowen-cli: " << e.what() << '\n';
        return 2;
    } catch (const std::exception &e) {
        out.flush();
        err << "tallowen-cli: " << e.what() << '\n';
        return 1;
    }
}
