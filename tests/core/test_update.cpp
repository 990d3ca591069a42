/*
 * Tests the update path from version comparison to self-replacement. It covers parsing the version
 * file, which addresses may be contacted, the check against a local server, and when to check
 * given the settings and the last check day. It also covers the verified download, the setup
 * hand-over and the command-line update-check. LocalHttpServer serves a canned response per path
 * and records the requests it receives, which lets tests prove that a refused request never left.
 * The version-file helpers build bodies the parser accepts, and the TLS helpers read a self-signed
 * certificate and key from the test data.
 */
#include "store/app_paths.h"
#include "store/settings_store.h"
#include "support/local_http_server.h"
#include "support/test_home.h"
#include "update/self_updater.h"
#include "update/update_check.h"
#include "update/update_download.h"
#include "update/update_schedule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Lowercase hex, the same form ParseVersionFile turns a published sha256 into.
QByteArray sha256Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// A missing or unreadable file reads as empty, which the marker wait below treats as not written
// yet.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the whole buffer was written.
bool writeFile(const QString &name, const QByteArray &data)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A 200 response with version, description and sha256 lines ended by CRLF; the description is what
// the command-line test expects printed.
LocalHttpServer::Response versionFile(const QByteArray &version, const QByteArray &sha = "0123")
{
    return {200, "version=" + version + "\r\ndescription=Faster import\r\nsha256=" + sha + "\r\n"};
}

// A version file naming 1.9.4.0, padded with lines the reader ignores to `size` bytes.
LocalHttpServer::Response paddedVersionFile(qsizetype size)
{
    QByteArray body = "version=1.9.4.0\r\n";
    while (body.size() < size)
        body += "padding=" + QByteArray(std::min<qsizetype>(1000, size - body.size()), 'x') + "\r\n";
    body.truncate(size);
    return {200, body};
}

// True if any recorded request named this host, which, with the server as proxy, means the request
// left the program.
bool sentTo(const LocalHttpServer &server, const QByteArray &host)
{
    const QList<LocalHttpServer::Request> requests = server.requests();
    return std::any_of(requests.begin(), requests.end(), [&](const auto &r) { return r.host == host; });
}

QSslCertificate selfSignedCertificate()
{
    QFile f(QStringLiteral(TALLOWEN_TEST_DATA "/tls/self-signed.crt"));
    return f.open(QIODevice::ReadOnly) ? QSslCertificate(f.readAll()) : QSslCertificate();
}

