/*
 * Tests the translator from language-file parsing up to the data module and the command-line
 * program. LanguageFileContent splits a file into sections of key=value lines. The translator
 * picks a file from its search folders or a built-in resource for each language. It hands a
 * participant the texts of its section one by one, then calls PostTranslate, and repeats this for
 * every registered participant when the language changes. Participant writes every callback into a
 * log shared with other participants, so one list shows the order across all of them, and tests
 * that switch the process-wide translator hold a LanguageGuard.
 */
#include "app/data_module.h"
#include "i18n/translator.h"
#include "store/settings_store.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records what the translator hands over, into a log shared by several participants so the
// order across them shows.
class Participant : public ITranslatable
{
public:
    // The log is borrowed, not owned, so it must outlive the participant, as the test-local lists
    // here do.
    Participant(QString section, QStringList *log) : m_section(std::move(section)), m_log(log) {}
    QString GetTranslateSectionName() const override { return m_section; }
    void Translate(int iKey, const QString &value) override
    {
        // A later text for the same key replaces the earlier one, so after a language change texts
        // holds the new language's value.
        texts.insert(iKey, value);
        // Entries read section:key=value, for example "TfmA:1=Eins", and the tests compare them
        // whole.
        m_log->append(QStringLiteral("%1:%2=%3").arg(m_section).arg(iKey).arg(value));
    }
    // Logged after the participant's last text, so "section:post" marks where one participant ends
    // and the next begins.
    void PostTranslate() override { m_log->append(m_section + QStringLiteral(":post")); }

    QHash<int, QString> texts;

private:
    QString m_section;
    QStringList *m_log;
};

// A failed open marks the test failed and returns from this helper only, so the calling test
// carries on.
void writeFile(const QString &fileName, const QByteArray &content)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Restores the process-wide translator's language after a test that switches it.
struct LanguageGuard {
    QString saved = GetTranslator().Language();
    // Runs even when an ASSERT leaves the test early, so a failed test does not leave the next one
    // in another language.
    ~LanguageGuard() { GetTranslator().ChangeLanguage(saved); }
};

} // namespace

TEST(LanguageFile, SectionsEntriesAndTrimming)
{
    const LanguageFileContent content = LanguageFileContent::fromUtf8(
        "\xEF\xBB\xBF"               // byte-order mark
        "1=before any header\r\n"
        "\n"
        "[TfmImportTransactions]\r\n"
        "21006=  Lernen \r\n"
        "21003= a = b\n"
        "abc=not a number\n"
        "no equals sign\n"
        "text before [tfmMain] and after\n"
        "29075=Transactions\n"
        "[TfmImportTransactions]\n"  // a second section of the same name loses on lookup
        "21006=second\n"
        "[Empty]\n"
        "[credits\n"                 // no closing bracket: the name runs to the end of the line
        "1=Someone\n");

    // Section names match without regard to case, and values are trimmed on both sides, so "
    // Lernen " gives "Lernen". Of the two sections with this name, only the first is read.
    EXPECT_EQ(content.text(QStringLiteral("TFMIMPORTTRANSACTIONS"), 21006), QStringLiteral("Lernen"));
    // Only the first '=' splits a line, so "21003= a = b" gives the value "a = b".
    EXPECT_EQ(content.text(QStringLiteral("TfmImportTransactions"), 21003), QStringLiteral("a = b"));
    EXPECT_EQ(content.text(QStringLiteral("TfmImportTransactions"), 0), QString()); // unreadable ids are 0
    EXPECT_EQ(content.text(QStringLiteral("TfmMain"), 29075), QStringLiteral("Transactions"));
    EXPECT_EQ(content.text(QStringLiteral("credits"), 1), QStringLiteral("Someone"));
    // A section with no section of its own, or an empty one, reads the lines before the first header.
    EXPECT_EQ(content.text(QStringLiteral("TfmAbout"), 1), QStringLiteral("before any header"));
    EXPECT_EQ(content.text(QStringLiteral("Empty"), 1), QStringLiteral("before any header"));

    QStringList names;
    for (const auto &s : content.sections())
        names << s.name;
    // The lines before the first header form a section named "---default---", listed first. Names
    // keep the case written between the brackets, and both TfmImportTransactions sections stay in
    // file order. [Empty] has no lines and leaves no section at all.
    EXPECT_EQ(names, (QStringList{QStringLiteral("---default---"), QStringLiteral("TfmImportTransactions"),
                                  QStringLiteral("tfmMain"), QStringLiteral("TfmImportTransactions"),
                                  QStringLiteral("credits")}));
    // Only the first of the two same-named sections is counted: its four lines are 21006, 21003,
    // the word-keyed line and the line without '='.
    EXPECT_EQ(content.sectionLines(QStringLiteral("tfmimporttransactions")).size(), 4);

    // Without lines before the first header a missing section gives nothing.
    const LanguageFileContent noDefault = LanguageFileContent::fromUtf8("[TDM]\n30020=Unbekannt\n");
    // Starting at true shows that text() writes false rather than leaving the flag alone.
    bool found = true;
    // This file has no lines before [TDM], so there is no default section for TfmMain to fall back
    // to.
    EXPECT_EQ(noDefault.text(QStringLiteral("TfmMain"), 30020, &found), QString());
    EXPECT_FALSE(found);
}

