/*
 * Help window that shows HTML pages from the Qt resources under /help, with a contents tab, a
 * search tab and a page browser. The set and order of pages come from the English index. Each page
 * is looked up in the folders of the current or given language, falling back to the English page
 * at the resource root. One help window for the main program is kept in g_helpWindow, while a
 * request from a dialog gets a window owned by that dialog. An application-wide event filter turns
 * F1 in a dialog into the page mapped from the dialog's translation section name.
 */
#include "ui/dialogs/form_help.h"

#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The browser loads pages by this English address; HelpBrowser swaps in the page in the current
// language.
const QString kRoot = QStringLiteral("qrc:/help/");
const QString kContents = QStringLiteral("index.html");

// Returns an empty string when the file is missing or unreadable. Callers treat empty as not
// found, so an empty page file counts as missing.
QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString languageOrCurrent(const QString &language)
{
    // An empty language means the translator's current one.
    return language.isEmpty() ? GetTranslator().Language() : language;
}

// The plain text of every page in one language, read once: the search runs over it.
const QHash<QString, QString> &pageTexts(const QString &language)
{
    // Keyed by language, filled on the first search in that language and never cleared. Pages go
    // through QTextDocument so that markup does not match search words.
    static QHash<QString, QHash<QString, QString>> texts;
    auto found = texts.find(language);
    if (found == texts.end()) {
        QHash<QString, QString> result;
        for (const QString &page : TfmHelp::Pages()) {
            QTextDocument document;
            document.setHtml(TfmHelp::PageHtml(page, language));
            result.insert(page, document.toPlainText());
        }
        found = texts.insert(language, result);
    }
    return *found;
}

// The folders a language's pages are looked for in, in order. A country's variant shares the
// pages it does not word differently ("hr-hr" reads "hr", "fr-ca" reads "fr-fr"); the English
// pages, outside every folder, come after these.
QStringList languageFolders(const QString &code)
{
    // For a code without a dash, base equals the code, so only other folders that start with the
    // code and a dash are added after it.
    const QString base = code.section(u'-', 0, 0);
    QStringList folders{code};
    if (base != code)
        folders.append(base);
    for (const QString &other : TfmHelp::Languages())
        if (other.startsWith(base + u'-') && other != code)
            folders.append(other);
    return folders;
}

// Words a user may type for the same thing: each line of "words.txt" lists them, separated by
// commas. A language's list adds to the English one, since its pages may fall back to English.
QList<QStringList> wordVariants(const QString &language)
{
    // The English list comes first, then each language folder's list in folder order. Lines with
    // fewer than two words are dropped, since they give no alternative.
    QStringList paths{QStringLiteral(":/help/words.txt")};
    for (const QString &folder : languageFolders(language))
        paths.append(QStringLiteral(":/help/%1/words.txt").arg(folder));
    QList<QStringList> groups;
    for (const QString &path : std::as_const(paths)) {
        for (const QString &line : readResource(path).split(u'\n', Qt::SkipEmptyParts)) {
            QStringList group;
            for (const QString &word : line.split(u','))
                if (!word.trimmed().isEmpty())
                    group.append(word.trimmed());
            if (group.size() > 1)
                groups.append(group);
        }
    }
    return groups;
}

// The help browser asks for every page by its English address; the page comes in the window's
// language where there is one, so links between pages need no language of their own.
class HelpBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override
    {
        // Only HTML under qrc:/help/ is replaced, and only by file name, so any subfolder in the
        // address is ignored. Images, and pages PageHtml cannot find, go to QTextBrowser's own
        // loading.
        if (type == QTextDocument::HtmlResource && name.scheme() == u"qrc" && name.path().startsWith(u"/help/")) {
            const QString html = TfmHelp::PageHtml(name.fileName());
            if (!html.isEmpty())
                return html;
        }
        return QTextBrowser::loadResource(type, name);
    }
};

// The pointer turns null once the window deletes itself on close, and ShowHelp then makes a new
// one.
QPointer<TfmHelp> g_helpWindow;

