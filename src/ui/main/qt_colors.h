#pragma once

#include "model/color.h"
#include "model/money.h"

#include <QColor>
#include <QIcon>

class QPainter;
class QRect;
class TCategory;

// Turns a stored colour into a QColor: plain colours by their bytes, the named system colours
// through the application palette.
QColor ToQColor(TColor color);

// The colour of a totals shape: pale yellow when both sides are zero, greener the larger the
// surplus of `in` over `out`, redder the larger the deficit. Blue is fixed at 0x68.
TColor TotalsColor(Money in, Money out);

// A category keeps the window's default colours when its text is window-text and its back is
// window; only categories with a colour of their own get a swatch.
bool HasOwnColours(const TCategory &category);

// Paints the category swatch at the right end of `cell`: a rounded square filled with the back
// colour and outlined with the text colour. Answers the side drawn.
int DrawCategorySwatch(QPainter &painter, const QRect &cell, const TCategory &category);

// A 16x16 swatch for a category's menu item; none for a category with the default colours.
QIcon CategorySwatchIcon(const TCategory &category);