TEST(Translator, AppliesSectionInOrderThenPostTranslate)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("xx.lng")),
              "9=shared\n[TfmA]\n2=second\n1=first\nnonsense\n[TfmB]\n[TDM]\n30020=\n");
    // A private translator, so nothing here touches the process-wide one that other tests use.
    TVavozozTranslator translator(QStringLiteral("Tallowen"), QLocale(QLocale::English, QLocale::UnitedStates));
    translator.AddPath(dir.path());
    translator.ChangeLanguage(QStringLiteral("xx"));

    QStringList log;
    Participant a(QStringLiteral("tfma"), &log), b(QStringLiteral("TfmB"), &log), c(QStringLiteral("TfmC"), &log),
        tdm(QStringLiteral("TDM"), &log);
    translator.Translate(&a);
    translator.Translate(&b);
    translator.Translate(&c);
    translator.Translate(&tdm);
    // Texts arrive in file order, 2 before 1, and the line without '=' arrives as key 0 with an
    // empty text. Each PostTranslate comes before the next participant's first text. TfmC has no
    // section at all and, like TfmB, gets the lines before the first header.
    EXPECT_EQ(log, (QStringList{QStringLiteral("tfma:2=second"), QStringLiteral("tfma:1=first"),
                                QStringLiteral("tfma:0="), QStringLiteral("tfma:post"),
                                // TfmB's section has no lines, so it counts as missing
                                QStringLiteral("TfmB:9=shared"), QStringLiteral("TfmB:post"),
                                QStringLiteral("TfmC:9=shared"), QStringLiteral("TfmC:post"),
                                // an empty text is not translated yet
                                QStringLiteral("TDM:30020=Unknown"), QStringLiteral("TDM:post")}));
}

TEST(Translator, LanguageChangeReachesEveryRegisteredParticipant)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("de-de.lng")), "[TfmA]\n1=Eins\n[TfmB]\n1=Zwei\n");
    writeFile(dir.filePath(QStringLiteral("fr-fr.lng")), "[TfmA]\n1=Un\n[TfmB]\n1=Deux\n");
    TVavozozTranslator translator(QStringLiteral("Tallowen"), QLocale(QLocale::English, QLocale::UnitedStates));
    translator.AddPath(dir.path());

    QStringList log;
    // gone shares a's section name, so removing it below shows that removal goes by the object,
    // not by the name.
    Participant a(QStringLiteral("TfmA"), &log), b(QStringLiteral("TfmB"), &log), gone(QStringLiteral("TfmA"), &log);
    translator.Translate(&a);
    translator.Translate(&b);
    translator.Translate(&b); // registers once
    translator.Translate(&gone);
    translator.RemoveForm(&gone);
    gone.texts.clear();

    log.clear();
    // The change re-translates the registered participants in the order they were first
    // registered: b only once despite its two registrations, and gone not at all.
    translator.ChangeLanguage(QStringLiteral("de-de"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("TfmA:1=Eins"), QStringLiteral("TfmA:post"),
                                QStringLiteral("TfmB:1=Zwei"), QStringLiteral("TfmB:post")}));
    log.clear();
    translator.ChangeLanguage(QStringLiteral("fr-fr"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("TfmA:1=Un"), QStringLiteral("TfmA:post"),
                                QStringLiteral("TfmB:1=Deux"), QStringLiteral("TfmB:post")}));
    EXPECT_TRUE(gone.texts.isEmpty());
}

