/*
 * GUI tests for the update-check dialog and the self-update dialog. The check dialog's test
 * answers the modal dialog from a zero-delay timer and verifies that the checkbox choices are
 * copied back into the settings. `SelfUpdateTest` builds self-update dialogs that download from a
 * local HTTP server into a temporary folder and record started programs instead of running them.
 * `runUpdate` clicks the update button and waits for the dialog's `finished` signal. `UrlCatcher`
 * collects http addresses that would otherwise open in a browser.
 */
#include "support/fake_interaction.h"
#include "support/local_http_server.h"
#include "support/test_home.h"
#include "update/form_selfupdate.h"
#include "update/form_updatecheck.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Catches the addresses the dialogs hand to the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // The slot "open" is called by name for every http address; the destructor removes the handler
    // so later tests get the default behaviour again.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

struct StartedProgram {
    QString program;
    QStringList arguments;
};

// A dialog offering version 1.9.10.0 of a program served by `server`, whose download goes to
// `folder`; started programs are recorded instead of run.
class SelfUpdateTest : public ::testing::Test
{
protected:
    // Both temporary folders must exist before a dialog is built.
    void SetUp() override { ASSERT_TRUE(installed.isValid() && folder.isValid()); }

    std::unique_ptr<TfmSelfUpdate> makeDialog(const QByteArray &sha256, const QString &programPath = {})
    {
        // The program file is always written into `installed`, so a different `programPath` points
        // at a file that does not exist.
        const QString path = programPath.isEmpty() ? installed.filePath(QStringLiteral("tallowen")) : programPath;
        QFile program(installed.filePath(QStringLiteral("tallowen")));
        EXPECT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("old");
        program.close();
        // The offer holds the new version, its notes and the expected SHA-256 in hex, then the
        // download address, the download page and the program to replace.
        TfmSelfUpdate::Offer offer{{QStringLiteral("1.9.10.0"), QStringLiteral("Faster import"), QString::fromLatin1(sha256)},
                                   QUrl(server.baseUrl() + QStringLiteral("downloads/marrowbypro")),
                                   QUrl(server.baseUrl() + QStringLiteral("download")),
                                   path};
        auto dialog = std::make_unique<TfmSelfUpdate>(offer, &messenger);
        dialog->setDownloadFolder(folder.path());
        // Returning true reports a successful start; the program and its arguments are only
        // recorded.
        dialog->setProgramStarter([this](const QString &program, const QStringList &arguments) {
            started.push_back({program, arguments});
            return true;
        });
        return dialog;
    }

    // Clicks "Update Now" and waits until the dialog closes; answers its result.
    int runUpdate(TfmSelfUpdate &dialog, const std::function<void()> &whileRunning = {})
    {
        // `open()` does not block, so the test can keep driving the dialog; the spy exists before
        // the click so a quick finish is not missed.
        dialog.open();
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.btUpdate->click();
        if (whileRunning)
            whileRunning();
        // The dialog may already have finished during the click; otherwise the wait is up to ten
        // seconds, and -1 means it never closed.
        if (finished.isEmpty())
            finished.wait(10000);
        return finished.isEmpty() ? -1 : finished.first().at(0).toInt();
    }

    TestHome home;
    LocalHttpServer server;
    QTemporaryDir installed;
    QTemporaryDir folder;
    RecordingMessenger messenger;
    std::vector<StartedProgram> started;
    // The download body is a small script repeated 500 times, and its hash is compared as
    // lowercase hex.
    const QByteArray program = QByteArray("#!/bin/sh\necho new\n").repeated(500);
    const QByteArray programSha = QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex();
};

} // namespace

