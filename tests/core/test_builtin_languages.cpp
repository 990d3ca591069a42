#include "i18n/language_file.h"
#include "i18n/translator.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// section -> id -> text of one built-in language file
using Catalogue = QMap<QString, QMap<int, QString>>;

Catalogue readBuiltIn(const QString &code)
{
    QFile file(QStringLiteral(":/lang/LNG_") + TVavozozTranslator::GetResourceLanguageName(code));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const LanguageFileContent content = LanguageFileContent::fromUtf8(file.readAll());
    Catalogue catalogue;
    for (const LanguageFileContent::Section &section : content.sections()) {
        for (const QString &line : section.lines) {
            const LanguageFileContent::Entry e = LanguageFileContent::parseEntry(line);
            catalogue[section.name][e.id] = e.text;
        }
    }
    return catalogue;
}

// The "%s" and "%d" placeholders in order: a translation may move words, not arguments.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%[sd]"));
    QStringList found;
    for (auto it = pattern.globalMatch(QString(text).replace(QStringLiteral("%%"), QString())); it.hasNext();)
        found << it.next().captured();
    return found;
}

// A menu or button text with a keyboard accelerator: "&" before a letter ("&&" and "& " are
// plain ampersands, as in a category name).
bool hasAccelerator(const QString &text)
{
    static const QRegularExpression accelerator(QStringLiteral("&[^&\\s]"));
    return QString(text).remove(QStringLiteral("&&")).contains(accelerator);
}

} // namespace

TEST(BuiltInLanguages, AreAllThere)
{
    const QStringList codes = TVavozozTranslator::BuiltInLanguages();
    for (const char *code : {"ar-sy", "da-dk", "de-de", "el-gr", "en",    "es",    "et-ee", "fr-ca", "fr-fr",
                             "he-il", "hr",    "hr-hr", "hu-hu", "id-id", "it-it", "lt-lt", "lv-lv", "nb-no",
                             "nl",    "pl-pl", "pt",    "pt-br", "ro-ro", "ru",    "tr-tr", "uk",    "zh-cn"})
        EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;
}

// Every language's texts are well-formed against the English ones: no section or id the English
// file lacks, no empty text, the same placeholders in the same order, and an accelerator wherever
// the English has one.
TEST(BuiltInLanguages, MatchTheEnglishTexts)
{
    const Catalogue english = readBuiltIn(QStringLiteral("en"));
    ASSERT_FALSE(english.isEmpty());
    for (const QString &code : TVavozozTranslator::BuiltInLanguages()) {
        if (code == QStringLiteral("en"))
            continue;
        SCOPED_TRACE(code.toStdString());
        const Catalogue language = readBuiltIn(code);
        ASSERT_FALSE(language.isEmpty());
        for (auto section = language.cbegin(); section != language.cend(); ++section) {
            ASSERT_TRUE(english.contains(section.key())) << "section " << section.key().toStdString();
            const QMap<int, QString> originals = english.value(section.key());
            for (auto entry = section.value().cbegin(); entry != section.value().cend(); ++entry) {
                const std::string where = section.key().toStdString() + " " + std::to_string(entry.key());
                ASSERT_TRUE(originals.contains(entry.key())) << where;
                const QString original = originals.value(entry.key());
                if (original.isEmpty())
                    continue;
                EXPECT_FALSE(entry.value().isEmpty()) << where;
                EXPECT_EQ(placeholders(entry.value()), placeholders(original)) << where;
                if (hasAccelerator(original))
                    EXPECT_TRUE(hasAccelerator(entry.value())) << where << ": " << entry.value().toStdString();
            }
        }
    }
}

// Every language holds every section and id of the English file, so nothing shows in English.
TEST(BuiltInLanguages, HoldEveryEnglishText)
{
    const Catalogue english = readBuiltIn(QStringLiteral("en"));
    ASSERT_FALSE(english.isEmpty());
    for (const QString &code : TVavozozTranslator::BuiltInLanguages()) {
        const Catalogue language = readBuiltIn(code);
        for (auto section = english.cbegin(); section != english.cend(); ++section)
            EXPECT_EQ(language.value(section.key()).keys(), section.value().keys())
                << code.toStdString() << " [" << section.key().toStdString() << "]";
    }
}
