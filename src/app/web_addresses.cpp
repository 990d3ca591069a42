#include "app/web_addresses.h"

#include "store/app_paths.h"
#include "store/settings_store.h"

// The maker's web site. The reserved ".example" name stands in until the site has its address;
// every address below derives from the stored "Web\Home" unless it is stored itself.
const QString WebAddresses::DefaultHome = QStringLiteral("https://www.tallowen.example/");

WebAddresses WebAddresses::read(const SettingsStore &storage)
{
    WebAddresses a;
    a.home = storage.readString(QStringLiteral("Web\\Home"), DefaultHome);
    if (!a.home.endsWith(u'/'))
        a.home += u'/';
    a.onlineHelp = storage.readString(QStringLiteral("Web\\OnlineHelp"),
                                      a.home + QStringLiteral("gettips?version=") + ApplicationVersion());
    a.feedback = storage.readString(QStringLiteral("Web\\Feedback"), a.home + QStringLiteral("feedback"));
    a.updateServer = storage.readString(QStringLiteral("Web\\UpdateServer"), a.home);
    a.translationUpload = storage.readString(QStringLiteral("Web\\TranslationUpload"),
                                             a.home + QStringLiteral("lib/translate.php"));
    a.supportEmail = storage.readString(QStringLiteral("Web\\SupportEmail"), QStringLiteral("support@tallowen.example"));
    return a;
}
