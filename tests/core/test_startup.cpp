/*
 * Starts the program the way a user would, inside a throwaway home set up by TestHome. One test
 * runs the data module's create and destroy three times and reads the launch counter back from the
 * settings file. Another runs the command-line program for version, help and an unknown command.
 * The last starts a desktop instance and waits until it listens and has finished its settings
 * writes. It then checks that a second start exits cleanly without touching the settings.
 */
#include "app/data_module.h"
#include "store/app_paths.h"
#include "support/test_home.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

TEST(Startup, LaunchCounterCountsEachRun)
{
    TestHome home;
    for (int run = 1; run <= 3; ++run) {
        // A fresh Tdm is built on each run, so the counter must come from the settings file, not
        // from memory: run n must read n.
        Tdm dm({});
        ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
        EXPECT_EQ(dm.LaunchCounter, run);
        dm.DataModuleDestroy();
        // Reading the file right after DataModuleDestroy shows the count has been saved by then.
        EXPECT_EQ(SettingsStore(home.settingsFile()).readInteger(QStringLiteral("launches")), run);
    }
}

TEST(Startup, CommandLineVersionHelpAndUsageErrors)
{
    TestHome home;
    const ProcessResult version = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("--version")}, home);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.contains(QStringLiteral("1.9.3.0")));
    const ProcessResult help = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("--help")}, home);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--budget")));
    const ProcessResult unknown = RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("no-such-command")}, home);
    EXPECT_EQ(unknown.exitCode, 2);
    // An unknown command exits with code 2 and prints exactly one line of error.
    EXPECT_EQ(unknown.err.count(u'\n'), 1);
    EXPECT_FALSE(QFile::exists(home.settingsFile())); // nothing ran, nothing written
}

TEST(Startup, SecondDesktopStartHandsOverAndEnds)
{
    TestHome home;
    QProcess first;
    first.setProcessEnvironment(ProgramEnvironment(home));
    first.start(QStringLiteral(TALLOWEN_DESKTOP_PATH), {});
    ASSERT_TRUE(first.waitForStarted());
    // Wait until the first instance listens for later starts.
    bool listening = false;
    // Polls up to 200 times, each a 100 ms connect attempt plus a 50 ms pause, giving the first
    // instance about 30 seconds to start listening.
    for (int i = 0; i < 200 && !listening; ++i) {
        QLocalSocket probe;
        probe.connectToServer(InstanceServerName());
        listening = probe.waitForConnected(100);
        if (!listening)
            QThread::msleep(50);
    }
    ASSERT_TRUE(listening);
    // The first instance goes on starting after it listens: wait until it has registered its
    // budget file, the last settings write of the start.
    const auto settings = [&] { QFile f(home.settingsFile()); f.open(QIODevice::ReadOnly); return f.readAll(); };
    // Up to 200 polls of 50 ms, about ten seconds, for the DB= line to appear.
    for (int i = 0; i < 200 && !settings().contains("\nDB="); ++i)
        QThread::msleep(50);
    const QByteArray before = settings();
    ASSERT_TRUE(before.contains("\nDB="));

    // The second start uses the same home, so it finds the server the first instance opened.
    const ProcessResult second = RunProgram(QStringLiteral(TALLOWEN_DESKTOP_PATH), {}, home);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    QFile f(home.settingsFile());
    f.open(QIODevice::ReadOnly);
    // Compared byte for byte against the copy taken before the second start.
    EXPECT_EQ(f.readAll(), before); // the second start wrote nothing

    // terminate asks the first instance to close, and the wait for it is capped at five seconds.
    first.terminate();
    first.waitForFinished(5000);
}
