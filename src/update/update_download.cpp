/*
 * Runs one download of the new program asynchronously. start validates the expected checksum and
 * the address, creates a uniquely named temporary file and issues the GET. Each readyRead feeds
 * consume, which hashes and writes the chunk, and downloadProgress emits changes in percent. When
 * the reply finishes, onFinished sorts out cancel, write failure, network error and hash mismatch
 * before keeping the file. Every outcome goes through finish, which discards the file unless the
 * result is Verified, and then emits finished.
 */
#include "update/update_download.h"

#include "update/network_request.h"
#include "update/update_check.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cmath>

namespace {
// No data for this long ends the download.
constexpr int kTransferTimeoutMs = 30000;
} // namespace

// The checksum is lower-cased because toHex produces lower-case digits, so a published value in
// upper case still matches.
UpdateDownload::UpdateDownload(const QUrl &url, const QString &sha256, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_sha256(sha256.toLower())
    , m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation) : folder)
{
}

UpdateDownload::~UpdateDownload()
{
    // Disconnecting first keeps the abort's finished signal away from onFinished while this object
    // is being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // An unfinished download leaves nothing behind (the temporary file removes itself).
}

int UpdateDownload::Percent(qint64 received, qint64 total)
{
    // An unknown length arrives as total -1 and gives 100. Otherwise the value is rounded: 1 of 3
    // bytes gives 33, and 2 of 3 gives 67.
    if (total <= 0 || total < received)
        return 100;
    return static_cast<int>(std::lround(static_cast<double>(received) * 100.0 / static_cast<double>(total)));
}

void UpdateDownload::start()
{
    // Requires exactly 64 lower-case hex digits. An empty checksum fails here, before any network
    // traffic.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hex.match(m_sha256).hasMatch()) {
        finish(Result::Failed, QStringLiteral("the version file gives no SHA-256 for the download"));
        return;
    }
    if (!IsAllowedUpdateUrl(m_url)) {
        finish(Result::Failed, QStringLiteral("not a secure (https) address: ") + m_url.toDisplayString());
        return;
    }
    // A name of its own: no other user or earlier run can have put a file there first.
    m_file = std::make_unique<QTemporaryFile>(QDir(m_folder).filePath(QStringLiteral("marrowby-pro_temp-XXXXXX")));
    if (!m_file->open()) {
        finish(Result::Failed, QStringLiteral("cannot create a temporary file: ") + m_file->errorString());
        return;
    }
    QNetworkRequest request(m_url);
    PrepareRequest(request, kTransferTimeoutMs);
    m_reply = m_manager.get(request);
    GuardRedirects(m_reply);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { consume(m_reply); });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        const int percent = Percent(received, total);
        // Emits only when the rounded percent changes, not on every chunk.
        if (percent != m_lastPercent) {
            m_lastPercent = percent;
            Q_EMIT progress(percent);
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::onFinished);
}

void UpdateDownload::cancel()
{
    if (!m_reply)
        return;
    m_cancelled = true;
    m_reply->abort();
}

UpdateDownload::Result UpdateDownload::run()
{
    QEventLoop loop;
    connect(this, &UpdateDownload::finished, &loop, &QEventLoop::quit);
    start();
    // When start has already failed, finished was emitted before exec, and that quit would be
    // lost. Running the loop only while a reply is active avoids waiting forever.
    if (isRunning())
        loop.exec();
    return m_result;
}

void UpdateDownload::consume(QNetworkReply *reply)
{
    const QByteArray data = reply->readAll();
    // After a write failure, later chunks are still drained but neither hashed nor written.
    if (m_writeFailed || data.isEmpty())
        return;
    m_hash.addData(data);
    if (m_file->write(data) != data.size()) {
        m_writeFailed = true;
        reply->abort();
    }
}

void UpdateDownload::onFinished()
{
    // m_reply is cleared first so that isRunning turns false and cancel does nothing. deleteLater
    // keeps the reply usable for the checks below.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    // Cancelling and a failed write both abort the reply, which also sets a network error. They
    // are checked first so that the true cause is reported.
    if (m_cancelled) {
        finish(Result::Cancelled);
        return;
    }
    if (m_writeFailed) {
        finish(Result::Failed, QStringLiteral("cannot write the download: ") + m_file->errorString());
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        finish(Result::Failed, reply->errorString());
        return;
    }
    // Reads whatever is still buffered before the hash is taken.
    consume(reply);
    if (m_writeFailed || !m_file->flush()) {
        finish(Result::Failed, QStringLiteral("cannot write the download: ") + m_file->errorString());
        return;
    }
    const QString actual = QString::fromLatin1(m_hash.result().toHex());
    if (actual != m_sha256) {
        finish(Result::Mismatch, QStringLiteral("the download does not match its published SHA-256"));
        return;
    }
    m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_file->close();
    // With autoremove off, the verified file survives when finish resets m_file; from then on it
    // belongs to the caller.
    m_file->setAutoRemove(false);
    m_fileName = m_file->fileName();
    finish(Result::Verified);
}

void UpdateDownload::finish(Result result, const QString &error)
{
    // For every result other than Verified the partial file is deleted. For Verified, the reset
    // only releases the object.
    if (result != Result::Verified && m_file) {
        // The temporary file removes itself; an unverified download is never kept.
        m_file->close();
        m_file->remove();
    }
    m_file.reset();
    m_result = result;
    m_error = error;
    Q_EMIT finished(result);
}
