// The help pages in every language: each page opens from the contents and from the window that
// asks for it, links and pictures lead somewhere, a translated page keeps the English page's
// structure and speaks its language's interface terms.

#include "app/data_module.h"
#include "i18n/translator.h"
#include "store/settings_store.h"
#include "support/test_home.h"
#include "ui/dialogs/form_help.h"
#include "ui/main/main_window.h"
#include "ui/window_text_ids.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kEnglish = QStringLiteral("default");

QStringList captures(const QString &html, const QString &pattern)
{
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
    QStringList found;
    for (const QRegularExpressionMatch &m : re.globalMatch(html))
        found.append(m.captured(1));
    return found;
}

// A language file's text as the window shows it: "&" marks the accelerator, "&&" is an "&".
QString shownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    return text.replace(u'\x01', u'&');
}

// A text as a page may name it: a trailing "..." or ":" left out, letter case ignored.
QString plainTerm(QString text)
{
    text = text.simplified();
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    if (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed().toLower();
}

// Every text of a language's interface, as plainTerm gives it.
QSet<QString> interfaceTerms(const QString &language)
{
    QSet<QString> terms;
    const QString code = language == kEnglish ? QStringLiteral("en") : language;
    for (const QString &line : GetTranslator().GetLanguageFile(code)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !line.startsWith(u'['))
            terms.insert(plainTerm(shownText(line.mid(equals + 1))));
    }
    return terms;
}

QString withoutPreformatted(QString html)
{
    static const QRegularExpression pre(QStringLiteral("<pre>.*?</pre>"), QRegularExpression::DotMatchesEverythingOption);
    return html.remove(pre);
}

// The block elements, pictures and links of a page in order: what a translation keeps.
QStringList structureOf(const QString &html)
{
    return captures(html, QStringLiteral("<((?:h[1-3]|ul|ol|li|table|tr|td|th|pre|img [^>]*|a [^>]*))>"));
}

struct LanguageReset {
    ~LanguageReset() { GetTranslator().ChangeLanguage(kEnglish); }
};

} // namespace

// Every page opens from the contents and from the windows that ask for it, in English and in
// every language the program speaks; its links lead to pages and its pictures exist.
TEST(HelpPages, EveryPageOpensFromContentsAndWindowsInEveryLanguage)
{
    TestHome home;
    LanguageReset reset;
    const QStringList pages = TfmHelp::Pages();
    ASSERT_GT(pages.size(), 20);
    EXPECT_EQ(pages.first(), QStringLiteral("index.html"));
    QStringList sections{QStringLiteral("report")};
    for (const TranslatedTextIds &window : WindowTranslatedTextIds())
        if (!window.section.startsWith(QStringLiteral("TfmMain")) && window.section != u"TfmHelp")
            sections.append(window.section);
    ASSERT_GT(sections.size(), 15);

    std::unique_ptr<TfmHelp> help(TfmHelp::ShowHelp(QStringLiteral("index.html")));
    for (const QString &language : QStringList{kEnglish} + TVavozozTranslator::BuiltInLanguages()) {
        SCOPED_TRACE(language.toStdString());
        // The open window follows the language.
        GetTranslator().ChangeLanguage(language);
        for (int row = 0; row < help->lbContents->count(); ++row) {
            help->lbContents->setCurrentRow(row);
            const QString page = pages.at(row);
            EXPECT_EQ(help->currentPage(), page);
            EXPECT_FALSE(help->tbPage->documentTitle().isEmpty()) << page.toStdString();
            EXPECT_EQ(help->tbPage->documentTitle(), TfmHelp::PageTitle(page, language)) << page.toStdString();
            EXPECT_EQ(help->lbContents->item(row)->text(), TfmHelp::PageTitle(page, language));
            const QString html = TfmHelp::PageHtml(page, language);
            for (const QString &link : captures(html, QStringLiteral("href=\"([^\":]+)\"")))
                EXPECT_TRUE(pages.contains(link)) << page.toStdString() << " -> " << link.toStdString();
            for (const QString &picture : captures(html, QStringLiteral("<img src=\"([^\"]+)\"")))
                EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + picture)) << page.toStdString() << ": " << picture.toStdString();
        }
        for (const QString &section : sections) {
            const QString page = TfmHelp::PageForSection(section);
            EXPECT_NE(page, QStringLiteral("index.html")) << section.toStdString();
            EXPECT_EQ(TfmHelp::ShowHelp(page), help.get());
            EXPECT_EQ(help->currentPage(), page) << section.toStdString();
            EXPECT_EQ(help->tbPage->documentTitle(), TfmHelp::PageTitle(page, language));
        }
    }
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_NE(TfmHelp::PageForTab(tab), QStringLiteral("index.html"));
    EXPECT_EQ(TfmHelp::PageForSection(QStringLiteral("TfmSomethingNew")), QStringLiteral("index.html"));
    // A language without a page of its own shows another variant's page of that language, else
    // the English page.
    EXPECT_EQ(TfmHelp::PageHtml(QStringLiteral("shortcuts.html"), QStringLiteral("xx-yy")),
              TfmHelp::PageHtml(QStringLiteral("shortcuts.html"), kEnglish));
    EXPECT_EQ(TfmHelp::PageHtml(QStringLiteral("index.html"), QStringLiteral("hr-hr")),
              TfmHelp::PageHtml(QStringLiteral("index.html"), QStringLiteral("hr")));
    EXPECT_EQ(TfmHelp::PageHtml(QStringLiteral("index.html"), QStringLiteral("fr-ca")),
              TfmHelp::PageHtml(QStringLiteral("index.html"), QStringLiteral("fr-fr")));
    EXPECT_NE(TfmHelp::PageHtml(QStringLiteral("first-steps.html"), QStringLiteral("fr-ca")),
              TfmHelp::PageHtml(QStringLiteral("first-steps.html"), QStringLiteral("fr-fr")));
}