// F1 while a dialog is active: the main window's F1 command cannot reach a modal dialog.
class DialogHelpKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only plain F1 is handled. With a modifier, or when no dialog is active, the event passes
        // on unchanged.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1
            || static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        // The active modal widget comes first, and then the active window.
        QWidget *active = QApplication::activeModalWidget();
        if (!active)
            active = QApplication::activeWindow();
        auto *dialog = qobject_cast<QDialog *>(active);
        if (!dialog)
            return QObject::eventFilter(watched, event);
        const auto *translatable = dynamic_cast<const ITranslatable *>(dialog);
        // The print preview is Qt's own dialog: it shows a report.
        const QString section = translatable                                  ? translatable->GetTranslateSectionName()
                                : dialog->inherits("QPrintPreviewDialog") ? QStringLiteral("report")
                                                                              : QString();
        // A section with no entry, or an empty one, leads to the contents page. Returning true
        // consumes the key.
        TfmHelp::ShowHelp(TfmHelp::PageForSection(section), dialog);
        return true;
    }
};

} // namespace

TfmHelp::TfmHelp(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , pcNavigation(new QTabWidget(this))
    , lbContents(new QListWidget(this))
    , edSearch(new QLineEdit(this))
    , lbResults(new QListWidget(this))
    , tbPage(new HelpBrowser(this))
{
    setObjectName(QStringLiteral("fmHelp"));
    // Closing the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose);

    // Each item keeps its page name as data; PostTranslate gives it the page's title as text.
    for (const QString &page : Pages()) {
        auto *item = new QListWidgetItem(lbContents);
        item->setData(Qt::UserRole, page);
    }
    auto *searchPage = new QWidget(this);
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(edSearch);
    searchLayout->addWidget(lbResults, 1);
    edSearch->setClearButtonEnabled(true);
    pcNavigation->addTab(lbContents, QString());
    pcNavigation->addTab(searchPage, QString());

    tbPage->setOpenExternalLinks(true);
    // Lets relative references inside pages, such as images, resolve under :/help.
    tbPage->setSearchPaths({QStringLiteral(":/help")});

    auto *splitter = new QSplitter(this);
    splitter->addWidget(pcNavigation);
    splitter->addWidget(tbPage);
    splitter->setStretchFactor(1, 1);
    // The contents list as wide as its longest title.
    splitter->setSizes({lbContents->sizeHintForColumn(0) + 2 * lbContents->frameWidth() + 24, 640});
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
    resize(1000, 640);

    connect(lbContents, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        // Skips reloading when the item is the page already shown.
        if (item && item->data(Qt::UserRole).toString() != currentPage())
            showPage(item->data(Qt::UserRole).toString());
    });
    connect(pcNavigation, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            edSearch->setFocus();
    });
    connect(edSearch, &QLineEdit::returnPressed, this, &TfmHelp::runSearch);
    // The search runs on every keystroke, and again on Enter.
    connect(edSearch, &QLineEdit::textChanged, this, &TfmHelp::runSearch);
    connect(lbResults, &QListWidget::itemActivated, this, &TfmHelp::resultChosen);
    connect(lbResults, &QListWidget::itemClicked, this, &TfmHelp::resultChosen);
    // Keeps the caption and the contents selection in step with links followed inside pages. The
    // selection is set with signals blocked, so it does not call showPage again.
    connect(tbPage, &QTextBrowser::sourceChanged, this, [this](const QUrl &source) {
        setWindowTitle(m_caption + QStringLiteral(" - ") + tbPage->documentTitle());
        // The browser's own source() may not have moved on yet while it tells.
        const QString page = source.fileName();
        for (int row = 0; row < lbContents->count(); ++row) {
            if (lbContents->item(row)->data(Qt::UserRole).toString() == page) {
                const QSignalBlocker block(lbContents);
                lbContents->setCurrentRow(row);
            }
        }
    });

    // The texts come from TranslatedText for this section, and then the translator applies them to
    // the form.
    for (const int id : TranslatedTextIds())
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
}

TfmHelp::~TfmHelp()
{
    GetTranslator().RemoveForm(this);
}

QList<int> TfmHelp::TranslatedTextIds()
{
    return {65001, 65002, 65003, 65004};
}

