/*
 * Implements a QLineEdit that shows its hint as real grey text. m_grey marks the hint state. While
 * it is set, textChanged is not forwarded and SearchText answers empty. Focusing the box clears
 * the hint, and leaving an empty box puts the hint back.
 */
#include "ui/main/search_box.h"

#include "ui/main/italic_text.h"

#include <QKeyEvent>

TSearchBox::TSearchBox(QWidget *parent)
    : QLineEdit(parent)
{
    setClearButtonEnabled(false);
    // Only text typed outside the hint state reaches filterChanged.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_grey)
            Q_EMIT filterChanged(text);
    });
}

void TSearchBox::setHint(const QString &hint)
{
    const QString old = m_hint;
    m_hint = hint;
    // The new hint replaces the text only while the old hint is showing, so text the user typed is
    // kept.
    if (m_grey && text() == old)
        setText(m_hint);
}

QString TSearchBox::SearchText() const
{
    return m_grey ? QString() : text();
}

void TSearchBox::ClearSearch()
{
    if (m_grey)
        return;
    clear();
    if (!hasFocus())
        showHintIfEmpty();
}

void TSearchBox::showHintIfEmpty()
{
    if (!text().isEmpty())
        return;
    setGrey(true);
    setText(m_hint);
}

void TSearchBox::setGrey(bool grey)
{
    m_grey = grey;
    QFont f = font();
    f.setItalic(false);
    // Italic is reset first so that ItalicWhereItDraws alone decides the font of the hint, and
    // typed text is never italic.
    setFont(grey ? ItalicWhereItDraws(f, m_hint) : f);
    QPalette p = palette();
    p.setColor(QPalette::Text, grey ? p.color(QPalette::Disabled, QPalette::Text)
                                    : p.color(QPalette::Active, QPalette::WindowText));
    setPalette(p);
}

void TSearchBox::focusInEvent(QFocusEvent *event)
{
    if (m_grey) {
        // Leave grey first so that emptying the box is not mistaken for a search.
        clear();
        setGrey(false);
    }
    QLineEdit::focusInEvent(event);
}

void TSearchBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    showHintIfEmpty();
}

void TSearchBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT leaveToGrid();
        return;
    case Qt::Key_Escape:
        // Escape drops the search; in an empty box it goes on to the window.
        if (!m_grey && !text().isEmpty()) {
            clear();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}