TEST(UpdateCheckDialog, TextsAndChoicesCopiedBack)
{
    TestHome home;
    // Both buttons are tried, and each time the checkbox choices must still be copied back into
    // `settings`.
    for (const bool check : {true, false}) {
        TUpdateSettings settings{true, false};
        QTimer::singleShot(0, [check] {
            auto *dialog = qobject_cast<TfmUpdateCheck *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Check for updates"));
            EXPECT_EQ(dialog->ckDoQuietly->text(), QStringLiteral("Quietly check once a month"));
            EXPECT_TRUE(dialog->btCheck->isDefault());
            dialog->ckDoQuietly->setChecked(true);
            dialog->ckDoChecks->setChecked(false);
            (check ? dialog->btCheck : dialog->btClose)->click();
        });
        // The return value tells whether Check was clicked.
        EXPECT_EQ(TfmUpdateCheck::CheckForUpdate(settings), check);
        EXPECT_TRUE(settings.DoQuietly);
        EXPECT_FALSE(settings.DoChecks);
    }
}

TEST_F(SelfUpdateTest, UpdateNowVerifiesAndHandsOverToSetup)
{
    server.setResponse("/downloads/marrowbypro", {200, program, "application/octet-stream", true, 4, 5});
    auto dialog = makeDialog(programSha);
    EXPECT_EQ(dialog->laVersion->text(), QStringLiteral("New version 1.9.10.0 is available!"));
    EXPECT_EQ(dialog->btUpdate->text(), QStringLiteral("Update Now"));
    EXPECT_TRUE(dialog->laPackaged->isHidden());
    EXPECT_TRUE(dialog->ProgressBar1->isHidden());

    EXPECT_EQ(runUpdate(*dialog), QDialog::Accepted);
    ASSERT_EQ(started.size(), 1u);
    // The downloaded file is started with "setup" and the path of the installed program.
    EXPECT_EQ(started[0].arguments,
              (QStringList{QStringLiteral("setup"), installed.filePath(QStringLiteral("tallowen"))}));
    QFile downloaded(started[0].program);
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), program);
    EXPECT_EQ(dialog->ProgressBar1->value(), 100);
    EXPECT_TRUE(messenger.messages.isEmpty());
}

TEST_F(SelfUpdateTest, MismatchIsReportedAndNothingIsKept)
{
    // The appended bytes change the hash, so the dialog must reject the download.
    server.setResponse("/downloads/marrowbypro", {200, program + "tampered", "application/octet-stream"});
    auto dialog = makeDialog(programSha);
    EXPECT_EQ(runUpdate(*dialog), TfmSelfUpdate::Abort);
    EXPECT_TRUE(started.empty());
    // An empty folder shows that the unverified download was removed.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    ASSERT_EQ(messenger.messages.size(), 1);
    EXPECT_TRUE(messenger.messages.first().contains(QStringLiteral("checksum")));
}

TEST_F(SelfUpdateTest, LaterStopsTheDownload)
{
    server.setResponse("/downloads/marrowbypro", {200, program.repeated(40), "application/octet-stream", true, 50, 40});
    auto dialog = makeDialog(QCryptographicHash::hash(program.repeated(40), QCryptographicHash::Sha256).toHex());
    const int result = runUpdate(*dialog, [&] {
        // Waiting for the first progress change makes sure Later is clicked while the download is
        // running, when Update is disabled.
        QSignalSpy progress(dialog->ProgressBar1, &QProgressBar::valueChanged);
        progress.wait(5000);
        EXPECT_FALSE(dialog->btUpdate->isEnabled());
        dialog->btLater->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(started.empty());
    // The short wait gives the dialog time to remove the partial download before the folder is
    // checked.
    QTest::qWait(50);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(SelfUpdateTest, ProgramOwnedBySystemOffersTheDownloadPage)
{
    UrlCatcher catcher;
    auto dialog = makeDialog(programSha, QStringLiteral("/nonexistent/bin/tallowen"));
    // A program path in a folder that does not exist cannot be replaced, so the dialog only offers
    // the download page.
    EXPECT_FALSE(dialog->canReplaceProgram());
    EXPECT_EQ(dialog->btUpdate->text(), QStringLiteral("Open Download Page"));
    EXPECT_FALSE(dialog->laPackaged->isHidden());
    EXPECT_EQ(runUpdate(*dialog), QDialog::Rejected);
    // Only the download page is opened, and no request reaches the server.
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(server.baseUrl() + QStringLiteral("download"))});
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(server.requests().isEmpty());
}

#include "test_update_dialogs.moc"
