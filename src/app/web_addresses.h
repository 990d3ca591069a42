#pragma once

#include <QString>

class SettingsStore;

// The addresses of the maker's web site that the program opens or talks to. Each has a default
// chosen when the program is built (the CMake cache variables TALLOWEN_WEB_*, empty unless the
// build sets them) and a setting in section "Web" of the settings file that overrides it, so a
// distribution or a test can point the program elsewhere. An empty address means the program has
// no such place: the help commands fall back to the built-in help, and the commands that need a
// server are not offered.
struct WebAddresses {
    QString home;              // "Web\Home": the web site, ending with "/"; empty: none
    QString onlineHelp;        // "Web\OnlineHelp": Help - Online Help...
    QString feedback;          // "Web\Feedback": Help - Submit Bug/Suggestion...
    QString updateServer;      // "Web\UpdateServer": holds the version file and the downloads
    QString translationUpload; // "Web\TranslationUpload": empty = no upload is offered
    QString supportEmail;      // "Web\SupportEmail"

    static WebAddresses read(const SettingsStore &storage);
};
