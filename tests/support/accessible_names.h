#pragma once

// Widget tests only: the core test binary has no widgets.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace accessible_names_detail {

// Parts of a compound control that the control itself announces: the line edit inside a spin
// box or a combo box, and everything inside a list or grid (headers, corner button, editors).
inline bool IsPartOfAControl(const QWidget *w, const QWidget *root)
{
    for (const QWidget *p = w->parentWidget(); p && p != root->parentWidget(); p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractItemView *>(p))
            return true;
    }
    return false;
}

inline bool IsInteractive(const QWidget *w)
{
    if (qobject_cast<const QHeaderView *>(w))
        return false;
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

} // namespace accessible_names_detail

// The controls under `root` (buttons, boxes, lists and grids, tab bars, text fields; hidden
// ones too, so every page of a tab widget is covered) that a screen reader would announce
// without a name, as "objectName (class)". The name is what the accessibility layer answers:
// the accessible name, else the visible text, else a buddy label's text. Widgets of other
// top-level windows (menus, pop-ups) are left out.
inline QStringList UnnamedControls(QWidget *root)
{
    using namespace accessible_names_detail;
    QStringList unnamed;
    const auto check = [&](QWidget *w) {
        if (w->window() != root->window() || !IsInteractive(w) || IsPartOfAControl(w, root))
            return;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        if (iface && !iface->text(QAccessible::Name).trimmed().isEmpty())
            return;
        unnamed << QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
    };
    check(root);
    for (QWidget *w : root->findChildren<QWidget *>())
        check(w);
    return unnamed;
}
