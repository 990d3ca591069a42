/*
 * Checks how colors turn TColor values into text and back: named constants print as their names
 * and others as "$" with eight hex digits. StringToColor reads names in any case, hex and decimal,
 * and returns an empty optional on bad text, which StringToColorDef replaces with its default.
 */
#include "model/color.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace colors;

TEST(Color, TextFormsRoundTrip)
{
    EXPECT_EQ(ColorToString(clRed), QStringLiteral("clRed"));
    EXPECT_EQ(ColorToString(clWindow), QStringLiteral("clWindow"));
    // rgb(0x80, 0xFF, 0x00) prints as $0000FF80: the first argument lands in the lowest byte.
    EXPECT_EQ(ColorToString(rgb(0x80, 0xFF, 0x00)), QStringLiteral("$0000FF80"));
    EXPECT_EQ(ColorToString(0x0400FF80), QStringLiteral("$0400FF80"));
    for (TColor c : {clRed, clWindowText, TColor(0x0412AB34), TColor(0x00CCFFCC), clNone}) {
        ASSERT_TRUE(StringToColor(ColorToString(c)).has_value());
        EXPECT_EQ(*StringToColor(ColorToString(c)), c);
    }
}

TEST(Color, ReadsNamesHexAndDecimal)
{
    EXPECT_EQ(StringToColor(QStringLiteral("clred")), clRed);
    EXPECT_EQ(StringToColor(QStringLiteral("$00CCFFCC")), 0xCCFFCC);
    EXPECT_EQ(StringToColor(QStringLiteral("13434828")), 0xCCFFCC);
    EXPECT_FALSE(StringToColor(QStringLiteral("")).has_value());
    EXPECT_FALSE(StringToColor(QStringLiteral("clNoSuch")).has_value());
    EXPECT_EQ(StringToColorDef(QStringLiteral("garbage"), clWindow), clWindow);
}
