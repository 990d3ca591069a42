#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QNetworkReply;
class QNetworkRequest;

// Requests of the update check, the download and the translation upload share these rules: only
// addresses IsAllowedUpdateUrl accepts, also after a redirect; a time-out when no data arrives.

// Sets the transfer time-out and hands redirects to GuardRedirects.
void PrepareRequest(QNetworkRequest &request, int timeoutMs);
// Follows a redirect only to an allowed address; any other ends the reply.
void GuardRedirects(QNetworkReply *reply);

struct NetworkAnswer {
    bool ok = false;
    QByteArray body;
    QString error; // why it failed, for the user or a log
};

// Waits for the reply while the event loop keeps running; a body above `maxSize` bytes fails.
NetworkAnswer WaitForReply(QNetworkReply *reply, qint64 maxSize);
// GETs a small file (the version file).
NetworkAnswer GetSmallFile(const QUrl &url, qint64 maxSize, int timeoutMs);
