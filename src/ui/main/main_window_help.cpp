// The Help menu and the commands of the Settings menu that open the translation editor: online
// help, documentation (F1), feedback, the update check and the about box.

#include "ui/main/main_window.h"

#include "store/app_paths.h"
#include "app/data_module.h"
#include "app/web_addresses.h"
#include "i18n/form_selftranslate.h"
#include "ui/dialogs/form_about.h"
#include "ui/dialogs/form_help.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

void TfmMain::ConnectHelpCommands()
{
    const auto command = [this](const char *name, void (TfmMain::*handler)()) {
        QAction *a = m_actions.value(QString::fromLatin1(name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, handler);
    };
    // Without an address of its own the program offers no command that would open a page that
    // cannot exist: online help falls back to the built-in help, the server commands go.
    const WebAddresses web = WebAddresses::read(Storage());
    m_actions.value(QStringLiteral("SubmitBugReport1"))->setVisible(!web.feedback.isEmpty());
    m_actions.value(QStringLiteral("Checkforupdates1"))->setVisible(!web.updateServer.isEmpty());
    command("OnlineHelp1", &TfmMain::OnlineHelp1Click);
    Help1->setDefaultAction(m_actions.value(QStringLiteral("OnlineHelp1")));
    command("Documentation1", &TfmMain::Documentation1Click);
    command("SubmitBugReport1", &TfmMain::SubmitBugReport1Click);
    command("About1", &TfmMain::About1Click);
    command("Checkforupdates1", &TfmMain::Checkforupdates1Click);
    command("mnAddEditTranslation", &TfmMain::mnAddEditTranslationClick);
    BitBtn2->setEnabled(true);
    connect(BitBtn2, &QPushButton::clicked, this, &TfmMain::OnlineHelp1Click);
    // F1 in a modal dialog cannot reach the Documentation command: the dialogs get their own.
    TfmHelp::InstallDialogHelpKey(this);
}

void TfmMain::OnlineHelp1Click()
{
    const QString address = WebAddresses::read(Storage()).onlineHelp;
    if (address.isEmpty()) {
        Documentation1Click();
        return;
    }
    QDesktopServices::openUrl(QUrl(address));
}

void TfmMain::SubmitBugReport1Click()
{
    const QString address = WebAddresses::read(Storage()).feedback;
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

void TfmMain::Documentation1Click()
{
    TfmHelp::ShowHelp(TfmHelp::PageForTab(m_pcMain->currentIndex()));
}

void TfmMain::About1Click()
{
    TfmAbout::ShowAbout(WebAddresses::read(Storage()).home, this);
}

void TfmMain::mnAddEditTranslationClick()
{
    const WebAddresses web = WebAddresses::read(Storage());
    const QString current = GetTranslator().Language();
    const QString saved = TfmSelfTranslate::ShowSelfTranslate(current, QStringLiteral("tlw-pro"), ApplicationVersion(),
                                                              web.translationUpload, web.supportEmail,
                                                              m_dm.messenger(), this);
    if (saved.isEmpty())
        return;
    if (saved != current) {
        SwitchLanguage(saved);
        return;
    }
    // The file of the language in use changed: every window reads it again.
    GetTranslator().ChangeLanguage(saved);
    if (connected())
        m_dm.LoadCategories();
    RefreshAllCombos(nullptr, 0);
}
