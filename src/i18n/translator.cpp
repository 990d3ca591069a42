/*
 * Holds the process-wide interface language. A TVavozozTranslator resolves a language code to a
 * file in its search folders or to a built-in resource, parses it into a LanguageFileContent, and
 * pushes each participant's section into that participant through Translate and PostTranslate.
 * Participants are registered by Translate and stay in the list until RemoveForm. ChangeLanguage
 * re-reads the file and applies it again to each registered participant. The free functions wrap a
 * lazily created global instance and fall back to the built-in English resource for missing or
 * empty texts.
 */
#include "i18n/translator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <memory>
#include <stdexcept>

namespace {

// Built-in languages are Qt resources named "LNG_" plus the upper-cased code, with no ".lng"
// suffix; files on disk use the lower-case code plus ".lng".
const QString kResourceFolder = QStringLiteral(":/lang/");
const QString kResourcePrefix = QStringLiteral("LNG_");
const QString kFileSuffix = QStringLiteral(".lng");

QString g_appName;
// Created by GetTranslator on first use and kept until the process ends.
std::unique_ptr<TVavozozTranslator> g_translator;

QString folderWithSeparator(const QString &folder)
{
    // cleanPath drops a trailing "/" and doubled separators, so "/x/" and "/x" give the same entry
    // and AddPath can spot repeats.
    QString path = QDir::cleanPath(folder);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    // A missing or unreadable file yields empty content, which parses to no sections rather than
    // to an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

const LanguageFileContent &englishContent()
{
    // Read once, on the first call, and independent of the current language, so the English
    // fallback outlives any ChangeLanguage.
    static const LanguageFileContent english =
        LanguageFileContent::fromUtf8(readAll(kResourceFolder + kResourcePrefix + QStringLiteral("EN")));
    return english;
}

} // namespace

const QString TVavozozTranslator::DefaultLanguage = QStringLiteral("default");

TVavozozTranslator::TVavozozTranslator(const QString &AppName, const QLocale &currentLocale)
    : FLanguage(DefaultLanguage)
    // Qt's "C" locale formats as American English; a language code needs a real language.
    , FCurrentLocale(currentLocale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                            : currentLocale)
    , FAppName(AppName)
{
}

bool TVavozozTranslator::IsLanguageCode(const QString &code)
{
    // Matches lower-case codes only, so "DE" and "de_DE" fail; ChangeLanguage lower-cases before
    // checking.
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{2,3}(-[a-z]{2,3})?$"));
    return pattern.match(code).hasMatch();
}

QString TVavozozTranslator::languageOrCurrent(const QString &aLanguage) const
{
    return aLanguage.isEmpty() ? FLanguage : aLanguage;
}

void TVavozozTranslator::apply(ITranslatable *O) const
{
    const QString section = O->GetTranslateSectionName();
    const QStringList lines = GetTranslateStrings(section);
    for (const QString &line : lines) {
        // parseEntry runs again on every pass rather than using the section's lookup table, so a
        // repeated id reaches the participant once per line, in file order, and the last one
        // applied stays.
        const LanguageFileContent::Entry e = LanguageFileContent::parseEntry(line);
        // an id left empty in a file is not translated yet: show the English text, not a blank
        O->Translate(e.id, e.text.isEmpty() && e.id != 0 ? EnglishText(section, e.id) : e.text);
    }
    // PostTranslate comes once per pass, even when the section has no lines.
    O->PostTranslate();
}

bool TVavozozTranslator::Translate(ITranslatable *O)
{
    // A null participant is ignored and still reported as success; Translate answers true on every
    // path.
    if (!O)
        return true;
    // The file is re-read on each call, so the texts reflect the disk at the moment this
    // participant asks.
    LoadLanguageFile();
    apply(O);
    // Translating the same participant twice registers it once, so ChangeLanguage applies it once.
    if (!FTranslatedForms.contains(O))
        FTranslatedForms.append(O);
    return true;
}

void TVavozozTranslator::RemoveForm(ITranslatable *O)
{
    FTranslatedForms.removeAll(O);
}

void TVavozozTranslator::ChangeLanguage(const QString &code)
{
    // " DE-DE " becomes "de-de" before the check; "default" is let through even though it fails
    // IsLanguageCode.
    const QString language = code.trimmed().toLower();
    if (language != DefaultLanguage && !IsLanguageCode(language))
        throw std::invalid_argument("not a language code: " + code.toStdString());
    FLanguage = language;
    // For "default", GetTranslationType finds no file, so the content is empty and apply passes no
    // texts: each participant keeps its current texts, and TranslatedText falls back to English.
    LoadLanguageFile();
    // A participant may leave the list while it is being translated; go over a copy and skip
    // the ones that left.
    const QList<ITranslatable *> forms = FTranslatedForms;
    for (ITranslatable *O : forms) {
        if (FTranslatedForms.contains(O))
            apply(O);
    }
}

void TVavozozTranslator::AddPath(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString path = folderWithSeparator(folder);
    // Prepending makes the folder added last the first one searched and the one GetPathToWrite
    // answers; a folder already listed keeps its place.
    if (!FPathList.contains(path))
        FPathList.prepend(path);
}

void TVavozozTranslator::LoadLanguageFile()
{
    FLanguageFileContent = LanguageFileContent(GetLanguageFile(FLanguage));
}

QStringList TVavozozTranslator::GetLanguageFile(const QString &aLanguage) const
{
    switch (GetTranslationType(aLanguage)) {
    case TTranlationLanguageFileType::tlftFile:
        // A file in a search folder beats a built-in language of the same code, because
        // GetTranslationType checks for the file first.
        return LanguageFileContent::splitLines(readAll(GetFileName(aLanguage)));
    case TTranlationLanguageFileType::tlftResource:
        return LanguageFileContent::splitLines(readAll(kResourceFolder + GetResourceLanguageFileName(aLanguage)));
    case TTranlationLanguageFileType::tlftNotAvailable:
        break;
    }
    return {};
}

TTranlationLanguageFileType TVavozozTranslator::GetTranslationType(const QString &aLanguage) const
{
    const QString language = languageOrCurrent(aLanguage);
    // The code becomes part of a file name: anything but a language code names no file.
    if (!IsLanguageCode(language))
        return TTranlationLanguageFileType::tlftNotAvailable;
    // Without a folder, GetFileName answers an existing file if there is one; otherwise it answers
    // a name in the last folder, which isFile then rejects.
    if (QFileInfo(GetFileName(language)).isFile())
        return TTranlationLanguageFileType::tlftFile;
    if (IsResourceLanguageFileAvailable(language))
        return TTranlationLanguageFileType::tlftResource;
    return TTranlationLanguageFileType::tlftNotAvailable;
}

bool TVavozozTranslator::IsTranslationAvailable(const QString &aLanguage) const
{
    return GetTranslationType(aLanguage) != TTranlationLanguageFileType::tlftNotAvailable;
}

QString TVavozozTranslator::GetFileName(const QString &aLang, const QString &aPath) const
{
    const QString name = languageOrCurrent(aLang) + kFileSuffix;
    if (!aPath.isEmpty())
        return folderWithSeparator(aPath) + name;
    for (const QString &folder : FPathList) {
        if (QFileInfo(folder + name).isFile())
            return folder + name;
    }
    // With no search folders, the bare name is relative to the working directory.
    return FPathList.isEmpty() ? name : FPathList.constLast() + name;
}

QString TVavozozTranslator::GetPathToWrite() const
{
    // QList::value gives an empty string when no folder was added.
    return FPathList.value(0);
}

QString TVavozozTranslator::GetResourceLanguageFileName(const QString &aLang) const
{
    return kResourcePrefix + GetResourceLanguageName(languageOrCurrent(aLang));
}

QString TVavozozTranslator::GetResourceLanguageName(const QString &aLang)
{
    // "pt-br" becomes "PT_BR", which matches the resource "LNG_PT_BR".
    QString name = aLang.toUpper();
    const qsizetype dash = name.indexOf(u'-');
    if (dash >= 0)
        name[dash] = u'_';
    return name;
}

bool TVavozozTranslator::IsResourceLanguageFileAvailable(const QString &aLang) const
{
    // The code check comes first, so only a language code reaches the resource path.
    return IsLanguageCode(languageOrCurrent(aLang))
           && QFile::exists(kResourceFolder + GetResourceLanguageFileName(aLang));
}

QStringList TVavozozTranslator::BuiltInLanguages()
{
    QStringList codes;
    // The names are sorted by QDir::Name before the prefix is cut off, so the codes come out in
    // that same order.
    const QStringList names = QDir(kResourceFolder).entryList({kResourcePrefix + u'*'}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // "LNG_PT_BR" gives "pt_br", and then "pt-br".
        QString code = name.mid(kResourcePrefix.size()).toLower();
        const qsizetype underscore = code.indexOf(u'_');
        if (underscore >= 0)
            code[underscore] = u'-';
        codes.append(code);
    }
    return codes;
}

LanguageFileContent TVavozozTranslator::BuiltInContent(const QString &code)
{
    return LanguageFileContent::fromUtf8(readAll(kResourceFolder + kResourcePrefix + GetResourceLanguageName(code)));
}

QStringList TVavozozTranslator::FileLanguages() const
{
    QStringList codes;
    for (const QString &folder : FPathList) {
        // Only the folder itself is listed, not its subfolders.
        const QStringList names = QDir(folder).entryList({u'*' + kFileSuffix}, QDir::Files);
        for (const QString &name : names) {
            const QString code = name.chopped(kFileSuffix.size());
            // A code found in several folders is listed once; "default.lng" and "Notes.lng" are
            // skipped because their names fail IsLanguageCode.
            if (IsLanguageCode(code) && !codes.contains(code))
                codes.append(code);
        }
    }
    codes.sort();
    return codes;
}

QStringList TVavozozTranslator::GetTranslateStrings(const QString &Name) const
{
    return FLanguageFileContent.sectionLines(Name);
}

QString TVavozozTranslator::Text(const QString &section, int id, bool *found) const
{
    return FLanguageFileContent.text(section, id, found);
}

QString TVavozozTranslator::GetLanguageForLocale(const QLocale &Locale, bool AddCountry)
{
    // languageToCode gives the ISO 639 code, such as "de" for German; with AddCountry, a
    // German-Switzerland locale gives "de-ch".
    const QString language = QLocale::languageToCode(Locale.language()).toLower();
    if (!AddCountry)
        return language;
    return language + u'-' + QLocale::territoryToCode(Locale.territory()).toLower();
}

QString TVavozozTranslator::GetDefaultLanguage() const
{
    return GetLanguageForLocale(FCurrentLocale, true);
}

QString TVavozozTranslator::GetDefaultCountry() const
{
    return QLocale::territoryToCode(FCurrentLocale.territory()).toLower();
}

QLocale TVavozozTranslator::GetInstallerLocale() const
{
    return FCurrentLocale;
}

QString TVavozozTranslator::GetDefaultAvailableLanguage() const
{
    // For a German-Switzerland locale the tries are "de-ch", then "de"; each is checked for a file
    // first and then for a built-in language.
    for (const QLocale &locale : {GetInstallerLocale(), FCurrentLocale}) {
        for (const bool withCountry : {true, false}) {
            const QString code = GetLanguageForLocale(locale, withCountry);
            if (IsTranslationAvailable(code))
                return code;
        }
    }
    // With nothing available the result is "default", which names no file, so the built-in English
    // texts stay.
    return DefaultLanguage;
}

TMyLocaleInfo TVavozozTranslator::GetMyLocaleInfo(const QLocale &Locale, bool CaptionCountry)
{
    TMyLocaleInfo info;
    info.Locale = Locale;
    info.Language = GetLanguageForLocale(Locale, false);
    info.Country = QLocale::territoryToCode(Locale.territory()).toLower();
    QString nativeLanguage = Locale.nativeLanguageName();
    // Qt may have no native name for a locale; the English name is used then.
    if (nativeLanguage.isEmpty())
        nativeLanguage = QLocale::languageToString(Locale.language());
    if (CaptionCountry) {
        QString nativeCountry = Locale.nativeTerritoryName();
        if (nativeCountry.isEmpty())
            nativeCountry = QLocale::territoryToString(Locale.territory());
        info.CountryLanguage = info.Language + u'-' + info.Country;
        info.Caption = QStringLiteral("%1 - %2 ( %3 )").arg(info.Language, nativeLanguage, nativeCountry);
    } else {
        // Without a country every locale of the language gets the same caption: the name its
        // default locale gives it. Qt names some languages after their likeliest country
        // ("American English"); a caption without a country wants the plain language.
        nativeLanguage = QLocale(Locale.language()).nativeLanguageName();
        if (nativeLanguage.isEmpty())
            nativeLanguage = QLocale::languageToString(Locale.language());
        const QString plain = QLocale::languageToString(Locale.language());
        // "American English" contains "English" and is replaced by it; a native name such as
        // "Deutsch" does not contain "German" and stays.
        if (nativeLanguage != plain && nativeLanguage.contains(plain))
            nativeLanguage = plain;
        info.CountryLanguage = info.Language;
        info.Caption = QStringLiteral("%1 - %2").arg(info.Language, nativeLanguage);
    }
    return info;
}

QList<TMyLocaleInfo> TVavozozTranslator::GetAvailableLanguages() const
{
    QList<TMyLocaleInfo> result;
    QSet<QString> codes;
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &locale : locales) {
        // The "C" locale has no real language and is never offered.
        if (locale.language() == QLocale::C)
            continue;
        // The country form is tried first; the break after the first available form means a locale
        // whose "de-ch" exists does not also offer "de".
        for (const bool withCountry : {true, false}) {
            const TMyLocaleInfo info = GetMyLocaleInfo(locale, withCountry);
            if (!IsTranslationAvailable(info.CountryLanguage))
                continue;
            // Several countries share a language without a file of its own ("es" for Spain, Mexico
            // and the rest): offer it once.
            if (!codes.contains(info.CountryLanguage)) {
                codes.insert(info.CountryLanguage);
                result.append(info);
            }
            break;
        }
    }
    // localeAwareCompare sorts the captions by the user's collation rather than by code-unit
    // order.
    std::sort(result.begin(), result.end(), [](const TMyLocaleInfo &a, const TMyLocaleInfo &b) {
        return QString::localeAwareCompare(a.Caption, b.Caption) < 0;
    });
    return result;
}

