#include "i18n/translated_text_ids.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(EnglishCatalogue, HoldsEveryIdTheCoreReads)
{
    for (const TranslatedTextIds &declared : CoreTranslatedTextIds()) {
        EXPECT_FALSE(declared.ids.isEmpty()) << declared.section.toStdString();
        EXPECT_EQ(MissingEnglishTexts(declared), QList<int>()) << "section " << declared.section.toStdString();
    }
}
