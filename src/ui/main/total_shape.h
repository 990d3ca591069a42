#pragma once

#include "model/color.h"

#include <QLabel>

// A totals figure on a rounded rectangle whose colour shows the balance (see TotalsColor).
class TTotalShape : public QLabel
{
    Q_OBJECT
public:
    explicit TTotalShape(QWidget *parent = nullptr);

    void setShapeColor(TColor color);
    TColor shapeColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor m_color;
};
