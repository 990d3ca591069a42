#pragma once

#include <QString>

class SettingsStore;

// The addresses of the maker's web site that the program opens or talks to. Each is a setting
// in section "Web" of the settings file, so a distribution or a test can point the program
// elsewhere; an address that is not stored takes the maker's default.
struct WebAddresses {
    QString home;              // "Web\Home": the web site, ending with "/"
    QString onlineHelp;        // "Web\OnlineHelp": Help - Online Help...
    QString feedback;          // "Web\Feedback": Help - Submit Bug/Suggestion...
    QString updateServer;      // "Web\UpdateServer": holds the version file and the downloads
    QString translationUpload; // "Web\TranslationUpload": empty = no upload is offered
    QString supportEmail;      // "Web\SupportEmail"

    static const QString DefaultHome;
    static WebAddresses read(const SettingsStore &storage);
};
