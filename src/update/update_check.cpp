/*
 * Turns the server's version file into an UpdateCheckResult. CheckForNewVersion fetches the file
 * through GetSmallFile with a 64 KiB limit, ParseVersionFile extracts its name=value pairs, and
 * IsNewerVersion chooses between Newer and UpToDate. A failed fetch, or a file without a
 * well-formed version, gives NotAvailable with a reason. IsAllowedUpdateUrl is the address rule
 * that every update request applies, and the URL helpers place fixed paths under the server's base
 * address.
 */
#include "update/update_check.h"

#include "update/network_request.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVersionNumber>

namespace {

// A version file is a few lines; anything larger is not one.
constexpr qint64 kMaxVersionFileSize = 64 * 1024;

QUrl onServer(QString server, const QString &path)
{
    if (!server.endsWith(u'/'))
        server += u'/';
    return QUrl(server).resolved(QUrl(path));
}

} // namespace

ParsedVersionFile ParseVersionFile(const QByteArray &content)
{
    ParsedVersionFile parsed;
    const QString text = QString::fromUtf8(content);
    // CRLF line endings also work, because trimmed() removes the trailing carriage return.
    for (const QString &rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines with no '=' (index -1) and lines that start with '=' (an empty name).
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        // Only the first line for each name counts; later duplicates are ignored.
        if (name == u"version" && parsed.info.version.isEmpty())
            parsed.info.version = value;
        else if (name == u"description" && parsed.info.description.isEmpty())
            parsed.info.description = value;
        else if (name == u"sha256" && parsed.info.sha256.isEmpty())
            parsed.info.sha256 = value.toLower();
    }
    // Accepts digits separated by single dots, such as 1.9.3.0. It rejects an empty version,
    // 1.9-beta or a trailing dot, so an HTML page served instead fails here.
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+)*$"));
    parsed.ok = number.match(parsed.info.version).hasMatch();
    return parsed;
}

bool IsNewerVersion(const QString &remote, const QString &current)
{
    const QVersionNumber r = QVersionNumber::fromString(remote);
    const QVersionNumber c = QVersionNumber::fromString(current);
    if (r.isNull() || c.isNull())
        return false;
    return QVersionNumber::compare(r.normalized(), c.normalized()) > 0;
}

bool IsAllowedUpdateUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QHostAddress address(url.host());
    return url.host().compare(u"localhost", Qt::CaseInsensitive) == 0 || (!address.isNull() && address.isLoopback());
}

QUrl VersionFileUrl(const QString &server)
{
    return onServer(server, QStringLiteral("tlw-pro.ver"));
}

QUrl ProgramDownloadUrl(const QString &server)
{
    return onServer(server, QStringLiteral("downloads/marrowbypro"));
}

QUrl DownloadPageUrl(const QString &server)
{
    return onServer(server, QStringLiteral("download"));
}

UpdateCheckResult CheckForNewVersion(const QUrl &versionUrl, const QString &currentVersion, int timeoutMs)
{
    UpdateCheckResult result;
    const NetworkAnswer answer = GetSmallFile(versionUrl, kMaxVersionFileSize, timeoutMs);
    if (!answer.ok) {
        result.reason = answer.error;
        return result;
    }
    const ParsedVersionFile parsed = ParseVersionFile(answer.body);
    if (!parsed.ok) {
        result.reason = QStringLiteral("the server's answer names no version");
        return result;
    }
    result.info = parsed.info;
    result.status = IsNewerVersion(parsed.info.version, currentVersion) ? UpdateStatus::Newer : UpdateStatus::UpToDate;
    return result;
}
