#pragma once

#include <QString>
#include <QUrl>

// The update check: the version file on the update server names the newest version.
//
// The version file is plain text of "name=value" lines: "version" (the newest version, as
// "1.9.3.0"), "description" (shown to the user) and "sha256" (the SHA-256 of the program
// download, 64 hex digits); other lines are ignored. Versions compare as numbers: 1.9.10 is
// newer than 1.9.3.

struct VersionInfo {
    QString version;
    QString description;
    QString sha256; // lower-case hex; empty when the file names none
};

// The values of a version file; nullopt-like `ok == false` when it has no usable "version" line
// (an error page served in its place, say).
struct ParsedVersionFile {
    bool ok = false;
    VersionInfo info;
};
ParsedVersionFile ParseVersionFile(const QByteArray &content);

// Whether `remote` is a newer version than `current`; false when either is no version number.
bool IsNewerVersion(const QString &remote, const QString &current);

// Updates travel over HTTPS only. Plain HTTP is allowed for a server on this machine (a test
// server on the loopback address), where nothing can listen in between.
bool IsAllowedUpdateUrl(const QUrl &url);

// The addresses on the update server (`server` is its base address).
QUrl VersionFileUrl(const QString &server);
QUrl ProgramDownloadUrl(const QString &server);
QUrl DownloadPageUrl(const QString &server);

enum class UpdateStatus { UpToDate, Newer, NotAvailable };

struct UpdateCheckResult {
    UpdateStatus status = UpdateStatus::NotAvailable;
    VersionInfo info; // the server's answer for UpToDate and Newer
    QString reason;   // why, for NotAvailable
};

// Reads the version file and compares its version with `currentVersion`. Waits for the answer
// (at most `timeoutMs` without data) while the event loop keeps running, so windows stay alive.
UpdateCheckResult CheckForNewVersion(const QUrl &versionUrl, const QString &currentVersion, int timeoutMs = 15000);
