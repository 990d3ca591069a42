#include "support/qt_printers.h"
#include "ui/dialogs/progress_report.h"

#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

// Short work shows nothing; long work shows a modal window with the text, a bar that follows the
// work and no Cancel button, and the window goes when the work ends.
TEST(ProgressReport, ShowsAWindowOnlyForLongWork)
{
    DialogProgressReport report;
    report.Start(QStringLiteral("Quick"), 100);
    report.Advance(100);
    ASSERT_NE(report.dialog(), nullptr);
    EXPECT_FALSE(report.dialog()->isVisible());
    report.Finish();
    EXPECT_EQ(report.dialog(), nullptr);

    const QString text = QStringLiteral("Preparing");
    report.Start(text, 1000);
    QThread::msleep(100); // long enough for the window to foresee more than half a second of work
    report.Advance(10);
    QProgressDialog *dialog = report.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->labelText(), text);
    EXPECT_EQ(dialog->findChild<QPushButton *>(), nullptr);
    QThread::msleep(50);
    report.Advance(600);
    EXPECT_EQ(dialog->value(), 600);
    EXPECT_EQ(dialog->findChild<QProgressBar *>()->accessibleName(), text);
    report.Finish();
    EXPECT_EQ(report.dialog(), nullptr);
}
