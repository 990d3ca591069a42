#pragma once

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QTemporaryFile;

// Downloads the new program into a file of its own in the temporary folder and checks it
// against the SHA-256 the version file published. Nothing is kept unless the checksum matches:
// a failed, cancelled or mismatching download deletes its file. Only a verified file is handed
// on (made executable), to be started by the caller.
class UpdateDownload : public QObject
{
    Q_OBJECT
public:
    enum class Result { Verified, Cancelled, Failed, Mismatch };
    Q_ENUM(Result)

    // `sha256` is the expected checksum in hex; `folder` where the file is made (the temporary
    // folder when empty).
    UpdateDownload(const QUrl &url, const QString &sha256, const QString &folder = {}, QObject *parent = nullptr);
    ~UpdateDownload() override;

    void start();
    // Stops a running download; it finishes as Cancelled.
    void cancel();
    // Starts and waits for the end while the event loop keeps running.
    Result run();

    bool isRunning() const { return m_reply != nullptr; }
    Result result() const { return m_result; }
    // The verified file (after Verified); it belongs to the caller from then on.
    QString fileName() const { return m_fileName; }
    QString errorText() const { return m_error; }
    // Percent for a download of `received` bytes of an announced `total`: 100 when the length is
    // unknown or already passed.
    static int Percent(qint64 received, qint64 total);

Q_SIGNALS:
    void progress(int percent);
    void finished(UpdateDownload::Result result);

private:
    void consume(QNetworkReply *reply);
    void onFinished();
    void finish(Result result, const QString &error = {});

    QUrl m_url;
    QString m_sha256;
    QString m_folder;
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QTemporaryFile> m_file;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    bool m_cancelled = false;
    bool m_writeFailed = false;
    int m_lastPercent = -1;
    Result m_result = Result::Failed;
    QString m_fileName;
    QString m_error;
};