TEST(Translator, FileInSearchFolderWinsOverBuiltInLanguage)
{
    QTemporaryDir program, data;
    TVavozozTranslator translator(QStringLiteral("Tallowen"), QLocale(QLocale::English, QLocale::UnitedStates));
    translator.AddPath(program.path());
    translator.AddPath(data.path());
    translator.AddPath(program.path()); // already listed: stays where it is
    // Each path gains a trailing '/'. The later-added data folder comes first, and adding the
    // program folder again leaves it last.
    EXPECT_EQ(translator.PathList(), (QStringList{data.path() + u'/', program.path() + u'/'}));
    EXPECT_EQ(translator.GetPathToWrite(), data.path() + u'/');

    EXPECT_EQ(translator.GetTranslationType(QStringLiteral("en")), TTranlationLanguageFileType::tlftResource);
    // As "pt-br" giving "LNG_PT_BR" shows, a resource name is "LNG_" plus the code in capitals
    // with '-' turned into '_'.
    EXPECT_EQ(translator.GetResourceLanguageFileName(QStringLiteral("pt-br")), QStringLiteral("LNG_PT_BR"));
    EXPECT_EQ(translator.GetFileName(QStringLiteral("en")), program.path() + QStringLiteral("/en.lng"));
    translator.ChangeLanguage(QStringLiteral("en"));
    EXPECT_EQ(translator.Text(QStringLiteral("TDM"), 30020), QStringLiteral("Unknown"));

    writeFile(program.filePath(QStringLiteral("en.lng")), "[TDM]\n30020=from the program folder\n");
    writeFile(data.filePath(QStringLiteral("en.lng")), "[TDM]\n30020=from the data folder\n");
    EXPECT_EQ(translator.GetTranslationType(QStringLiteral("en")), TTranlationLanguageFileType::tlftFile);
    // Both folders hold en.lng, and the data folder's copy wins because that folder is listed
    // first.
    EXPECT_EQ(translator.GetFileName(QStringLiteral("en")), data.filePath(QStringLiteral("en.lng")));
    QStringList log;
    Participant tdm(QStringLiteral("tdm"), &log);
    translator.Translate(&tdm); // reads the file again
    EXPECT_EQ(tdm.texts.value(30020), QStringLiteral("from the data folder"));

    // Only language codes name files.
    writeFile(data.filePath(QStringLiteral("evil.lng")), "[TDM]\n30020=x\n");
    // "../evil" is not a language code, so it is not available even though evil.lng exists in the
    // data folder.
    EXPECT_EQ(translator.GetTranslationType(QStringLiteral("../evil")), TTranlationLanguageFileType::tlftNotAvailable);
    EXPECT_THROW(translator.ChangeLanguage(QStringLiteral("../evil")), std::invalid_argument);
    // evil.lng is left out: only file names that are language codes count.
    EXPECT_EQ(translator.FileLanguages(), QStringList{QStringLiteral("en")});
}

TEST(Translator, MissingLanguageOrTextFallsBackToBuiltInEnglish)
{
    LanguageGuard guard;
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("de-de.lng")), "[TDM]\n30020=Unbekannt\n30001=\n");
    // Adds the folder to the translator that GetTranslator returns, which is the one
    // TranslatedText reads.
    AddTranslationPath(dir.path());
    TVavozozTranslator &translator = GetTranslator();

    translator.ChangeLanguage(QStringLiteral("de-de"));
    EXPECT_EQ(TranslatedText(QStringLiteral("TDM"), 30020), QStringLiteral("Unbekannt"));
    EXPECT_EQ(TranslatedText(QStringLiteral("TDM"), 30039), QStringLiteral("Delete this record?"));
    EXPECT_EQ(TranslatedText(QStringLiteral("TDM"), 30001), QStringLiteral("Add new...")); // empty translation

    // An unknown code and DefaultLanguage both change without error, leave no content, and send
    // every text back to built-in English.
    for (const QString &code : {QStringLiteral("xx-yy"), TVavozozTranslator::DefaultLanguage}) {
        translator.ChangeLanguage(code);
        EXPECT_FALSE(translator.IsTranslationAvailable(code));
        EXPECT_TRUE(translator.Content().isEmpty());
        EXPECT_EQ(TranslatedText(QStringLiteral("TDM"), 30020), QStringLiteral("Unknown"));
    }
}

