/*
 * Checks that, for each window section that declares the text ids it reads, the English language
 * file holds all of them, naming the section on failure.
 */
#include "support/qt_printers.h"
#include "ui/window_text_ids.h"

#include <gtest/gtest.h>

TEST(WindowTexts, EnglishFileHoldsEveryIdAWindowReads)
{
    for (const TranslatedTextIds &declared : WindowTranslatedTextIds())
        EXPECT_EQ(MissingEnglishTexts(declared), QList<int>()) << "section " << declared.section.toStdString();
}
