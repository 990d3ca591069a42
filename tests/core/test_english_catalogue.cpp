#include "app/core_text_ids.h"
#include "i18n/translator.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

TEST(EnglishCatalogue, HoldsEveryIdTheCoreReads)
{
    for (const TranslatedTextIds &declared : CoreTranslatedTextIds()) {
        EXPECT_FALSE(declared.ids.isEmpty()) << declared.section.toStdString();
        EXPECT_EQ(MissingEnglishTexts(declared), QList<int>()) << "section " << declared.section.toStdString();
    }
}

// Several people add lines to the English file at once; a merge that keeps both sides can leave an
// id twice with different texts, a section twice, or a mistyped id outside its section's range.
TEST(EnglishCatalogue, SectionsAreUniqueAndIdsInTheirRanges)
{
    struct Range {
        int first;
        int last;
    };
    const QHash<QString, Range> ranges{
        {QStringLiteral("credits"), {1, 2}},
        {QStringLiteral("TfmAbout"), {10001, 10014}},
        {QStringLiteral("TfmInitialSetup"), {10101, 10206}},
        {QStringLiteral("TfmApproveTransactions"), {11001, 11010}},
        {QStringLiteral("TfmBackupSetup"), {12001, 12006}},
        {QStringLiteral("TfmBudgetFileManager"), {13001, 13012}},
        {QStringLiteral("TfmBulkDelete"), {14001, 14006}},
        {QStringLiteral("TfmCategory"), {15001, 15015}},
        {QStringLiteral("TfmCSVConfig"), {16001, 16012}},
        {QStringLiteral("TfmDBPassword"), {17001, 17004}},
        {QStringLiteral("TfmReplaceDeletingCategory"), {18001, 18008}},
        {QStringLiteral("TfmImportLoading"), {20001, 20003}},
        {QStringLiteral("TfmImportTransactions"), {21001, 21024}},
        {QStringLiteral("TfmSetDBPassword"), {22001, 22007}},
        {QStringLiteral("TfmTransactionView"), {25001, 25005}},
        {QStringLiteral("TfmWelcome"), {26001, 26018}},
        {QStringLiteral("TfmSchedule"), {27001, 27017}},
        {QStringLiteral("TfmTransaction"), {28001, 28010}},
        {QStringLiteral("TfmMain"), {29002, 29141}},
        {QStringLiteral("TDM"), {30001, 30046}},
        {QStringLiteral("TfmSelfUpdate"), {31001, 31011}},
        {QStringLiteral("TfmSelfTranslate"), {32001, 32015}},
        {QStringLiteral("TfmUpdateCheck"), {64001, 64006}},
        {QStringLiteral("TfmHelp"), {65001, 65010}},
    };

    QFile file(QStringLiteral(":/lang/LNG_EN"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const LanguageFileContent content = LanguageFileContent::fromUtf8(file.readAll());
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