QLocale TVavozozTranslator::LocaleForLanguage(const QString &code)
{
    const qsizetype dash = code.indexOf(u'-');
    // With no "-", QLocale picks the language's default territory; "de" gives German in Qt's
    // likeliest country for it.
    if (dash < 0)
        return QLocale(QLocale::codeToLanguage(code));
    return QLocale(QLocale::codeToLanguage(code.left(dash)), QLocale::codeToTerritory(code.mid(dash + 1)));
}

TVavozozTranslator &GetTranslator()
{
    // The first call fixes the app name, so a later SetTranslatorAppName does not change this
    // instance.
    if (!g_translator) {
        g_translator = std::make_unique<TVavozozTranslator>(g_appName);
        // Without a QCoreApplication there is no program folder to add, and the search list stays
        // empty.
        if (QCoreApplication::instance())
            g_translator->AddPath(QCoreApplication::applicationDirPath());
        // GetDefaultAvailableLanguage answers either an available language code or "default", and
        // ChangeLanguage accepts both.
        g_translator->ChangeLanguage(g_translator->GetDefaultAvailableLanguage());
    }
    return *g_translator;
}

void SetTranslatorAppName(const QString &name)
{
    g_appName = name;
}

void AddTranslationPath(const QString &folder)
{
    GetTranslator().AddPath(folder);
}

QString EnglishText(const QString &section, int id)
{
    return englishContent().text(section, id);
}

QString FormatText(const QString &format, const QStringList &args)
{
    QString result;
    result.reserve(format.size() + 16);
    qsizetype next = 0;
    // "%s of %d (100%%)" with {"3", "7"} gives "3 of 7 (100%)"; a lone "%" at the end, or "%x", is
    // copied unchanged.
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        const QChar kind = i + 1 < format.size() ? format.at(i + 1) : QChar();
        if (c != u'%' || (kind != u's' && kind != u'd' && kind != u'%')) {
            result += c;
            continue;
        }
        // Skips the placeholder letter; args.value gives an empty string once the arguments run
        // out.
        ++i;
        if (kind == u'%')
            result += u'%';
        else
            result += args.value(next++);
    }
    return result;
}

QString TranslatedText(const QString &section, int id)
{
    // An empty translation is an id not translated yet, not a wish for a blank label.
    const QString text = GetTranslator().Text(section, id);
    // An id missing from the current language also gives an empty text and so takes the English
    // one; an id missing from both gives an empty string.
    return text.isEmpty() ? EnglishText(section, id) : text;
}
