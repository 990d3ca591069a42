#pragma once

#include "i18n/translator.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

// The help window: the program's own help pages in a text browser, with a contents list and a
// full-text search over every page. The English pages are the resources ":/help/<page>"; a
// language's own page is ":/help/<language code>/<page>", and a language without a page of its own
// shows another variant's page of the same language, or else the English one. Pictures
// (":/help/img/") serve every language.
class TfmHelp : public QWidget, public ITranslatable
{
    Q_OBJECT
public:
    explicit TfmHelp(QWidget *parent = nullptr);
    ~TfmHelp() override;

    // Shows the help window at `page` ("transactions.html"; empty: the contents page). One window
    // serves the program; when a modal dialog asks, the window is opened over that dialog so the
    // dialog does not block it. Answers the window.
    static TfmHelp *ShowHelp(const QString &page, QWidget *requester = nullptr);
    // The page about a window, by its language-file section ("TfmTransaction"); the contents page
    // for a window without a page of its own.
    static QString PageForSection(const QString &section);
    // The page about a tab of the main window.
    static QString PageForTab(int tab);
    // Makes F1 in a dialog open the page about that dialog, for the life of `owner`.
    static void InstallDialogHelpKey(QObject *owner);

    // The pages in the order of the contents: the contents page, then every page it links to.
    static QStringList Pages();
    // The codes of the languages that have pages of their own ("de-de"), sorted.
    static QStringList Languages();
    // The page as shown in `language` (empty: the interface's language): its own text, else that
    // of another country's variant of the language, else the English one; empty for a page that
    // does not exist.
    static QString PageHtml(const QString &page, const QString &language = {});
    // Whether `language` has its own text of the page.
    static bool IsTranslated(const QString &page, const QString &language);
    static QString PageTitle(const QString &page, const QString &language = {});
    // The pages whose text holds every word of `query` or one of its listed variants ("colour"
    // finds "color"; letter case ignored), in contents order.
    static QStringList Search(const QString &query, const QString &language = {});

    void showPage(const QString &page);
    QString currentPage() const;

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmHelp"); }
    void Translate(int iKey, const QString &value) override;
    // A new language: the contents and the page are shown in it.
    void PostTranslate() override;
    static QList<int> TranslatedTextIds();

    QTabWidget *pcNavigation;
    QListWidget *lbContents;
    QLineEdit *edSearch;
    QListWidget *lbResults;
    QTextBrowser *tbPage;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void runSearch();
    void resultChosen();

    QString m_caption;
};
