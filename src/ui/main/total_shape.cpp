/*
 * Draws a bold, dark label figure over an antialiased rounded rectangle in a settable colour, and
 * repaints only when that colour really changes.
 */
#include "ui/main/total_shape.h"

#include "ui/main/qt_colors.h"

#include <QPainter>

TTotalShape::TTotalShape(QWidget *parent)
    : QLabel(parent)
    , m_color(colors::rgb(0xAA, 0xFF, 0xAA))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setContentsMargins(6, 2, 6, 2);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // The shapes are always light, so the figure stays dark whatever the desktop theme.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void TTotalShape::setShapeColor(TColor color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void TTotalShape::paintEvent(QPaintEvent *event)
{
    {
        // The painter lives in its own block so it has ended before QLabel::paintEvent paints the
        // same widget; the base call then draws the figure on top of the shape.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = ToQColor(m_color);
        painter.setPen(fill.darker(130));
        painter.setBrush(fill);
        // The half-pixel inset keeps the one-pixel antialiased outline inside the widget's rect,
        // so no edge of it is clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    QLabel::paintEvent(event);
}
