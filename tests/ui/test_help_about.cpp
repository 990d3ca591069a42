/*
 * Checks the built-in help window, F1 help inside modal dialogs, the about box and the main
 * window's help commands. Each test builds a TestHome first so settings and files stay inside a
 * test directory. The help window is shared: ShowHelp returns one instance that later requests
 * reuse. Main-window tests create a data module with default options and require it to report
 * Ready before building the window.
 */
#include "store/app_paths.h"
#include "app/data_module.h"
#include "support/test_home.h"
#include "ui/dialogs/form_about.h"
#include "ui/dialogs/form_db_password.h"
#include "ui/dialogs/form_help.h"
#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

TEST(HelpWindow, SearchResultOpensPageAndContentsFollow)
{
    TestHome home;
    TfmHelp *help = TfmHelp::ShowHelp(QStringLiteral("recurring.html"));
    // ShowHelp hands back the window without an owner, so the test deletes it on exit.
    std::unique_ptr<TfmHelp> owner(help);
    EXPECT_EQ(help->currentPage(), QStringLiteral("recurring.html"));
    EXPECT_TRUE(help->windowTitle().endsWith(QStringLiteral("The Recurring tab")));
    ASSERT_NE(help->lbContents->currentItem(), nullptr);
    EXPECT_EQ(help->lbContents->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("recurring.html"));
    // The same window serves the next request.
    EXPECT_EQ(TfmHelp::ShowHelp(QStringLiteral("unknown.html")), help);
    // A page that is not known falls back to index.html.
    EXPECT_EQ(help->currentPage(), QStringLiteral("index.html"));

    // Setting the text alone fills the results list, with no Enter needed.
    help->edSearch->setText(QStringLiteral("QIF"));
    ASSERT_GE(help->lbResults->count(), 1);
    help->lbResults->setCurrentRow(0);
    Q_EMIT help->lbResults->itemActivated(help->lbResults->item(0));
    EXPECT_EQ(help->currentPage(), help->lbResults->item(0)->data(Qt::UserRole).toString());
    // The opened page has a selection, the found term.
    EXPECT_TRUE(help->tbPage->textCursor().hasSelection());

    QTest::keyClick(help->edSearch, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
}

// F1 in a modal dialog opens the page about that dialog in a window the dialog does not block.
TEST(HelpWindow, F1InDialogOpensItsPage)
{
    TestHome home;
    QWidget keeper;
    // The key handler is installed before the dialog opens, so F1 works while the dialog is modal.
    TfmHelp::InstallDialogHelpKey(&keeper);
    TfmDBPassword dialog;
    QString shown;
    // exec blocks, so the key press is queued to run once its event loop has started. reject then
    // ends it.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClick(dialog.Edit1, Qt::Key_F1);
        // The help window is a child of the dialog, which keeps it usable while the dialog is
        // modal.
        if (auto *help = dialog.findChild<TfmHelp *>())
            shown = help->currentPage();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(shown, QStringLiteral("password.html"));
}

TEST(AboutBox, ProductVersionWebSiteAndLicences)
{
    TestHome home;
    TfmAbout about(QStringLiteral("https://example.test/home/"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tallowen Pro"));
    EXPECT_EQ(about.laProduct->text(), ProductDisplayName());
    EXPECT_EQ(about.laVersion->text(), QStringLiteral("Version ") + ApplicationVersion());
    EXPECT_TRUE(about.laWebSite->text().contains(QStringLiteral("href=\"https://example.test/home/\"")));
    const QString licences = about.tbLicences->toPlainText();
    EXPECT_TRUE(licences.contains(QStringLiteral("Lesser General Public License")));
    EXPECT_TRUE(licences.contains(QStringLiteral("ZETETIC LLC")));
    // English has no translator to credit.
    EXPECT_TRUE(about.laTranslator->isHidden());
}

TEST(MainWindowHelp, HelpCommandsEnabledAndDocumentationOpensTabPage)
{
    TestHome home;
    Tdm dm(Tdm::Options{});
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    TfmMain window(dm);
    // SubmitBugReport1 needs a web address, which the test build has not: see below.
    for (const char *name : {"OnlineHelp1", "Documentation1", "About1"}) {
        auto *a = window.findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
    window.pcMain()->setCurrentIndex(TfmMain::tabCategories);
    // The page follows the current tab: the categories tab opens categories.html.
    window.Documentation1Click();
    TfmHelp *shown = nullptr;
    // Documentation1Click returns nothing, so the visible help window is found among the top-level
    // widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<TfmHelp *>(w); h && h->isVisible())
            shown = h;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->currentPage(), QStringLiteral("categories.html"));
    shown->close();
}

// A build without web addresses offers no command that would lead to a page that cannot exist:
// online help opens the built-in help, and the commands that need a server are not shown.
TEST(MainWindowHelp, WithoutWebAddressesOnlineHelpOpensTheBuiltInHelp)
{
    TestHome home;
    Tdm dm(Tdm::Options{});
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    TfmMain window(dm);
    for (const char *name : {"SubmitBugReport1", "Checkforupdates1"})
        EXPECT_FALSE(window.findChild<QAction *>(QString::fromLatin1(name))->isVisible()) << name;
    // With no web address, this command opens the built-in help window instead.
    window.findChild<QAction *>(QStringLiteral("OnlineHelp1"))->trigger();
    TfmHelp *shown = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<TfmHelp *>(w); h && h->isVisible())
            shown = h;
    ASSERT_NE(shown, nullptr);
    shown->close();
}
