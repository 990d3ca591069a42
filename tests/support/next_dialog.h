#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs `answer` on the next modal dialog of type D once it is shown; the test's call that opens
// the dialog then goes on. Calls can be queued for dialogs that open one after another.
template <typename D>
void AnswerNextDialog(std::function<void(D &)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no modal " << D::staticMetaObject.className();
        answer(*dialog);
    });
}

// A child of a dialog by object name, failing the test when it is missing.
template <typename T>
T *ChildNamed(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}
