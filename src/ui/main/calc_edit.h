#pragma once

#include "model/money.h"

#include <QLineEdit>

#include <optional>

// An amount box: shows its value with two decimals ("0.00" for zero), keeps it between
// -99999999999999 and 10000000000000, and opens a small calculator on "*", "+", "-", "/" and "=".
class TCalcEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TCalcEdit(QWidget *parent = nullptr);

    // The value of the text, rounded to cents; 0 for text that is no amount.
    Money value() const;
    void setValue(Money value);

    // Opens the calculator on the current value; `firstKey` (an operator) starts its operation.
    void openCalculator(QChar firstKey = {});

    // Evaluates a calculator line such as "12+3*2" (usual precedence) exactly in ten-thousandths;
    // nullopt for text that is no expression or divides by zero.
    static std::optional<Money> Evaluate(const QString &expression);

    static constexpr int64_t MinimumWhole = -99999999999999LL;
    static constexpr int64_t MaximumWhole = 10000000000000LL;

Q_SIGNALS:
    // Enter in the box (the calculator closed).
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void reformat();
};
