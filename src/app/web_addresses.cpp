#include "app/web_addresses.h"

#include "store/app_paths.h"
#include "store/settings_store.h"

// The build's defaults (see the TALLOWEN_WEB_* cache variables in CMakeLists.txt). A build that
// names only the home page gets the other server addresses below it.
#ifndef TALLOWEN_WEB_HOME
#define TALLOWEN_WEB_HOME ""
#endif
#ifndef TALLOWEN_WEB_ONLINE_HELP
#define TALLOWEN_WEB_ONLINE_HELP ""
#endif
#ifndef TALLOWEN_WEB_FEEDBACK
#define TALLOWEN_WEB_FEEDBACK ""
#endif
#ifndef TALLOWEN_WEB_UPDATE_SERVER
#define TALLOWEN_WEB_UPDATE_SERVER ""
#endif
#ifndef TALLOWEN_WEB_TRANSLATION_UPLOAD
#define TALLOWEN_WEB_TRANSLATION_UPLOAD ""
#endif
#ifndef TALLOWEN_WEB_SUPPORT_EMAIL
#define TALLOWEN_WEB_SUPPORT_EMAIL ""
#endif

namespace {

// The stored address, or the build's default; a default left empty falls back to `derived`
// (built from the home page, or empty when there is none).
QString readAddress(const SettingsStore &storage, const char *key, const char *buildDefault, const QString &derived)
{
    const QString fallback = *buildDefault ? QString::fromUtf8(buildDefault) : derived;
    return storage.readString(QStringLiteral("Web\\") + QLatin1StringView(key), fallback).trimmed();
}

} // namespace

WebAddresses WebAddresses::read(const SettingsStore &storage)
{
    WebAddresses a;
    a.home = readAddress(storage, "Home", TALLOWEN_WEB_HOME, QString());
    if (!a.home.isEmpty() && !a.home.endsWith(u'/'))
        a.home += u'/';
    const auto below = [&a](const QString &path) { return a.home.isEmpty() ? QString() : a.home + path; };
    a.onlineHelp = readAddress(storage, "OnlineHelp", TALLOWEN_WEB_ONLINE_HELP,
                               below(QStringLiteral("gettips?version=") + ApplicationVersion()));
    a.feedback = readAddress(storage, "Feedback", TALLOWEN_WEB_FEEDBACK, below(QStringLiteral("feedback")));
    a.updateServer = readAddress(storage, "UpdateServer", TALLOWEN_WEB_UPDATE_SERVER, a.home);
    a.translationUpload = readAddress(storage, "TranslationUpload", TALLOWEN_WEB_TRANSLATION_UPLOAD,
                                      below(QStringLiteral("lib/translate.php")));
    a.supportEmail = readAddress(storage, "SupportEmail", TALLOWEN_WEB_SUPPORT_EMAIL, QString());
    return a;
}
