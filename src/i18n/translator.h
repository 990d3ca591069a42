#pragma once

#include "i18n/language_file.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// Interface texts by language-file section and numeric id.
//
// Every text that the program shows and that has an id is looked up here, never written into
// code: TranslatedText("TDM", 30039) answers "Delete this record?" in English and the
// translation in the current language. An id the current language lacks answers the built-in
// English text (resources/lang/en.lng), and so does an empty translation.
QString TranslatedText(const QString &section, int id);
// The built-in English text alone, whatever the current language.
QString EnglishText(const QString &section, int id);
// Fills the "%s" and "%d" placeholders of a text in order with `args` ("%%" is one "%"). The
// text may come from a language file: a placeholder without an argument becomes empty and any
// other "%" stays as it is, so no file can make formatting fail.
QString FormatText(const QString &format, const QStringList &args);

// A window or the data module whose texts come from the language file. Each owns one section of
// the file, named after its class.
class ITranslatable
{
public:
    virtual ~ITranslatable() = default;
    // The section name: the implementer's class name (compared without regard to case).
    virtual QString GetTranslateSectionName() const = 0;
    // Applies one text; ids the participant does not use are ignored.
    virtual void Translate(int iKey, const QString &value) = 0;
    // Called once after all texts of a pass were applied.
    virtual void PostTranslate() = 0;
};

enum class TTranlationLanguageFileType { tlftFile, tlftResource, tlftNotAvailable };

struct TMyLocaleInfo {
    QLocale Locale;
    QString Language;        // lower-case ISO 639 name
    QString Country;         // lower-case ISO 3166 name
    QString CountryLanguage; // the code used for files: "de-de" or "de"
    QString Caption;         // "de - Deutsch ( Deutschland )" or "de - Deutsch"
};

// The language of the interface: finds the current language's file (a file in one of the search
// folders first, else a language built into the program) and pushes its texts into every
// participant that asked for translation.
//
// Language codes are a lower-case ISO 639 name, optionally "-" and a lower-case ISO 3166 name
// ("de", "de-de"); "default" means the built-in English texts with no file read.
class TVavozozTranslator
{
public:
    static const QString DefaultLanguage; // "default"

    // `currentLocale` is the user's locale, which decides the language to start with.
    explicit TVavozozTranslator(const QString &AppName, const QLocale &currentLocale = QLocale::system());
    TVavozozTranslator(const TVavozozTranslator &) = delete;
    TVavozozTranslator &operator=(const TVavozozTranslator &) = delete;

    // Applies the participant's section (the file is read again first, so a file changed on
    // disk takes effect for the next window) and registers it for later language changes. An id
    // whose text is empty in the file gets the built-in English text.
    bool Translate(ITranslatable *O);
    // Every participant calls this when it is destroyed.
    void RemoveForm(ITranslatable *O);

    const QString &Language() const { return FLanguage; }
    // Sets the language and re-translates every registered participant, each followed by its
    // PostTranslate. A language with neither a file nor a built-in text is not an error: the
    // built-in English texts stay. A code that is not a language code throws std::invalid_argument.
    void ChangeLanguage(const QString &code);

    const QStringList &PathList() const { return FPathList; }
    // Puts the folder in front of the search list unless it is listed already.
    void AddPath(const QString &folder);

    void LoadLanguageFile();
    const LanguageFileContent &Content() const { return FLanguageFileContent; }
    // The raw lines of that language's file or built-in text; empty when there is neither.
    QStringList GetLanguageFile(const QString &aLanguage) const;
    TTranlationLanguageFileType GetTranslationType(const QString &aLanguage = {}) const;
    bool IsTranslationAvailable(const QString &aLanguage) const;
    // With a folder: folder + code + ".lng". Without: the first such file that exists in the
    // search list, else the name in the last folder.
    QString GetFileName(const QString &aLang = {}, const QString &aPath = {}) const;
    // The first folder of the search list: where new language files are written.
    QString GetPathToWrite() const;
    // "LNG_" + GetResourceLanguageName: the name of a built-in language.
    QString GetResourceLanguageFileName(const QString &aLang = {}) const;
    // The code upper-cased with its first "-" replaced by "_": "DE_DE".
    static QString GetResourceLanguageName(const QString &aLang);
    bool IsResourceLanguageFileAvailable(const QString &aLang) const;
    // The codes of every language built into the program, sorted.
    static QStringList BuiltInLanguages();
    // The texts of a language built into the program; empty for another code.
    static LanguageFileContent BuiltInContent(const QString &code);
    // The codes of the language files found in the search folders, sorted, without repeats.
    QStringList FileLanguages() const;
    // The lines of the named section, or of "---default---" when there is no such section.
    QStringList GetTranslateStrings(const QString &Name) const;
    // One text of the current language by section and id (no English fallback).
    QString Text(const QString &section, int id, bool *found = nullptr) const;

    static QString GetLanguageForLocale(const QLocale &Locale, bool AddCountry);
    QString GetDefaultLanguage() const;
    QString GetDefaultCountry() const;
    // The locale the installer recorded. There is no installer record here: the user's locale.
    QLocale GetInstallerLocale() const;
    // The installer's locale with and then without country, then the user's locale the same way;
    // "default" when none of these is available.
    QString GetDefaultAvailableLanguage() const;
    static TMyLocaleInfo GetMyLocaleInfo(const QLocale &Locale, bool CaptionCountry);
    // The languages to offer the user: for every locale the platform knows, its language with
    // country if that is available, else without; one entry per language code, sorted by caption.
    QList<TMyLocaleInfo> GetAvailableLanguages() const;
    // The locale that a language code stands for ("de-ch" -> German, Switzerland).
    static QLocale LocaleForLanguage(const QString &code);
    // A lower-case ISO 639 name with an optional "-" and ISO 3166 name; "default" is not one.
    static bool IsLanguageCode(const QString &code);

    const QString &AppName() const { return FAppName; }

private:
    QString languageOrCurrent(const QString &aLanguage) const;
    void apply(ITranslatable *O) const;

    QString FLanguage;
    QLocale FCurrentLocale;
    QString FAppName;
    QList<ITranslatable *> FTranslatedForms;
    LanguageFileContent FLanguageFileContent;
    QStringList FPathList;
};

// The process-wide translator, created on first use: the program's folder is searched for
// language files and the language becomes GetDefaultAvailableLanguage.
TVavozozTranslator &GetTranslator();
// The product name the translator is created with; set before first use.
void SetTranslatorAppName(const QString &name);
// Puts the folder at the front of the process-wide translator's search list.
void AddTranslationPath(const QString &folder);