// A translated page has the English page's headings, lists, pictures and links, no English
// sentence left (licence texts aside), and every bold term is a text of its language's
// interface; English pages name the English interface texts exactly.
TEST(HelpPages, TranslationsKeepStructureAndInterfaceTerms)
{
    static const QRegularExpression englishWord(QStringLiteral("\\b(the|and|you|your|with|which|when|this|that|from|into)\\b"),
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::UseUnicodePropertiesOption);
    const QStringList builtIn = TVavozozTranslator::BuiltInLanguages();
    for (const QString &language : QStringList{kEnglish} + TfmHelp::Languages()) {
        SCOPED_TRACE(language.toStdString());
        if (language != kEnglish) {
            EXPECT_TRUE(builtIn.contains(language));
        }
        const QSet<QString> terms = interfaceTerms(language);
        for (const QString &page : TfmHelp::Pages()) {
            if (language != kEnglish && !TfmHelp::IsTranslated(page, language))
                continue;
            const QString html = TfmHelp::PageHtml(page, language);
            for (const QString &term : captures(html, QStringLiteral("<b>(.*?)</b>"))) {
                QTextDocument plain;
                plain.setHtml(term);
                EXPECT_TRUE(terms.contains(plainTerm(plain.toPlainText())))
                    << page.toStdString() << ": " << plain.toPlainText().toStdString();
            }
            if (language == kEnglish)
                continue;
            EXPECT_EQ(structureOf(html), structureOf(TfmHelp::PageHtml(page, kEnglish))) << page.toStdString();
            QTextDocument document;
            document.setHtml(withoutPreformatted(html));
            const QRegularExpressionMatch english = englishWord.match(document.toPlainText());
            EXPECT_FALSE(english.hasMatch()) << page.toStdString() << ": \"" << english.captured(1).toStdString() << "\"";
        }
    }
}

TEST(HelpPages, SearchNeedsEveryWordAndKnowsVariants)
{
    TestHome home;
    EXPECT_TRUE(TfmHelp::Search(QStringLiteral("ctrl+f")).contains(QStringLiteral("shortcuts.html")));
    const QStringList both = TfmHelp::Search(QStringLiteral("password backup"));
    EXPECT_TRUE(both.contains(QStringLiteral("backups.html")));
    EXPECT_FALSE(both.contains(QStringLiteral("shortcuts.html")));
    EXPECT_TRUE(TfmHelp::Search(QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(TfmHelp::Search(QStringLiteral("password zyxwvut")).isEmpty());
    // The pages say "colour" and "budget file"; a user may type either word.
    for (const char *word : {"color", "Colour"})
        EXPECT_TRUE(TfmHelp::Search(QString::fromLatin1(word)).contains(QStringLiteral("category-editor.html"))) << word;
    EXPECT_TRUE(TfmHelp::Search(QStringLiteral("database")).contains(QStringLiteral("first-steps.html")));
}

// Closing the sidebar's help panel lasts; the View menu brings it back, and that lasts too.
TEST(MainWindowHelp, HelpPanelComesBackFromTheViewMenu)
{
    TestHome home;
    Tdm dm(Tdm::Options{});
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    TfmMain window(dm);
    auto *panel = window.findChild<QWidget *>(QStringLiteral("paHelp"));
    auto *close = window.findChild<QToolButton *>(QStringLiteral("sbClose"));
    auto *show = window.findChild<QAction *>(QStringLiteral("mnShowHelpPanel"));
    ASSERT_TRUE(panel && close && show);
    EXPECT_EQ(show->text(), QStringLiteral("Show Help Panel"));
    close->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(dm.Storage().readInteger(QStringLiteral("fmMain\\HideHelpPanel"), 0), 1);
    Q_EMIT window.findChild<QMenu *>(QStringLiteral("View1"))->aboutToShow();
    EXPECT_FALSE(show->isChecked());
    show->trigger();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(dm.Storage().readInteger(QStringLiteral("fmMain\\HideHelpPanel"), 1), 0);
}
