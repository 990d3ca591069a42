/*
 * Builds and sends a multipart/form-data POST. Each text field becomes one part, and the opened
 * file becomes the last part, with its MIME type guessed from the file. The shared request rules
 * and WaitForReply then return the server's answer, capped at 64 KiB. Ownership is chained so that
 * deleting the reply frees everything: the file belongs to the form, and the form belongs to the
 * reply.
 */
#include "update/translation_upload.h"

#include "update/update_check.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// The server answers with a short text.
constexpr qint64 kMaxAnswerSize = 64 * 1024;

QByteArray quoted(const QString &text)
{
    // Form field names and file names go inside double quotes; keep them from ending early.
    QString safe = text;
    // For example, a name like a"b becomes "ab". Line breaks are dropped too, so a value cannot
    // start a header line of its own.
    safe.remove(u'"').remove(u'\r').remove(u'\n');
    return '"' + safe.toUtf8() + '"';
}
} // namespace

NetworkAnswer UploadLanguageFile(const QUrl &url, const QList<QPair<QString, QString>> &fields,
                                 const QString &fileName, int timeoutMs)
{
    if (!IsAllowedUpdateUrl(url))
        return {false, {}, QStringLiteral("not a secure (https) address: ") + url.toDisplayString()};
    auto *file = new QFile(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        const QString error = file->errorString();
        delete file;
        return {false, {}, error};
    }
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // From here on the form deletes the file, so the later paths need no separate delete.
    file->setParent(form);
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=" + quoted(name)));
        part.setBody(value.toUtf8());
        form->append(part);
    }
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray("form-data; name=\"file\"; filename=" + quoted(QFileInfo(fileName).fileName())));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QMimeDatabase().mimeTypeForFile(fileName).name());
    filePart.setBodyDevice(file);
    form->append(filePart);

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    PrepareRequest(request, timeoutMs);
    QNetworkReply *reply = manager.post(request, form);
    // The form must live as long as the POST streams its body. Parenting it to the reply ends its
    // life with the delete below.
    form->setParent(reply);
    GuardRedirects(reply);
    NetworkAnswer answer = WaitForReply(reply, kMaxAnswerSize);
    delete reply;
    return answer;
}
