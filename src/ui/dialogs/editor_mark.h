#pragma once

#include <QColor>
#include <QPainter>
#include <QWidget>

// The small coloured square in an editor's corner that tells the transaction editor (lime) from
// the recurring-item editor (aqua) at a glance.
class TEditorMark : public QWidget
{
public:
    TEditorMark(const QColor &outline, const QColor &fill, QWidget *parent)
        : QWidget(parent), m_outline(outline), m_fill(fill)
    {
    }
    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_outline);
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }

private:
    QColor m_outline;
    QColor m_fill;
};