TEST(Translator, DefaultAvailableLanguageFollowsTheUsersLocale)
{
    QTemporaryDir dir;
    // A fresh translator for each call, so each choice sees the files the folder holds at that
    // moment.
    const auto choose = [&](const QLocale &locale) {
        TVavozozTranslator translator(QStringLiteral("Tallowen"), locale);
        translator.AddPath(dir.path());
        return translator.GetDefaultAvailableLanguage();
    };
    const QLocale swiss(QLocale::German, QLocale::Switzerland);
    EXPECT_EQ(choose(QLocale(QLocale::English, QLocale::UnitedKingdom)), QStringLiteral("en"));
    EXPECT_EQ(choose(QLocale::c()), QStringLiteral("en"));
    // With neither de-ch.lng nor de.lng present, Swiss German gets "default", even though German
    // for Germany is offered as built in; de-de is not taken for de-ch.
    EXPECT_EQ(choose(swiss), QStringLiteral("default"));
    writeFile(dir.filePath(QStringLiteral("de.lng")), "[TDM]\n");
    EXPECT_EQ(choose(swiss), QStringLiteral("de"));
    writeFile(dir.filePath(QStringLiteral("de-ch.lng")), "[TDM]\n");
    // A file for the exact language and country beats one for the bare language.
    EXPECT_EQ(choose(swiss), QStringLiteral("de-ch"));

    TVavozozTranslator translator(QStringLiteral("Tallowen"), swiss);
    EXPECT_EQ(translator.GetDefaultLanguage(), QStringLiteral("de-ch"));
    EXPECT_EQ(translator.GetDefaultCountry(), QStringLiteral("ch"));
}

TEST(Translator, LocaleInfoCaptions)
{
    const TMyLocaleInfo withCountry = TVavozozTranslator::GetMyLocaleInfo(QLocale(QLocale::German, QLocale::Germany), true);
    EXPECT_EQ(withCountry.Language, QStringLiteral("de"));
    EXPECT_EQ(withCountry.Country, QStringLiteral("de"));
    EXPECT_EQ(withCountry.CountryLanguage, QStringLiteral("de-de"));
    // The caption joins the code, the language's own name and the country's own name, the last in
    // brackets with spaces.
    EXPECT_EQ(withCountry.Caption, QStringLiteral("de - Deutsch ( Deutschland )"));
    const TMyLocaleInfo languageOnly = TVavozozTranslator::GetMyLocaleInfo(TVavozozTranslator::LocaleForLanguage(QStringLiteral("de")), false);
    EXPECT_EQ(languageOnly.CountryLanguage, QStringLiteral("de"));
    EXPECT_EQ(languageOnly.Caption, QStringLiteral("de - Deutsch"));
    EXPECT_EQ(TVavozozTranslator::LocaleForLanguage(QStringLiteral("pt-br")).territory(), QLocale::Brazil);
}

