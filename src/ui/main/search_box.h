#pragma once

#include <QLineEdit>

// A search box that shows its hint as grey italic text while it is empty and unfocused. The hint
// is real text, so the filter ignores changes made while it is grey. Escape empties the box.
class TSearchBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TSearchBox(QWidget *parent = nullptr);

    // The hint text ("Search..." in the current language). A box showing the old hint shows the
    // new one.
    void setHint(const QString &hint);
    bool showsHint() const { return m_grey; }
    // The text the user typed; empty while the hint is shown.
    QString SearchText() const;
    // Empties the box, which removes the filter, and shows the hint again unless the box has
    // the focus.
    void ClearSearch();
    // Shows the hint when the box is empty (the box's exit handler).
    void showHintIfEmpty();

Q_SIGNALS:
    // The user changed the search text (empty removes the filter).
    void filterChanged(const QString &text);
    // Down, Enter or line feed: the focus goes on to the tab's grid.
    void leaveToGrid();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setGrey(bool grey);
    QString m_hint;
    bool m_grey = false;
};
