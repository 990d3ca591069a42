/*
 * Redirects a test's home and XDG folders into a temporary folder and puts the old variables back
 * afterwards, and runs command-line programs inside such a home. The TestHome constructor records
 * the four variables before overwriting them, and the destructor restores them from that record.
 * ProgramEnvironment builds a child process's variables from the same home. RunProgram uses that
 * environment, feeds stdin and turns a failure to start, a timeout or a crash into the reserved
 * exit codes of ProcessResult.
 */
#include "support/test_home.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The variables the constructor saves, overwrites and the destructor restores; an entry here
// without a matching qputenv would be saved but left unchanged.
const char *const kRedirected[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};

} // namespace

TestHome::TestHome()
{
    for (const char *name : kRedirected)
        m_saved.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    QDir().mkpath(configDir());
    QDir().mkpath(dataDir());
    QDir().mkpath(cacheDir());
    QDir().mkpath(documentsDir());
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", configDir().toUtf8());
    qputenv("XDG_DATA_HOME", dataDir().toUtf8());
    qputenv("XDG_CACHE_HOME", cacheDir().toUtf8());
    // With Qt's test mode off, QStandardPaths resolves its folders from the XDG variables just
    // redirected, so this process and the programs it starts agree on where settings and data
    // live.
    QStandardPaths::setTestModeEnabled(false);
}

TestHome::~TestHome()
{
    for (const auto &[name, value] : m_saved) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

QProcessEnvironment ProgramEnvironment(const TestHome &home)
{
    // Starts from this process's variables and then sets the home ones explicitly, so the child
    // gets this home even where the process environment differs; offscreen lets a program with
    // windows run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.configDir());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.dataDir());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.cacheDir());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

ProcessResult RunProgram(const QString &program, const QStringList &args, const TestHome &home,
                         const QByteArray &stdinText)
{
    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment(home));
    p.start(program, args);
    ProcessResult result;
    // On a failed start exitCode keeps its default, kDidNotStart.
    if (!p.waitForStarted()) {
        result.err = QStringLiteral("%1 did not start: %2").arg(program, p.errorString());
        return result;
    }
    if (!stdinText.isEmpty())
        p.write(stdinText);
    // Closing stdin even when nothing was written, so a program that reads input sees its end
    // instead of waiting.
    p.closeWriteChannel();
    const bool ended = p.waitForFinished(60000);
    if (!ended) {
        // After a timeout the program is killed and then waited for without a limit, so that its
        // output can still be read below.
        p.kill();
        p.waitForFinished(-1);
    }
    result.out = QString::fromUtf8(p.readAllStandardOutput());
    result.err = QString::fromUtf8(p.readAllStandardError());
    if (!ended) {
        result.exitCode = ProcessResult::kTimedOut;
        result.err += QStringLiteral("\n%1 did not end within a minute and was killed").arg(program);
    } else {
        // A crash maps to kCrashed whatever code the process left.
        result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : ProcessResult::kCrashed;
    }
    return result;
}
