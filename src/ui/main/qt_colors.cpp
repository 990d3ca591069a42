/*
 * Maps stored TColor values to Qt colours and draws category colour swatches. ToQColor is the
 * single path from a TColor to a QColor: plain colours by their bytes, system colours through the
 * current application palette. TotalsColor picks a shade from two amounts using 128-bit
 * arithmetic, and the swatch functions paint a rounded square with the category's text and back
 * colours.
 */
#include "ui/main/qt_colors.h"

#include "model/business_model.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

namespace {
// Sums of amounts in ten-thousandths, times 153, need more than 64 bits.
__extension__ using Wide = __int128;
} // namespace

QColor ToQColor(TColor color)
{
    // A colour that is not a system colour is built directly from its red, green and blue bytes.
    if (!colors::isSystemColor(color))
        return QColor(colors::red(color), colors::green(color), colors::blue(color));
    const QPalette palette = QApplication::palette();
    // Any system colour not listed below falls back to the palette's window colour.
    switch (colors::systemColorIndex(color)) {
    case colors::systemColorIndex(colors::clWindow):
        return palette.color(QPalette::Base);
    case colors::systemColorIndex(colors::clWindowText):
        return palette.color(QPalette::Text);
    case colors::systemColorIndex(colors::clBtnFace):
        return palette.color(QPalette::Button);
    case colors::systemColorIndex(colors::clHighlight):
        return palette.color(QPalette::Highlight);
    case colors::systemColorIndex(colors::clHighlightText):
        return palette.color(QPalette::HighlightedText);
    case colors::systemColorIndex(colors::clGrayText):
        return palette.color(QPalette::Disabled, QPalette::Text);
    default:
        return palette.color(QPalette::Window);
    }
}

TColor TotalsColor(Money in, Money out)
{
    // A negative side counts as money on the other side.
    Wide i = in.units();
    Wide o = out.units();
    if (i < 0) {
        o += -i;
        i = 0;
    }
    if (o < 0) {
        i += -o;
        o = 0;
    }
    constexpr int blue = 0x68;
    if (i == 0 && o == 0)
        return colors::rgb(0xFF, 0xFF, blue);
    if (i > o) {
        // With in 1000000 and out 800000 units, the surplus is 600000. That is not above in, so
        // red = 255 - 600000*153/1000000 = 164. Once the surplus is more than a third of in, red
        // stays at 0x66.
        const Wide surplus = (i - o) * 3;
        const int red = surplus > i ? 0x66 : 255 - static_cast<int>(surplus * 153 / i);
        return colors::rgb(red, 0xFF, blue);
    }
    const Wide deficit = (o - i) * 3;
    const int green = deficit > o ? 0x66 : 255 - static_cast<int>(deficit * 153 / o);
    return colors::rgb(0xFF, green, blue);
}

bool HasOwnColours(const TCategory &category)
{
    return category.Color != colors::clWindowText || category.BackColor != colors::clWindow;
}

int DrawCategorySwatch(QPainter &painter, const QRect &cell, const TCategory &category)
{
    // For a 100x20 cell, side is 18 and radius is 4. The square starts 18 pixels left of the right
    // edge. A cell of 2 pixels or less in either direction draws nothing and answers 0.
    const int side = std::min(cell.width() - 2, cell.height() - 2);
    if (side <= 0)
        return 0;
    const int radius = std::clamp(side / 3, 1, 4);
    const QRectF square(cell.right() - side, cell.top() + 1, side - 1, side - 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ToQColor(category.Color), 1));
    painter.setBrush(ToQColor(category.BackColor));
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
    return side;
}

QIcon CategorySwatchIcon(const TCategory &category)
{
    // A category with the default colours gets a null icon, so its menu item shows no swatch.
    if (!HasOwnColours(category))
        return {};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ToQColor(category.Color));
    painter.setBrush(ToQColor(category.BackColor));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 4, 4);
    return QIcon(pixmap);
}
