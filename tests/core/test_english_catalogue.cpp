#include "app/core_text_ids.h"
#include "i18n/translator.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

TEST(EnglishCatalogue, HoldsEveryIdTheCoreReads)
{
    ASSERT_FALSE(CoreTranslatedTextIds().isEmpty());
    for (const TranslatedTextIds &declared : CoreTranslatedTextIds()) {
        EXPECT_FALSE(declared.ids.isEmpty()) << declared.section.toStdString();
        EXPECT_EQ(MissingEnglishTexts(declared), QList<int>()) << "section " << declared.section.toStdString();
    }
}

namespace {

struct Range {
    int first;
    int last;
    bool contains(int id) const { return id >= first && id <= last; }
};

// The ids each section of the language file may use.
const QHash<QString, Range> &SectionRanges()
{
    static const QHash<QString, Range> ranges{
        {QStringLiteral("credits"), {1, 2}},
        {QStringLiteral("TfmAbout"), {10001, 10014}},
        {QStringLiteral("TfmInitialSetup"), {10101, 10206}},
        {QStringLiteral("TfmApproveTransactions"), {11001, 11010}},
        {QStringLiteral("TfmBackupSetup"), {12001, 12006}},
        {QStringLiteral("TfmBudgetFileManager"), {13001, 13012}},
        {QStringLiteral("TfmBulkDelete"), {14001, 14006}},
        {QStringLiteral("TfmCategory"), {15001, 15015}},
        {QStringLiteral("TfmCSVConfig"), {16001, 16013}},
        {QStringLiteral("TfmDBPassword"), {17001, 17004}},
        {QStringLiteral("TfmReplaceDeletingCategory"), {18001, 18008}},
        {QStringLiteral("TfmImportLoading"), {20001, 20003}},
        {QStringLiteral("TfmImportTransactions"), {21001, 21025}},
        {QStringLiteral("TfmSetDBPassword"), {22001, 22007}},
        {QStringLiteral("TfmTransactionView"), {25001, 25005}},
        {QStringLiteral("TfmWelcome"), {26001, 26018}},
        {QStringLiteral("TfmRestoreBackup"), {33001, 33008}},
        {QStringLiteral("TfmSchedule"), {27001, 27017}},
        {QStringLiteral("TfmTransaction"), {28001, 28010}},
        {QStringLiteral("TfmMain"), {29002, 29160}},
        {QStringLiteral("TDM"), {30001, 30047}},
        {QStringLiteral("TfmSelfUpdate"), {31001, 31011}},
        {QStringLiteral("TfmSelfTranslate"), {32001, 32015}},
        {QStringLiteral("TfmUpdateCheck"), {64001, 64006}},
        {QStringLiteral("TfmHelp"), {65001, 65010}},
    };
    return ranges;
}

} // namespace

// Several people add lines to the language files at once; a merge that keeps both sides can leave
// an id twice with different texts, a section twice (the program reads only the first of a name),
// or a mistyped id outside its section's range. Every built-in language is checked, not only
// English.
TEST(BuiltInLanguageFiles, SectionsAreUniqueAndIdsInTheirRanges)
{
    const QHash<QString, Range> &ranges = SectionRanges();
    const QStringList codes = TVavozozTranslator::BuiltInLanguages();
    ASSERT_EQ(codes.size(), 27);
    for (const QString &code : codes) {
        SCOPED_TRACE(code.toStdString());
        QFile file(QStringLiteral(":/lang/LNG_") + TVavozozTranslator::GetResourceLanguageName(code));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const LanguageFileContent content = LanguageFileContent::fromUtf8(file.readAll());
        ASSERT_FALSE(content.sections().empty());
        QSet<QString> seen;
        for (const LanguageFileContent::Section &section : content.sections()) {
            const std::string name = section.name.toStdString();
            EXPECT_FALSE(seen.contains(section.name)) << "section twice: " << name;
            seen.insert(section.name);
            ASSERT_TRUE(ranges.contains(section.name)) << "unknown section: " << name;
            const Range range = ranges.value(section.name);
            QSet<int> ids;
            for (const QString &line : section.lines) {
                const LanguageFileContent::Entry e = LanguageFileContent::parseEntry(line);
                EXPECT_TRUE(e.id >= range.first && e.id <= range.last) << name << ": " << line.toStdString();
                EXPECT_FALSE(ids.contains(e.id)) << name << ": id twice: " << e.id;
                ids.insert(e.id);
            }
        }
    }
}

// Every text id the program reads must have an English text. The ids are taken from the code
// itself, so no window can forget to declare one: a lookup names its section and id
// (TranslatedText(QStringLiteral("TDM"), 30036)), and any other number in a section's id range
// is an id of that section (windows keep their ids in tables and switch statements).
TEST(EnglishCatalogue, HoldsEveryIdTheSourcesRead)
{
    const QString root = QStringLiteral(TALLOWEN_SOURCE_DIR);
    static const QRegularExpression number(QStringLiteral(R"(\b[1-9][0-9]{4}\b)"));
    static const QRegularExpression lookup(QStringLiteral(R"re("(\w+)"\)\s*,\s*([0-9]+)\b)re"));
    const auto sectionOf = [](int id) -> QString {
        for (auto it = SectionRanges().cbegin(); it != SectionRanges().cend(); ++it) {
            if (it.value().first > 2 && it.value().contains(id))
                return it.key();
        }
        return {};
    };
    QStringList problems;
    int idsSeen = 0;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << it.filePath().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        const QString where = QDir(root).relativeFilePath(it.filePath()) + QStringLiteral(": ");
        for (auto m = lookup.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch found = m.next();
            const QString section = found.captured(1);
            const int id = found.captured(2).toInt();
            if (SectionRanges().contains(section) && !SectionRanges().value(section).contains(id))
                problems << where + QStringLiteral("%1 is no id of section %2").arg(id).arg(section);
        }
        for (auto m = number.globalMatch(text); m.hasNext();) {
            const int id = m.next().captured(0).toInt();
            const QString section = sectionOf(id);
            if (section.isEmpty())
                continue;
            ++idsSeen;
            if (EnglishText(section, id).isEmpty())
                problems << where + QStringLiteral("[%1] %2 has no English text").arg(section).arg(id);
        }
    }
    EXPECT_GT(idsSeen, 0) << "no text ids found under " << root.toStdString();
    problems.removeDuplicates();
    EXPECT_EQ(problems, QStringList());
}
