#pragma once

#include "support/qt_printers.h"

#include <QString>
#include <QTemporaryDir>

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder for the life of the object, so a
// test never touches the real settings or documents.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path(); }
    QString configDir() const { return m_dir.path() + QStringLiteral("/.config"); }
    QString documentsDir() const { return m_dir.path() + QStringLiteral("/Documents"); }
    QString settingsFile() const { return configDir() + QStringLiteral("/marrowby.ini"); }
    QString dataFolder() const { return documentsDir() + QStringLiteral("/Tallowen/"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};

// Runs the command-line program in `home`; stdin text is optional.
struct ProcessResult {
    int exitCode = -1;
    QString out;
    QString err;
};
ProcessResult RunProgram(const QString &program, const QStringList &args, const TestHome &home,
                         const QByteArray &stdinText = {});
