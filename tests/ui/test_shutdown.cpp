#include "app/data_module.h"
#include "app/desktop/desktop_session.h"
#include "app/desktop/shutdown_signals.h"
#include "store/settings_store.h"
#include "support/test_home.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

// SIGTERM, and the same for SIGINT and SIGHUP: the window closes as the user's close does, the
// event loop ends with 0, and the data module's end then makes the automatic backup of the change.
TEST(Shutdown, TerminationSignalClosesTheWindowAndTheEndBacksUp)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        TestHome home;
        Tdm dm(Tdm::Options{});
        ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
        TfmMain window(dm);
        ShutdownSignals signals;
        QObject::connect(&signals, &ShutdownSignals::shutdownRequested, &window,
                         [&window] { CloseForShutdown(window); });
        window.show();

        TTransaction t;
        dm.AssignTransaction(t, QDate(2024, 3, 5), ttExpense, 0, Money::fromUnits(1250), QStringLiteral("bread"));
        ASSERT_GT(dm.AddTransactionToDB(t), 0);
        ASSERT_TRUE(dm.Dirty);

        QTimer::singleShot(0, [signal] { ::kill(::getpid(), signal); });
        EXPECT_EQ(QApplication::exec(), 0) << signal;
        EXPECT_FALSE(window.isVisible());
        dm.DataModuleDestroy();

        const SettingsStore settings(home.settingsFile());
        EXPECT_GT(settings.readInteger(QStringLiteral("fmMain\\Width"), 0), 0) << signal;
        EXPECT_FALSE(dm.LastBackupFileName().isEmpty()) << signal;
        EXPECT_TRUE(QFile::exists(dm.LastBackupFileName())) << signal;
    }
}