void TfmHelp::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 65001:
        // Kept so that the sourceChanged handler can build the caption with each page's title.
        m_caption = value;
        tbPage->setAccessibleName(value);
        setWindowTitle(tbPage->documentTitle().isEmpty() ? value : value + QStringLiteral(" - ") + tbPage->documentTitle());
        break;
    case 65002:
        pcNavigation->setTabText(0, value);
        lbContents->setAccessibleName(value);
        break;
    case 65003:
        pcNavigation->setTabText(1, value);
        lbResults->setAccessibleName(value);
        break;
    case 65004:
        edSearch->setPlaceholderText(value);
        edSearch->setAccessibleName(value);
        break;
    default:
        break;
    }
}

// Runs after a language change: the contents titles are read again in the new language, the shown
// page is reloaded in it, and the search is repeated.
void TfmHelp::PostTranslate()
{
    for (int row = 0; row < lbContents->count(); ++row) {
        QListWidgetItem *item = lbContents->item(row);
        item->setText(PageTitle(item->data(Qt::UserRole).toString()));
    }
    if (!tbPage->source().isEmpty())
        tbPage->reload();
    runSearch();
}

QStringList TfmHelp::Pages()
{
    // The English contents decide the order and the set of pages for every language.
    static const QStringList pages = [] {
        QStringList result{kContents};
        static const QRegularExpression link(QStringLiteral("href=\"([a-z0-9-]+\\.html)\""));
        for (const QRegularExpressionMatch &m : link.globalMatch(readResource(QStringLiteral(":/help/") + kContents))) {
            if (!result.contains(m.captured(1)))
                result.append(m.captured(1));
        }
        return result;
    }();
    return pages;
}