TEST(Translator, DataModuleStartsInStoredLanguageAndFollowsChanges)
{
    LanguageGuard guard;
    TestHome home;
    QDir().mkpath(home.dataFolder());
    writeFile(home.dataFolder() + QStringLiteral("de-de.lng"),
              "[TDM]\n30020=Unbekannt\n30001=Neu...\n30021=Zufällig\n");
    SettingsStore(home.settingsFile()).writeString(QStringLiteral("language"), QStringLiteral("de-de"));
    GetTranslator().ChangeLanguage(QStringLiteral("en"));

    Tdm dm({});
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    EXPECT_EQ(GetTranslator().Language(), QStringLiteral("de-de"));
    EXPECT_EQ(dm.TdmText(30020), QStringLiteral("Unbekannt"));
    EXPECT_EQ(dm.TdmText(30021), QStringLiteral("Zufällig"));
    EXPECT_EQ(dm.TdmText(30039), QStringLiteral("Delete this record?"));
    // Schedule type 6 is named by text 30021, so its name follows the language.
    EXPECT_EQ(dm.GetScheduleNameById(6), QStringLiteral("Zufällig"));

    // Changed directly on the translator, not through the module, yet the module's texts follow.
    GetTranslator().ChangeLanguage(QStringLiteral("en"));
    EXPECT_EQ(dm.TdmText(30020), QStringLiteral("Unknown"));
    EXPECT_EQ(dm.GetScheduleNameById(6), QStringLiteral("Random"));
    EXPECT_EQ(dm.TdmText(30001), QStringLiteral("Add new..."));
    GetTranslator().ChangeLanguage(QStringLiteral("xx"));
    EXPECT_EQ(dm.TdmText(30021), QStringLiteral("Random"));
    dm.DataModuleDestroy();

    // The command line's --language wins over the stored choice and is not stored.
    Tdm::Options options;
    options.languageOverride = QStringLiteral("de-de");
    GetTranslator().ChangeLanguage(QStringLiteral("en"));
    // The stored choice is English, so German below can only come from the override.
    SettingsStore(home.settingsFile()).writeString(QStringLiteral("language"), QStringLiteral("en"));
    Tdm cli(options);
    ASSERT_EQ(cli.DataModuleCreate(), Tdm::CreateResult::Ready);
    EXPECT_EQ(cli.TdmText(30020), QStringLiteral("Unbekannt"));
    EXPECT_EQ(SettingsStore(home.settingsFile()).readString(QStringLiteral("language")), QStringLiteral("en"));
}

TEST(Translator, SwitchingLanguageFromTheWindowStoresItAndRenamesTheModulesTexts)
{
    LanguageGuard guard;
    TestHome home;
    QDir().mkpath(home.dataFolder());
    writeFile(home.dataFolder() + QStringLiteral("de-de.lng"), "[TDM]\n30020=Unbekannt\n30024=Zweiwöchentlich\n");
    GetTranslator().ChangeLanguage(QStringLiteral("en"));
    Tdm dm({});
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    QStringList log;
    Participant window(QStringLiteral("TfmMain"), &log);
    GetTranslator().Translate(&window);

    log.clear();
    EXPECT_FALSE(dm.SwitchLanguage(QStringLiteral("EN")));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(dm.SwitchLanguage(QStringLiteral("de-de")));
    // The German file has no TfmMain section and no lines before its first header, so the window
    // gets PostTranslate alone.
    EXPECT_EQ(log, QStringList{QStringLiteral("TfmMain:post")}); // no texts of its own in that file
    EXPECT_EQ(SettingsStore(home.settingsFile()).readString(QStringLiteral("language")), QStringLiteral("de-de"));
    EXPECT_EQ(dm.TdmText(30020), QStringLiteral("Unbekannt"));
    EXPECT_TRUE(dm.ScheduleTypes().contains(QStringLiteral("Zweiwöchentlich")));
    const TCategoryList *expense = dm.GetCategoryList(1);
    ASSERT_TRUE(expense && expense->size() >= 2);
    EXPECT_EQ(expense->front()->Name, QStringLiteral("Unbekannt"));
    EXPECT_EQ(expense->back()->Name, QStringLiteral("Add new...")); // not in that file
    GetTranslator().ChangeLanguage(QStringLiteral("en"));              // not through the window
    EXPECT_EQ(dm.GetCategoryList(2)->front()->Name, QStringLiteral("Unknown"));
    // The guard's ChangeLanguage at the end reaches every registered participant. window is
    // destroyed before the guard, so it has to leave the translator first.
    GetTranslator().RemoveForm(&window);
}

