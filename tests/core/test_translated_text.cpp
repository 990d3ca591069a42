/*
 * Checks TranslatedText against built-in English: the section name ignores case, and an unknown
 * key gives empty text.
 */
#include "i18n/translator.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(TranslatedText, BuiltInEnglish)
{
    EXPECT_EQ(TranslatedText(QStringLiteral("TDM"), 30039), QStringLiteral("Delete this record?"));
    EXPECT_EQ(TranslatedText(QStringLiteral("tdm"), 30020), QStringLiteral("Unknown"));
    EXPECT_TRUE(TranslatedText(QStringLiteral("TDM"), 1).isEmpty());
}
