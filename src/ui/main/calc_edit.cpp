/*
 * Holds the amount box, its pop-up calculator and the expression reader behind both. TCalcEdit
 * stores nothing besides its text: value parses the text, and setValue rounds to cents, clamps and
 * writes the text back. An operator key opens CalculatorPopup, which shows the Evaluate result of
 * its line as the user types; Enter or "=" hands that result to setValue. ExpressionReader does
 * the arithmetic on Money units, using 128-bit intermediates and rounding half away from zero.
 */
#include "ui/main/calc_edit.h"

#include <QFrame>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Products of two amounts in ten-thousandths need more than 64 bits.
__extension__ using Wide = __int128;

Money clampAmount(Money m)
{
    // Out-of-range amounts are pinned to the nearest bound instead of being rejected.
    return std::clamp(m, Money::fromWhole(TCalcEdit::MinimumWhole), Money::fromWhole(TCalcEdit::MaximumWhole));
}

// A recursive-descent reader over "number (op number)*" with * and / before + and -.
class ExpressionReader
{
public:
    explicit ExpressionReader(QStringView text) : m_text(text) {}

    // The whole text must be consumed; "2+3)" fails because the ")" is left over.
    std::optional<Money> read()
    {
        auto v = sum();
        skipBlanks();
        if (!v || m_pos != m_text.size())
            return std::nullopt;
        return v;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Left to right: "10-2-3" is (10-2)-3 = 5.
    std::optional<Money> sum()
    {
        auto v = product();
        while (v) {
            if (take(u'+')) {
                auto r = product();
                if (!r)
                    return std::nullopt;
                *v += *r;
            } else if (take(u'-')) {
                auto r = product();
                if (!r)
                    return std::nullopt;
                *v -= *r;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<Money> product()
    {
        auto v = factor();
        while (v) {
            if (take(u'*')) {
                auto r = factor();
                if (!r)
                    return std::nullopt;
                // Both operands are in units, so the product has the scale twice and is divided by
                // it once. For example, 1.5*2 gives 15000*20000 = 300000000, which becomes 30000
                // units, that is 3.
                const Wide p = static_cast<Wide>(v->units()) * r->units();
                v = Money::fromUnits(static_cast<int64_t>(roundDiv(p, Money::Scale)));
            } else if (take(u'/')) {
                auto r = factor();
                if (!r || r->isZero())
                    return std::nullopt;
                // The dividend is scaled up first so the quotient stays in units. For example, 1/3
                // gives 10000*10000/30000 = 3333.33, which rounds to 3333 units, that is 0.3333.
                const Wide p = static_cast<Wide>(v->units()) * Money::Scale;
                v = Money::fromUnits(static_cast<int64_t>(roundDiv(p, r->units())));
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<Money> factor()
    {
        // Unary minus can repeat, so "--5" reads as 5 and "2*-3" as -6.
        if (take(u'-')) {
            auto v = factor();
            return v ? std::optional<Money>(-*v) : std::nullopt;
        }
        if (take(u'(')) {
            auto v = sum();
            return v && take(u')') ? v : std::nullopt;
        }
        skipBlanks();
        const qsizetype start = m_pos;
        // A number is any run of digits, points and commas. Money::parse with the current locale
        // decides what the separators mean, and text it cannot read fails the whole expression.
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.' || m_text[m_pos] == u','))
            ++m_pos;
        if (m_pos == start)
            return std::nullopt;
        return Money::parse(m_text.mid(start, m_pos - start), QLocale());
    }
    static Wide roundDiv(Wide a, Wide b)
    {
        // The divisor is made positive, then halves round away from zero. For example, 5/2 gives
        // (5+1)/2 = 3 and -5/2 gives -((5+1)/2) = -3.
        if (b < 0) {
            a = -a;
            b = -b;
        }
        return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

// The pop-up calculator: one line holding the running expression, the result below it.
// Enter or "=" takes the result into the amount box; Escape closes without a change.
class CalculatorPopup : public QFrame
{
public:
    CalculatorPopup(TCalcEdit *owner, const QString &start)
        : QFrame(owner, Qt::Popup)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("calculatorPopup"));
        // Closing frees the popup, so each openCalculator call makes a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        m_line = new QLineEdit(start, this);
        m_line->setObjectName(QStringLiteral("calculatorLine"));
        m_line->setAlignment(Qt::AlignRight);
        m_result = new QLabel(this);
        m_result->setAlignment(Qt::AlignRight);
        layout->addWidget(m_line);
        layout->addWidget(m_result);
        // The result line updates on each keystroke and stays empty while the line is not a valid
        // expression.
        connect(m_line, &QLineEdit::textChanged, this, &CalculatorPopup::showResult);
        connect(m_line, &QLineEdit::returnPressed, this, &CalculatorPopup::accept);
        m_line->installEventFilter(this);
        showResult();
    }
    QLineEdit *line() const { return m_line; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_line && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // "=" is swallowed here so it never lands in the line; it works like Enter.
            if (key->text() == u"=") {
                accept();
                return true;
            }
        }
        return QFrame::eventFilter(watched, event);
    }

private:
    void showResult()
    {
        const auto v = TCalcEdit::Evaluate(m_line->text());
        m_result->setText(v ? v->format(QLocale(), 2) : QString());
    }
    void accept()
    {
        // An invalid line closes the popup without touching the box's value.
        if (const auto v = TCalcEdit::Evaluate(m_line->text()))
            m_owner->setValue(*v);
        close();
        m_owner->setFocus();
    }

    TCalcEdit *m_owner;
    QLineEdit *m_line;
    QLabel *m_result;
};

} // namespace

TCalcEdit::TCalcEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setMaxLength(14);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Starts with zero shown in the formatted form, not as empty text.
    setValue(Money());
}

Money TCalcEdit::value() const
{
    const auto v = Money::parse(text(), QLocale());
    // Text that does not parse counts as zero, so value never fails.
    return v ? clampAmount(v->rounded(2)) : Money();
}

void TCalcEdit::setValue(Money value)
{
    const Money v = clampAmount(value.rounded(2));
    const QLocale locale;
    // Only the magnitude is formatted and its decimal point replaced by the locale's; the sign is
    // put back in front afterwards.
    QString s = v.abs().toPlainString(false);
    s.replace(u'.', locale.decimalPoint());
    setText(v.isNegative() ? u'-' + s : s);
}

void TCalcEdit::reformat()
{
    setValue(value());
}

std::optional<Money> TCalcEdit::Evaluate(const QString &expression)
{
    return ExpressionReader(expression).read();
}

void TCalcEdit::openCalculator(QChar firstKey)
{
    // On a zero value with no key the line starts empty, so the user does not have to erase the
    // zero. Otherwise it starts from the box's text plus the key, e.g. "12.50" and "*" give
    // "12.50*". "=" itself is never added.
    QString start = value().isZero() && firstKey.isNull() ? QString() : text();
    if (!firstKey.isNull() && firstKey != u'=')
        start += firstKey;
    auto *popup = new CalculatorPopup(this, start);
    popup->adjustSize();
    // The popup is at least as wide as the box and appears just below it.
    popup->resize(std::max(popup->width(), width()), popup->height());
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    popup->line()->setFocus();
    popup->line()->end(false);
}

void TCalcEdit::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    // A minus opens the calculator only after some text, with the cursor past the start; at the
    // start it types the sign of a negative amount.
    if (t == u"*" || t == u"+" || t == u"/" || t == u"=" || (t == u"-" && !text().isEmpty() && cursorPosition() > 0)) {
        openCalculator(t.at(0));
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter first normalises the text, so listeners read the rounded, clamped value.
        reformat();
        Q_EMIT enterPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TCalcEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Losing focus to the calculator popup keeps the text as typed; any other focus loss rewrites
    // it with two decimals.
    if (event->reason() != Qt::PopupFocusReason)
        reformat();
}
