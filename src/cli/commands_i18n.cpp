// Languages: `tallowen-cli languages` and the global option --language.

#include "store/app_paths.h"
#include "cli/cli.h"
#include "i18n/translator.h"

#include <QJsonArray>

namespace {

// The translator as the desktop program sets it up: language files in the data folder count.
TVavozozTranslator &translatorWithDataFolder()
{
    // The application name and the data folder are set before the translator is fetched, so
    // language files kept in the data folder count, both in the list and for --language.
    SetTranslatorAppName(ApplicationName());
    AddTranslationPath(GetDataFolder(ApplicationName(), QStringLiteral("Select a folder to save data file")));
    return GetTranslator();
}

QString captionFor(const QString &code)
{
    const QLocale locale = TVavozozTranslator::LocaleForLanguage(code);
    // A code that maps to no real language is shown as its own caption.
    if (locale.language() == QLocale::AnyLanguage || locale.language() == QLocale::C)
        return code;
    return TVavozozTranslator::GetMyLocaleInfo(locale, code.contains(u'-')).Caption;
}

int runLanguages(CliContext &ctx, CommandArgs &args)
{
    args.finish();
    TVavozozTranslator &translator = translatorWithDataFolder();
    QStringList codes = TVavozozTranslator::BuiltInLanguages() + translator.FileLanguages();
    // Sorting gives alphabetical order, and a language both built in and in a file appears once.
    codes.sort();
    codes.removeDuplicates();

    QJsonArray list;
    for (const QString &code : std::as_const(codes)) {
        // File languages show their file path; the others show "built in", or null in JSON.
        const bool isFile = translator.GetTranslationType(code) == TTranlationLanguageFileType::tlftFile;
        const QString source = isFile ? translator.GetFileName(code) : QString();
        // The language now in use is marked with "* " in text and with "current" in JSON.
        const bool current = code == translator.Language();
        if (ctx.json()) {
            list.append(QJsonObject{{QStringLiteral("code"), code},
                                    {QStringLiteral("caption"), captionFor(code)},
                                    {QStringLiteral("file"), isFile ? QJsonValue(source) : QJsonValue()},
                                    {QStringLiteral("current"), current}});
            continue;
        }
        ctx.out() << (current ? "* " : "  ") << code << '\t' << captionFor(code) << '\t'
                  << (isFile ? source : QStringLiteral("built in")) << '\n';
    }
    if (ctx.json())
        ctx.printJson({{QStringLiteral("languages"), list}});
    return 0;
}

const CommandRegistrar registrar{
    {QStringLiteral("languages"), QString(),
     QStringLiteral("list the interface languages: code, caption, and the language file or \"built in\""),
     runLanguages},
};

} // namespace

void ApplyLanguageOption(const QString &code)
{
    TVavozozTranslator &translator = translatorWithDataFolder();
    // The code is trimmed and lowered, as dm() does for the module's language override.
    const QString language = code.trimmed().toLower();
    // An unknown code stops the run with a usage error before the language changes.
    if (!translator.IsTranslationAvailable(language))
        throw UsageError(QStringLiteral("language not available: ") + code
                         + QStringLiteral(" (see tallowen-cli languages)"));
    translator.ChangeLanguage(language);
}
