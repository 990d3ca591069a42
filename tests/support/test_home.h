#pragma once

#include "support/qt_printers.h"

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders (settings, data, cache) at a fresh temporary folder for the life
// of the object, so a test never touches the real settings, documents or trash.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path(); }
    QString configDir() const { return m_dir.path() + QStringLiteral("/.config"); }
    QString dataDir() const { return m_dir.path() + QStringLiteral("/.local/share"); }
    QString cacheDir() const { return m_dir.path() + QStringLiteral("/.cache"); }
    QString documentsDir() const { return m_dir.path() + QStringLiteral("/Documents"); }
    QString settingsFile() const { return configDir() + QStringLiteral("/marrowby.ini"); }
    QString dataFolder() const { return documentsDir() + QStringLiteral("/Tallowen/"); }
    QString trashFilesDir() const { return dataDir() + QStringLiteral("/Trash/files"); }

private:
    QTemporaryDir m_dir;
    QList<QPair<const char *, QByteArray>> m_saved; // the variables as they were, to put back
};

// The environment a program started by a test runs in: this home, and no screen.
QProcessEnvironment ProgramEnvironment(const TestHome &home);

// Runs the command-line program in `home`; stdin text is optional. A program that does not start
// or does not end within a minute (it is killed then) gets one of the exit codes below, which no
// program returns, and says so in `err`.
struct ProcessResult {
    static constexpr int kDidNotStart = -1000;
    static constexpr int kTimedOut = -1001;
    static constexpr int kCrashed = -1;
    int exitCode = kDidNotStart;
    QString out;
    QString err;
};
ProcessResult RunProgram(const QString &program, const QStringList &args, const TestHome &home,
                         const QByteArray &stdinText = {});
