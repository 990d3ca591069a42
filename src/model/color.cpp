/*
 * Turns a TColor into text and back through one table of names, with a hex or decimal number for
 * any value the table lacks. ColorToString and StringToColor both walk kNames in order, so a name
 * read back gives the value that prints as that name; StringToColorDef only adds a fallback to
 * StringToColor.
 */
#include "model/color.h"

#include <array>

namespace colors {
namespace {

struct NamedColor {
    TColor value;
    const char16_t *name;
};

// Holds the sixteen basic colours, four more plain ones, the system colours and clNone and
// clDefault; each system entry is clSystemColor with its index in the low byte.
constexpr std::array kNames{
    NamedColor{clBlack, u"clBlack"}, NamedColor{clMaroon, u"clMaroon"},
    NamedColor{clGreen, u"clGreen"}, NamedColor{clOlive, u"clOlive"},
    NamedColor{clNavy, u"clNavy"}, NamedColor{clPurple, u"clPurple"},
    NamedColor{clTeal, u"clTeal"}, NamedColor{clGray, u"clGray"},
    NamedColor{clSilver, u"clSilver"}, NamedColor{clRed, u"clRed"},
    NamedColor{clLime, u"clLime"}, NamedColor{clYellow, u"clYellow"},
    NamedColor{clBlue, u"clBlue"}, NamedColor{clFuchsia, u"clFuchsia"},
    NamedColor{clAqua, u"clAqua"}, NamedColor{clWhite, u"clWhite"},
    NamedColor{clMoneyGreen, u"clMoneyGreen"}, NamedColor{clSkyBlue, u"clSkyBlue"},
    NamedColor{clCream, u"clCream"}, NamedColor{clMedGray, u"clMedGray"},
    NamedColor{clSystemColor | 0, u"clScrollBar"}, NamedColor{clSystemColor | 1, u"clBackground"},
    NamedColor{clSystemColor | 2, u"clActiveCaption"}, NamedColor{clSystemColor | 3, u"clInactiveCaption"},
    NamedColor{clSystemColor | 4, u"clMenu"}, NamedColor{clSystemColor | 5, u"clWindow"},
    NamedColor{clSystemColor | 6, u"clWindowFrame"}, NamedColor{clSystemColor | 7, u"clMenuText"},
    NamedColor{clSystemColor | 8, u"clWindowText"}, NamedColor{clSystemColor | 9, u"clCaptionText"},
    NamedColor{clSystemColor | 10, u"clActiveBorder"}, NamedColor{clSystemColor | 11, u"clInactiveBorder"},
    NamedColor{clSystemColor | 12, u"clAppWorkSpace"}, NamedColor{clSystemColor | 13, u"clHighlight"},
    NamedColor{clSystemColor | 14, u"clHighlightText"}, NamedColor{clSystemColor | 15, u"clBtnFace"},
    NamedColor{clSystemColor | 16, u"clBtnShadow"}, NamedColor{clSystemColor | 17, u"clGrayText"},
    NamedColor{clSystemColor | 18, u"clBtnText"}, NamedColor{clSystemColor | 19, u"clInactiveCaptionText"},
    NamedColor{clSystemColor | 20, u"clBtnHighlight"}, NamedColor{clSystemColor | 21, u"cl3DDkShadow"},
    NamedColor{clSystemColor | 22, u"cl3DLight"}, NamedColor{clSystemColor | 23, u"clInfoText"},
    NamedColor{clSystemColor | 24, u"clInfoBk"}, NamedColor{clSystemColor | 26, u"clHotLight"},
    NamedColor{clSystemColor | 27, u"clGradientActiveCaption"},
    NamedColor{clSystemColor | 28, u"clGradientInactiveCaption"},
    NamedColor{clSystemColor | 29, u"clMenuHighlight"}, NamedColor{clSystemColor | 30, u"clMenuBar"},
    NamedColor{clNone, u"clNone"}, NamedColor{clDefault, u"clDefault"},
};

} // namespace

QString ColorToString(TColor color)
{
    for (const auto &n : kNames) {
        if (n.value == color)
            return QString::fromUtf16(n.name);
    }
    // A value not in the table prints as all 32 bits read unsigned: rgb(128, 255, 0) is 0x00FF80,
    // which has no name, so it prints "$0000FF80".
    return u'$' + QString::number(static_cast<uint32_t>(color), 16).toUpper().rightJustified(8, u'0');
}

std::optional<TColor> StringToColor(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Names match in any case, so "CLRED" reads as clRed.
    for (const auto &n : kNames) {
        if (t.compare(QString::fromUtf16(n.name), Qt::CaseInsensitive) == 0)
            return n.value;
    }
    bool ok = false;
    qlonglong value = 0;
    // A leading "$" or "0x" (in any case) selects base 16; anything else is read as base 10.
    if (t.startsWith(u'$'))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // Both the signed and the unsigned reading of 32 bits get through, from INT32_MIN to
    // UINT32_MAX; the casts keep the low 32 bits, so "$FF000005" and -16777211 both give clWindow.
    if (!ok || value < INT32_MIN || value > static_cast<qlonglong>(UINT32_MAX))
        return std::nullopt;
    return static_cast<TColor>(static_cast<uint32_t>(value));
}

TColor StringToColorDef(const QString &text, TColor fallback)
{
    // Empty, blank or unreadable text gives `fallback`; readable text never does.
    return StringToColor(text).value_or(fallback);
}

} // namespace colors