TEST(Translator, OffersEachAvailableLanguageOnce)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("de-de.lng")), "[TDM]\n"); // a file beside the built-in German
    writeFile(dir.filePath(QStringLiteral("xx.lng")), "[TDM]\n");    // no such language on this platform
    TVavozozTranslator translator(QStringLiteral("Tallowen"));
    translator.AddPath(dir.path());
    QStringList offered;
    for (const TMyLocaleInfo &info : translator.GetAvailableLanguages())
        offered << info.CountryLanguage;
    // The de-de file must not add a second de-de, and xx must not be offered at all, so the
    // offered codes equal the built-in list exactly.
    QStringList expected = TVavozozTranslator::BuiltInLanguages();
    offered.sort();
    expected.sort();
    EXPECT_EQ(offered, expected);
    EXPECT_TRUE(offered.contains(QStringLiteral("de-de")));
}

TEST(FormatText, FillsPlaceholdersInOrderAndNeverFails)
{
    const QStringList args{QStringLiteral("3"), QStringLiteral("1.5.2024"), QStringLiteral("31.5.2024")};
    // Each %d or %s takes the next argument, whatever its letter. "%%" gives one '%', a
    // placeholder with no argument left gives nothing, and a '%' before a space or at the end
    // stays as written.
    const struct {
        const char *format;
        const char *expected;
    } cases[] = {
        {"Delete %d transactions between %s and %s?", "Delete 3 transactions between 1.5.2024 and 31.5.2024?"},
        {"100%% of %s", "100% of 3"},
        {"%s %s %s %s", "3 1.5.2024 31.5.2024 "}, // more placeholders than arguments
        {"no placeholders", "no placeholders"},
        {"50% off, trailing %", "50% off, trailing %"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatText(QString::fromUtf8(c.format), args), QString::fromUtf8(c.expected)) << c.format;
}

TEST(Translator, DataModuleKeepsLanguageWhenStoredOneIsMissing)
{
    LanguageGuard guard;
    TestHome home;
    SettingsStore(home.settingsFile()).writeString(QStringLiteral("language"), QStringLiteral("xx-yy"));
    GetTranslator().ChangeLanguage(QStringLiteral("en"));
    {
        Tdm dm({});
        ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
        EXPECT_EQ(GetTranslator().Language(), QStringLiteral("en"));
        EXPECT_EQ(dm.TdmText(30020), QStringLiteral("Unknown"));
    }
    // The unusable stored choice is kept rather than overwritten.
    EXPECT_EQ(SettingsStore(home.settingsFile()).readString(QStringLiteral("language")), QStringLiteral("xx-yy"));
}

TEST(Translator, CommandLineListsLanguagesAndRunsInTheChosenOne)
{
    TestHome home;
    QDir().mkpath(home.dataFolder());
    writeFile(home.dataFolder() + QStringLiteral("de-de.lng"), "[TDM]\n30020=Unbekannt\n");
    const QString cli = QStringLiteral(TALLOWEN_CLI_PATH);

    const ProcessResult listed = RunProgram(cli, {QStringLiteral("languages")}, home);
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QStringList lines = listed.out.split(u'\n', Qt::SkipEmptyParts);
    // The count equals the built-in list, so the de-de file adds no second line for that code.
    ASSERT_EQ(lines.size(), TVavozozTranslator::BuiltInLanguages().size()) << listed.out.toStdString();
    // the file in the data folder wins over the built-in German
    EXPECT_EQ(lines.filter(QStringLiteral("de-de\tde - Deutsch ( Deutschland )\t") + home.dataFolder()).size(), 1);
    const QStringList english = lines.filter(QStringLiteral("en\ten - English\t"));
    ASSERT_EQ(english.size(), 1) << listed.out.toStdString();
    // A built-in language shows "built in" as its source, while a file shows its folder.
    EXPECT_TRUE(english[0].endsWith(QStringLiteral("\tbuilt in")));

    const ProcessResult german = RunProgram(cli, {QStringLiteral("--language"), QStringLiteral("de-de"),
                                                  QStringLiteral("--json"), QStringLiteral("languages")}, home);
    EXPECT_EQ(german.exitCode, 0);
    EXPECT_TRUE(german.out.contains(QStringLiteral("\"code\":\"de-de\",\"current\":true"))) << german.out.toStdString();

    const ProcessResult missing = RunProgram(cli, {QStringLiteral("--language"), QStringLiteral("xx"),
                                                   QStringLiteral("languages")}, home);
    // An unavailable language ends the program with exit code 2 and a message on stderr.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("language not available: xx")));
}
