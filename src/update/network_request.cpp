/*
 * Carries the shared request rules into Qt networking. PrepareRequest sets the transfer time-out,
 * redirects that must be approved, and a user agent. GuardRedirects approves a redirect only when
 * IsAllowedUpdateUrl accepts its resolved target. WaitForReply runs a local event loop while it
 * collects the body up to a size limit. GetSmallFile chains these in that order for a one-shot
 * GET, so the guard is connected before any redirect can arrive.
 */
#include "update/network_request.h"

#include "store/app_paths.h"
#include "update/update_check.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

void PrepareRequest(QNetworkRequest &request, int timeoutMs)
{
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString(ApplicationName() + u'/' + ApplicationVersion()));
}

void GuardRedirects(QNetworkReply *reply)
{
    // The target is resolved against the reply's current URL, so a relative redirect is judged as
    // the absolute address it leads to.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (IsAllowedUpdateUrl(reply->url().resolved(target)))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
}

NetworkAnswer WaitForReply(QNetworkReply *reply, qint64 maxSize)
{
    NetworkAnswer answer;
    bool tooLarge = false;
    // Each chunk is added as it arrives, so the total is checked every time. With maxSize 65536,
    // the chunk that brings the body to 65537 bytes aborts the reply.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        answer.body += reply->readAll();
        if (answer.body.size() > maxSize) {
            tooLarge = true;
            reply->abort();
        }
    });
    // Quitting a loop before exec has no effect, so a reply that has already finished must not
    // enter the loop.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Picks up bytes still buffered when finished was emitted.
    answer.body += reply->readAll();
    // The size limit is checked before the error code because the abort also sets an error, and
    // that error's text would hide the real reason.
    if (tooLarge) {
        answer.error = QStringLiteral("the server's answer is too large");
        answer.body.clear();
        return answer;
    }
    if (reply->error() != QNetworkReply::NoError) {
        answer.error = reply->errorString();
        answer.body.clear();
        return answer;
    }
    answer.ok = true;
    return answer;
}

NetworkAnswer GetSmallFile(const QUrl &url, qint64 maxSize, int timeoutMs)
{
    if (!IsAllowedUpdateUrl(url))
        return {false, {}, QStringLiteral("not a secure (https) address: ") + url.toDisplayString()};
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    PrepareRequest(request, timeoutMs);
    QNetworkReply *reply = manager.get(request);
    GuardRedirects(reply);
    NetworkAnswer answer = WaitForReply(reply, maxSize);
    delete reply;
    return answer;
}
