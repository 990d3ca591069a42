#include "store/app_paths.h"
#include "app/budget_file_argument.h"
#include "store/settings_store.h"
#include "store/budget_registry.h"
#include "support/test_home.h"

#include <QDate>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool waitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 300; ++i) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(BudgetFileArgument, OnlyASingleNonOptionArgumentNamesAFile)
{
    EXPECT_EQ(BudgetFileArgument({QStringLiteral("/tmp/a.tlwf")}), QStringLiteral("/tmp/a.tlwf"));
    EXPECT_EQ(BudgetFileArgument({QStringLiteral("file:///tmp/my%20budget.tlwf")}), QStringLiteral("/tmp/my budget.tlwf"));
    EXPECT_TRUE(BudgetFileArgument({QStringLiteral("rel.tlwf")})->startsWith(u'/'));
    EXPECT_FALSE(BudgetFileArgument({}));
    EXPECT_FALSE(BudgetFileArgument({QString()}));
    EXPECT_FALSE(BudgetFileArgument({QStringLiteral("--help")}));
    EXPECT_FALSE(BudgetFileArgument({QStringLiteral("setup"), QStringLiteral("/tmp/x")}));
}

TEST(BudgetFileArgument, RegistersAnUnknownFileOnceUnderItsBaseName)
{
    TestHome home;
    SettingsStore settings(home.settingsFile());
    TBudgetFileRegistry registry(settings);
    registry.GetBudgetFileList().push_back({QStringLiteral("/x/taken.tlwf"), QStringLiteral("holiday")});
    const TBudgetFile first = RegisterBudgetFile(registry, QStringLiteral("/y/holiday.tlwf"));
    EXPECT_EQ(first.Alias, QStringLiteral("My Finances")); // "holiday" is taken
    const TBudgetFile second = RegisterBudgetFile(registry, QStringLiteral("/y/house.tlwf"));
    EXPECT_EQ(second.Alias, QStringLiteral("house"));
    EXPECT_EQ(RegisterBudgetFile(registry, QStringLiteral("/y/house.tlwf")), second);
    TBudgetFileRegistry reread(settings);
    reread.LoadBudgetFiles();
    EXPECT_EQ(reread.GetBudgetFileList().size(), 3u);
}

// Opening budget files from the file manager: the first start opens and registers its file, a
// later start hands its file to the running instance, which switches to it; SIGTERM then closes
// the program as its window's close does, with exit code 0.
TEST(DesktopSession, OpensFilesFromTheFileManagerAndClosesOnTerm)
{
    TestHome home;
    const QString first = home.path() + QStringLiteral("/first.tlwf");
    const QString second = home.path() + QStringLiteral("/second budget.tlwf");
    for (const QString &file : {first, second})
        ASSERT_EQ(RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), {QStringLiteral("init"), file}, home).exitCode, 0);
    ASSERT_EQ(RunProgram(QStringLiteral(TALLOWEN_CLI_PATH),
                         {QStringLiteral("--budget"), second, QStringLiteral("add"), QStringLiteral("--type"),
                          QStringLiteral("expense"), QStringLiteral("--date"),
                          QDate::currentDate().toString(Qt::ISODate), QStringLiteral("--amount"), QStringLiteral("5")},
                         home).exitCode, 0);

    const ProcessResult missing = RunProgram(QStringLiteral(TALLOWEN_DESKTOP_PATH),
                                             {home.path() + QStringLiteral("/none.tlwf")}, home);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("no such budget file"))) << missing.err.toStdString();

    QProcess running;
    running.setProcessEnvironment(ProgramEnvironment(home));
    running.start(QStringLiteral(TALLOWEN_DESKTOP_PATH), {first});
    ASSERT_TRUE(running.waitForStarted());
    ASSERT_TRUE(waitFor([] {
        QLocalSocket probe;
        probe.connectToServer(InstanceServerName());
        return probe.waitForConnected(100);
    }));
    const QString settingsFile = home.settingsFile();
    ASSERT_TRUE(waitFor([&] { return readAll(settingsFile).contains("first.tlwf"); }));

    const ProcessResult handOver = RunProgram(QStringLiteral(TALLOWEN_DESKTOP_PATH), {second}, home);
    EXPECT_EQ(handOver.exitCode, 0) << handOver.err.toStdString();
    // The switch registers the file and loads it in one go, and the signal below is handled
    // only once the event loop runs again: seeing the registration is enough.
    ASSERT_TRUE(waitFor([&] { return readAll(settingsFile).contains("second budget.tlwf"); }));

    running.terminate(); // SIGTERM
    ASSERT_TRUE(running.waitForFinished(10000));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0);

    SettingsStore settings(settingsFile);
    EXPECT_GT(settings.readInteger(QStringLiteral("fmMain\\Width"), 0), 0); // the window's close ran
    TBudgetFileRegistry registry(settings);
    registry.LoadBudgetFiles();
    ASSERT_EQ(registry.GetBudgetFileList().size(), 2u);
    EXPECT_EQ(registry.GetBudgetFileList().at(0).Alias, QStringLiteral("first"));
    EXPECT_EQ(registry.GetBudgetFileList().at(1).Alias, QStringLiteral("second budget"));
    // The file the program ended on is the one handed over: its current transaction was stored.
    EXPECT_GT(settings.readInteger(QStringLiteral("second budget_LastTransaction"), 0), 0);
}