QStringList TfmHelp::Languages()
{
    // The language codes are the folder names under :/help, except the image folder.
    QStringList codes = QDir(QStringLiteral(":/help")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    codes.removeAll(QStringLiteral("img"));
    return codes;
}

QString TfmHelp::PageHtml(const QString &page, const QString &language)
{
    // The first non-empty file found in the language's folders wins; otherwise the English page at
    // the root is used.
    for (const QString &folder : languageFolders(languageOrCurrent(language))) {
        const QString html = readResource(QStringLiteral(":/help/%1/%2").arg(folder, page));
        if (!html.isEmpty())
            return html;
    }
    return readResource(QStringLiteral(":/help/") + page);
}

bool TfmHelp::IsTranslated(const QString &page, const QString &language)
{
    // Checks only the exact folder, not the ones PageHtml falls back to.
    return QFile::exists(QStringLiteral(":/help/%1/%2").arg(language, page));
}

QString TfmHelp::PageTitle(const QString &page, const QString &language)
{
    // The title is the shortest match. A missing title, or one that spans lines, gives an empty
    // string.
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"));
    return title.match(PageHtml(page, language)).captured(1);
}

QStringList TfmHelp::Search(const QString &query, const QString &language)
{
    // The query is split at spaces only. Every word must appear on a page as a case-insensitive
    // substring, either itself or any word of a variant group that contains it. With a group
    // "entry,transaction", the query "delete entry" finds pages holding "delete" and either
    // "entry" or "transaction". Results follow the order of Pages.
    const QStringList words = query.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QString lang = languageOrCurrent(language);
    const QList<QStringList> variants = wordVariants(lang);
    // Each word of the query with the words that stand for the same thing.
    QList<QStringList> alternatives;
    for (const QString &word : words) {
        QStringList any{word};
        for (const QStringList &group : variants)
            if (group.contains(word, Qt::CaseInsensitive))
                any += group;
        alternatives.append(any);
    }
    QStringList found;
    for (const QString &page : Pages()) {
        const QString &text = pageTexts(lang).value(page);
        const auto onPage = [&](const QStringList &any) {
            return std::any_of(any.begin(), any.end(), [&](const QString &w) { return text.contains(w, Qt::CaseInsensitive); });
        };
        if (std::all_of(alternatives.begin(), alternatives.end(), onPage))
            found.append(page);
    }
    return found;
}

QString TfmHelp::PageForSection(const QString &section)
{
    static const QHash<QString, QString> pages{
        {QStringLiteral("tfmtransaction"), QStringLiteral("transaction-editor.html")},
        {QStringLiteral("tfmschedule"), QStringLiteral("recurring-editor.html")},
        {QStringLiteral("tfmapprovetransactions"), QStringLiteral("recurring-editor.html")},
        {QStringLiteral("tfmcategory"), QStringLiteral("category-editor.html")},
        {QStringLiteral("tfmreplacedeletingcategory"), QStringLiteral("category-editor.html")},
        {QStringLiteral("tfminitialsetup"), QStringLiteral("category-editor.html")},
        {QStringLiteral("tfmcsvconfig"), QStringLiteral("import.html")},
        {QStringLiteral("tfmimporttransactions"), QStringLiteral("import.html")},
        {QStringLiteral("tfmimportloading"), QStringLiteral("import.html")},
        {QStringLiteral("tfmwelcome"), QStringLiteral("budget-files.html")},
        {QStringLiteral("tfmbudgetfilemanager"), QStringLiteral("budget-files.html")},
        {QStringLiteral("tfmbackupsetup"), QStringLiteral("backups.html")},
        {QStringLiteral("tfmrestorebackup"), QStringLiteral("backups.html")},
        {QStringLiteral("tfmdbpassword"), QStringLiteral("password.html")},
        {QStringLiteral("tfmsetdbpassword"), QStringLiteral("password.html")},
        {QStringLiteral("tfmbulkdelete"), QStringLiteral("tools.html")},
        {QStringLiteral("tfmtransactionview"), QStringLiteral("tools.html")},
        {QStringLiteral("tfmselftranslate"), QStringLiteral("language.html")},
        {QStringLiteral("tfmupdatecheck"), QStringLiteral("updates.html")},
        {QStringLiteral("tfmselfupdate"), QStringLiteral("updates.html")},
        {QStringLiteral("tfmabout"), QStringLiteral("licences.html")},
        {QStringLiteral("report"), QStringLiteral("reports.html")},
    };
    // The section is matched in lower case; an unknown one gives the contents page.
    return pages.value(section.toLower(), kContents);
}

QString TfmHelp::PageForTab(int tab)
{
    // Tabs 0 to 3 have their own pages; any other number gives the contents page.
    switch (tab) {
    case 0:
        return QStringLiteral("transactions.html");
    case 1:
        return QStringLiteral("recurring.html");
    case 2:
        return QStringLiteral("categories.html");
    case 3:
        return QStringLiteral("overview.html");
    default:
        return kContents;
    }
}

TfmHelp *TfmHelp::ShowHelp(const QString &page, QWidget *requester)
{
    // A window over a modal dialog goes with that dialog; the program's own window is kept.
    QWidget *owner = qobject_cast<QDialog *>(requester) ? requester : nullptr;
    TfmHelp *window = g_helpWindow;
    if (!window || window->parentWidget() != owner) {
        window = new TfmHelp(owner);
        if (!owner)
            g_helpWindow = window;
    }
    window->showPage(page);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void TfmHelp::InstallDialogHelpKey(QObject *owner)
{
    // The filter is a child of owner and is deleted with it; because it is installed on the whole
    // application, one call is enough.
    qApp->installEventFilter(new DialogHelpKey(owner));
}

void TfmHelp::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the help window as it would a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfmHelp::showPage(const QString &page)
{
    // A page name that is not in Pages shows the contents instead.
    const QString name = Pages().contains(page) ? page : kContents;
    tbPage->setSource(QUrl(kRoot + name));
}

QString TfmHelp::currentPage() const
{
    return tbPage->source().fileName();
}

void TfmHelp::runSearch()
{
    lbResults->clear();
    for (const QString &page : Search(edSearch->text())) {
        auto *item = new QListWidgetItem(PageTitle(page), lbResults);
        item->setData(Qt::UserRole, page);
    }
}

void TfmHelp::resultChosen()
{
    // Both a click and activation lead here; nothing happens without a current item.
    const QListWidgetItem *item = lbResults->currentItem();
    if (!item)
        return;
    showPage(item->data(Qt::UserRole).toString());
    // Mark the first word of the search on the page.
    const QString first = edSearch->text().split(u' ', Qt::SkipEmptyParts).value(0);
    // Only the first word is marked, at its first match on the page.
    if (!first.isEmpty())
        tbPage->find(first);
}