// A server configuration with a certificate for 127.0.0.1 that no authority signed.
QSslConfiguration selfSignedServer()
{
    QFile key(QStringLiteral(TALLOWEN_TEST_DATA "/tls/self-signed.key"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(selfSignedCertificate());
    // Without a readable key, no private key is set.
    if (key.open(QIODevice::ReadOnly))
        tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
    // On a server, this means the client is not asked for a certificate of its own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

} // namespace

TEST(UpdateVersions, CompareAsNumbers)
{
    const struct {
        const char *remote;
        const char *current;
        bool newer;
    } cases[] = {
        {"1.9.3.0", "1.9.3.0", false}, {"1.9.10.0", "1.9.3.0", true}, {"1.10", "1.9", true},
        {"1.9.2.9", "1.9.3.0", false}, {"2", "1.9.3.0", true},        {"1.9.3", "1.9.3.0", false},
        {"1.9.3.1", "1.9.3", true},    {"abc", "1.9.3.0", false},     {"", "1.9.3.0", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.remote), QString::fromLatin1(c.current)), c.newer)
            << c.remote << " vs " << c.current;
}

TEST(UpdateVersions, VersionFileNeedsAVersionLine)
{
    // Keys and values are trimmed, unknown keys such as "other" are skipped, and the checksum
    // comes out in lower case.
    const ParsedVersionFile good = ParseVersionFile("other=1\r\nversion = 1.9.10.0 \r\ndescription=Two fixes\r\nsha256=ABCD\r\n");
    ASSERT_TRUE(good.ok);
    EXPECT_EQ(good.info.version, QStringLiteral("1.9.10.0"));
    EXPECT_EQ(good.info.description, QStringLiteral("Two fixes"));
    EXPECT_EQ(good.info.sha256, QStringLiteral("abcd"));
    // An error page served as text has no version line and is rejected.
    EXPECT_FALSE(ParseVersionFile("<html><body>502 Bad Gateway</body></html>").ok);
    // A version line whose value is not a version is rejected as well.
    EXPECT_FALSE(ParseVersionFile("version=<b>soon</b>\n").ok);
    EXPECT_FALSE(ParseVersionFile("").ok);
}

TEST(UpdateVersions, OnlySecureOrLoopbackAddresses)
{
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://www.tallowen.example/tlw-pro.ver", true}, {"http://127.0.0.1:8080/tlw-pro.ver", true},
        {"http://127.1.2.3/x", true},                       {"http://localhost:9/x", true},
        {"http://[::1]:9/x", true},                         {"http://www.tallowen.example/tlw-pro.ver", false},
        {"http://10.0.0.1/x", false},                       {"http://127.0.0.1.example/x", false},
        {"ftp://127.0.0.1/x", false},                       {"file:///tmp/x", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAllowedUpdateUrl(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
    // The version file's name is appended to the base path after a '/'.
    EXPECT_EQ(VersionFileUrl(QStringLiteral("http://127.0.0.1:5/base")).toString(),
              QStringLiteral("http://127.0.0.1:5/base/tlw-pro.ver"));
}

TEST(UpdateCheck, AnswersOfTheServer)
{
    LocalHttpServer server;
    const QString current = QStringLiteral("1.9.3.0");
    const struct {
        const char *name;
        LocalHttpServer::Response response;
        UpdateStatus status;
    } cases[] = {
        {"newer", versionFile("1.9.4.0"), UpdateStatus::Newer},
        {"same", versionFile("1.9.3.0"), UpdateStatus::UpToDate},
        {"older", versionFile("1.9.2.0"), UpdateStatus::UpToDate},
        {"two digits", versionFile("1.9.10.0"), UpdateStatus::Newer},
        {"html page", {200, "<html><body>Maintenance</body></html>", "text/html"}, UpdateStatus::NotAvailable},
        {"server error", {500, "version=9.9"}, UpdateStatus::NotAvailable},
        {"64 KiB", paddedVersionFile(64 * 1024), UpdateStatus::Newer},
        {"one byte over 64 KiB", paddedVersionFile(64 * 1024 + 1), UpdateStatus::NotAvailable},
    };
    for (const auto &c : cases) {
        // The same server serves each case in turn. An older version counts as up to date, and a
        // body of exactly 64 KiB is read, but one byte more is refused. An HTML page and a 500
        // response are refused too, even when the body holds a version.
        server.setResponse("/tlw-pro.ver", c.response);
        const UpdateCheckResult result = CheckForNewVersion(VersionFileUrl(server.baseUrl()), current, 5000);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.reason.toStdString();
        if (c.status == UpdateStatus::NotAvailable)
            EXPECT_FALSE(result.reason.isEmpty()) << c.name;
    }
    const UpdateCheckResult missing = CheckForNewVersion(QUrl(server.baseUrl() + QStringLiteral("nothing.ver")), current, 5000);
    EXPECT_EQ(missing.status, UpdateStatus::NotAvailable);
}

// Plain HTTP to another machine is refused before anything is sent, also when a redirect leads
// there. The test server stands in as the proxy of every request, so one that is sent is seen.
TEST(UpdateCheck, PlainHttpToAnotherMachineIsNeverSent)
{
    LocalHttpServer server;
    server.setResponse("/tlw-pro.ver", versionFile("1.9.4.0"));
    const QString current = QStringLiteral("1.9.3.0");
    ProxiedThrough proxy(server);

    // Refused before sending, and the reason points to https as the way to reach another machine.
    const UpdateCheckResult direct = CheckForNewVersion(QUrl(QStringLiteral("http://www.tallowen.example/tlw-pro.ver")), current, 5000);
    EXPECT_EQ(direct.status, UpdateStatus::NotAvailable);
    EXPECT_TRUE(direct.reason.contains(QStringLiteral("https"))) << direct.reason.toStdString();

    const struct {
        const char *location;
        UpdateStatus status;
    } redirects[] = {
        {"/tlw-pro.ver", UpdateStatus::Newer}, // the same server: followed
        {"http://www.tallowen.example/tlw-pro.ver", UpdateStatus::NotAvailable},
        {"http://10.0.0.1/tlw-pro.ver", UpdateStatus::NotAvailable},
    };
    for (const auto &r : redirects) {
        // Only the Location differs between rounds, so each check starts at the same path and the
        // redirect alone decides the outcome.
        server.setResponse("/moved.ver", {302, "moved", "text/plain", true, 1, 0, {{"Location", r.location}}});
        EXPECT_EQ(CheckForNewVersion(QUrl(server.baseUrl() + QStringLiteral("moved.ver")), current, 5000).status, r.status)
            << r.location;
    }
    // Neither the direct check nor any redirect reached the proxy for the remote hosts, so each
    // refusal came before sending.
    EXPECT_FALSE(sentTo(server, "www.tallowen.example"));
    EXPECT_FALSE(sentTo(server, "10.0.0.1"));
}

// HTTPS with a certificate no authority vouches for is refused before the request is sent; the
// same server once its certificate is trusted answers, so the refusal is the certificate's.
TEST(UpdateCheck, UntrustedCertificateIsRefused)
{
    ASSERT_TRUE(QSslSocket::supportsSsl());
    ASSERT_FALSE(selfSignedCertificate().isNull());
    LocalHttpServer server(selfSignedServer());
    server.setResponse("/tlw-pro.ver", versionFile("1.9.4.0"));
    const QUrl url = VersionFileUrl(server.baseUrl());
    ASSERT_EQ(url.scheme(), QStringLiteral("https"));

    const UpdateCheckResult refused = CheckForNewVersion(url, QStringLiteral("1.9.3.0"), 5000);
    EXPECT_EQ(refused.status, UpdateStatus::NotAvailable);
    EXPECT_FALSE(refused.reason.isEmpty());
    // The certificate is refused during the handshake, so the server records no request.
    EXPECT_TRUE(server.requests().isEmpty());

    const QSslConfiguration old = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = old;
    trusting.addCaCertificate(selfSignedCertificate());
    // The default configuration is process-wide, so the trusting one is set just for the next
    // check.
    QSslConfiguration::setDefaultConfiguration(trusting);
    const UpdateCheckResult trusted = CheckForNewVersion(url, QStringLiteral("1.9.3.0"), 5000);
    // Restored right after the one check that needs it, so later tests get the old trust.
    QSslConfiguration::setDefaultConfiguration(old);
    EXPECT_EQ(trusted.status, UpdateStatus::Newer) << trusted.reason.toStdString();
    // One request in all, from the trusted check; the refused one added none.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(UpdateCheck, PlanFollowsSettingsAndLastCheck)
{
    QTemporaryDir dir;
    SettingsStore storage(dir.filePath(QStringLiteral("marrowby.ini")));
    const QDate today(2026, 12, 13);
    const auto plan = [&](bool silent, bool atstart) { return PlanUpdateCheck(storage, silent, atstart, today); };

    // Defaults: nothing at start, the reminder at close, the menu always asks.
    EXPECT_EQ(plan(true, true), UpdateCheckPlan::Nothing);
    EXPECT_EQ(plan(true, false), UpdateCheckPlan::AskFirst);
    EXPECT_EQ(plan(false, false), UpdateCheckPlan::AskFirst);
    // Quiet checking: at start without asking, never at close.
    WriteUpdateSettings(storage, {true, true});
    EXPECT_EQ(plan(true, true), UpdateCheckPlan::CheckQuietly);
    EXPECT_EQ(plan(true, false), UpdateCheckPlan::Nothing);
    // Without "Remind", no reminder at close; the menu still asks.
    WriteUpdateSettings(storage, {false, false});
    EXPECT_EQ(plan(true, false), UpdateCheckPlan::Nothing);
    EXPECT_EQ(plan(false, true), UpdateCheckPlan::AskFirst);

    WriteUpdateSettings(storage, {true, true});
    // 30 days after the last check, the quiet check at start is skipped while the menu still asks.
    // At 31 days it runs, so quiet checks wait more than 30 days.
    WriteLastUpdateDay(storage, today.addDays(-30));
    EXPECT_EQ(plan(true, true), UpdateCheckPlan::Nothing);
    EXPECT_EQ(plan(false, true), UpdateCheckPlan::AskFirst);
    WriteLastUpdateDay(storage, today.addDays(-31));
    EXPECT_EQ(plan(true, true), UpdateCheckPlan::CheckQuietly);
    // An unreadable last check day counts as no earlier check, so the quiet check runs.
    storage.writeString(QStringLiteral("lastupdate"), QStringLiteral("yesterday"));
    EXPECT_EQ(plan(true, true), UpdateCheckPlan::CheckQuietly);
    // Two fixed points pin the day numbering in which the last check day is stored.
    EXPECT_EQ(UpdateDayNumber(QDate(1899, 12, 31)), 1);
    EXPECT_EQ(UpdateDayNumber(QDate(2000, 1, 1)), 36526);
}

TEST(UpdateDownload, VerifiedMismatchAndUnknownLength)
{
    LocalHttpServer server;
    QTemporaryDir folder;
    const QByteArray program = QByteArray("#!/bin/sh\necho new\n").repeated(200);
    server.setResponse("/downloads/marrowbypro", {200, program, "application/octet-stream", true, 4, 5});
    const QUrl url = ProgramDownloadUrl(server.baseUrl());

    UpdateDownload good(url, QString::fromLatin1(sha256Hex(program)), folder.path());
    QList<int> progress;
    QObject::connect(&good, &UpdateDownload::progress, [&](int p) { progress.append(p); });
    // run returns only once the download has ended, with its final result.
    ASSERT_EQ(good.run(), UpdateDownload::Result::Verified) << good.errorText().toStdString();
    EXPECT_EQ(readFile(good.fileName()), program);
    EXPECT_EQ(QFileInfo(good.fileName()).absolutePath(), QDir(folder.path()).absolutePath());
    // The verified file is left executable.
    EXPECT_TRUE(QFileInfo(good.fileName()).isExecutable());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
    // Removed so the folder is empty again before the mismatch check.
    QFile::remove(good.fileName());

    // A wrong checksum: reported, and nothing is left in the folder.
    UpdateDownload bad(url, QString::fromLatin1(sha256Hex("something else")), folder.path());
    EXPECT_EQ(bad.run(), UpdateDownload::Result::Mismatch);
    // No file name is reported after a mismatch.
    EXPECT_TRUE(bad.fileName().isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    // No checksum published: nothing is downloaded at all.
    const qsizetype before = server.requests().size();
    UpdateDownload unverifiable(url, QString(), folder.path());
    EXPECT_EQ(unverifiable.run(), UpdateDownload::Result::Failed);
    EXPECT_EQ(server.requests().size(), before);

    // Without a content length the first report is already 100 %.
    server.setResponse("/downloads/marrowbypro", {200, program, "application/octet-stream", false, 3, 5});
    UpdateDownload unknown(url, QString::fromLatin1(sha256Hex(program)), folder.path());
    QList<int> unknownProgress;
    QObject::connect(&unknown, &UpdateDownload::progress, [&](int p) { unknownProgress.append(p); });
    ASSERT_EQ(unknown.run(), UpdateDownload::Result::Verified);
    ASSERT_FALSE(unknownProgress.isEmpty());
    EXPECT_EQ(unknownProgress.first(), 100);
    QFile::remove(unknown.fileName());

    // Percent rounds to the nearest whole number and caps at 100: 1 of 3 gives 33, 2 of 3 is 66.67
    // and gives 67, and 10 of 5 gives 100.
    EXPECT_EQ(UpdateDownload::Percent(1, 3), 33);
    EXPECT_EQ(UpdateDownload::Percent(2, 3), 67);
    EXPECT_EQ(UpdateDownload::Percent(10, 5), 100);
}

TEST(UpdateDownload, CancelStopsAndRemovesTheFile)
{
    LocalHttpServer server;
    QTemporaryDir folder;
    // Large enough for the download to report progress between 0 and 100 before it ends.
    const QByteArray program(400000, 'x');
    server.setResponse("/downloads/marrowbypro", {200, program, "application/octet-stream", true, 40, 50});
    UpdateDownload download(ProgramDownloadUrl(server.baseUrl()), QString::fromLatin1(sha256Hex(program)), folder.path());
    QList<int> progress;
    bool cancelled = false;
    // Cancels from inside a progress report, at the first one strictly between 0 and 100; the flag
    // keeps it to a single cancel.
    QObject::connect(&download, &UpdateDownload::progress, &download, [&](int percent) {
        progress.append(percent);
        if (percent > 0 && percent < 100 && !cancelled) {
            cancelled = true;
            download.cancel();
        }
    });
    EXPECT_EQ(download.run(), UpdateDownload::Result::Cancelled);
    // Nothing more was read after the cancel: its report is the last.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_LT(progress.last(), 100);
    // Reports of 0 may come first, but there is exactly one report above 0: the one that
    // cancelled.
    EXPECT_EQ(std::count_if(progress.begin(), progress.end(), [](int p) { return p > 0; }), 1) << progress.size();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// The whole road: the version file names a newer version and its checksum, the download is
// verified, and the "setup" hand-over puts it in place of a program copy and starts it.
TEST(SelfUpdate, VerifiedDownloadReplacesProgramThroughSetup)
{
    LocalHttpServer server;
    QTemporaryDir installed;
    QTemporaryDir temp;
    const QString marker = installed.filePath(QStringLiteral("started"));
    // The new program writes the path it was started by into the marker file, so the marker shows
    // which copy ran.
    const QByteArray newProgram = "#!/bin/sh\necho \"$0\" > '" + marker.toUtf8() + "'\n";
    server.setResponse("/tlw-pro.ver", versionFile("1.9.10.0", sha256Hex(newProgram)));
    server.setResponse("/downloads/marrowbypro", {200, newProgram, "application/octet-stream"});
    const QString program = installed.filePath(QStringLiteral("tallowen"));
    ASSERT_TRUE(writeFile(program, "#!/bin/sh\necho old\n"));
    ASSERT_TRUE(CanReplaceProgram(program));

    const UpdateCheckResult check = CheckForNewVersion(VersionFileUrl(server.baseUrl()), QStringLiteral("1.9.3.0"), 5000);
    ASSERT_EQ(check.status, UpdateStatus::Newer);
    // The checksum from the version file is what the download is verified against.
    UpdateDownload download(ProgramDownloadUrl(server.baseUrl()), check.info.sha256, temp.path());
    ASSERT_EQ(download.run(), UpdateDownload::Result::Verified);
    // setup is handed the path of the program it replaces.
    EXPECT_EQ(SetupArguments(program), (QStringList{QStringLiteral("setup"), program}));

    ASSERT_TRUE(SelfUpdaterCopy(download.fileName(), program, 2, 0));
    EXPECT_EQ(readFile(program), newProgram);
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    // Only the program is left in its folder: the copy made beside it took its name.
    EXPECT_EQ(QDir(installed.path()).entryList(QDir::Files), QStringList{QStringLiteral("tallowen")});
    ASSERT_TRUE(SelfUpdaterStart(program, 0));
    // The started program writes the marker on its own time: wait for its content, not its name.
    for (int i = 0; i < 500 && readFile(marker).isEmpty(); ++i)
        QThread::msleep(20);
    // The script records its $0, which is the program path it was started by.
    EXPECT_EQ(readFile(marker).trimmed(), program.toUtf8());

    // A target in a folder that cannot be written is left alone.
    EXPECT_FALSE(SelfUpdaterCopy(download.fileName(), installed.filePath(QStringLiteral("missing/tallowen")), 1, 0));
    // Starting fails for a program that does not exist.
    EXPECT_FALSE(SelfUpdaterStart(installed.filePath(QStringLiteral("missing/tallowen")), 0));
}

TEST(UpdateCli, UpdateCheckCommand)
{
    TestHome home;
    LocalHttpServer server;
    const auto run = [&](const QStringList &args) {
        return RunProgram(QStringLiteral(TALLOWEN_CLI_PATH), QStringList{QStringLiteral("update-check")} + args, home);
    };
    server.setResponse("/tlw-pro.ver", versionFile("1.9.10.0"));
    ProcessResult newer = run({QStringLiteral("--server"), server.baseUrl()});
    EXPECT_EQ(newer.exitCode, 0) << newer.err.toStdString();
    // A newer version prints "newer:" with the version, then the description on its own line.
    EXPECT_EQ(newer.out, QStringLiteral("newer: 1.9.10.0\nFaster import\n"));

    server.setResponse("/tlw-pro.ver", versionFile(ApplicationVersion().toLatin1()));
    ProcessResult same = run({QStringLiteral("--server"), server.baseUrl()});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, QStringLiteral("up to date\n"));

    server.setResponse("/tlw-pro.ver", {200, "<html>Moved</html>", "text/html"});
    ProcessResult broken = run({QStringLiteral("--server"), server.baseUrl()});
    // A check that finds nothing exits with 1 and reports on stdout, while a missing server
    // address writes to stderr.
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.out.startsWith(QStringLiteral("not available: "))) << broken.out.toStdString();

    // Without --server and without an address in the settings or the build there is nothing to ask.
    ProcessResult unset = run({});
    EXPECT_EQ(unset.exitCode, 1);
    EXPECT_EQ(unset.err, QStringLiteral("tallowen-cli: no update server is set\n"));

    // The server address comes from the settings when not given.
    SettingsStore(home.settingsFile()).writeString(QStringLiteral("Web\\UpdateServer"), server.baseUrl());
    server.setResponse("/tlw-pro.ver", versionFile("1.9.2.0"));
    // An answer at all shows that the address from the settings was asked.
    EXPECT_EQ(run({}).out, QStringLiteral("up to date\n"));
}
