#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace next_dialog_detail {
// The answers still waiting for their dialog.
inline std::set<QTimer *> &pending()
{
    static std::set<QTimer *> timers;
    return timers;
}
} // namespace next_dialog_detail

// Runs `answer` on the next modal dialog of type D once it is shown; the test's call that opens
// the dialog then goes on. Calls can be queued for dialogs that open one after another. The
// dialog is looked for as long as `waitMs` while events run; when it does not come, the test
// fails and whatever modal window is open instead is rejected, so the test ends rather than hangs.
template <typename D>
void AnswerNextDialog(std::function<void(D &)> answer, int waitMs = 10000)
{
    auto *poll = new QTimer(QCoreApplication::instance());
    next_dialog_detail::pending().insert(poll);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, answer, waitMs] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!dialog && waited->elapsed() < waitMs) {
            poll->setInterval(5);
            return;
        }
        poll->stop();
        poll->deleteLater();
        next_dialog_detail::pending().erase(poll);
        if (dialog) {
            answer(*dialog);
            return;
        }
        ADD_FAILURE() << "no modal " << D::staticMetaObject.className() << " opened within " << waitMs << " ms";
        if (QWidget *other = QApplication::activeModalWidget()) {
            if (auto *otherDialog = qobject_cast<QDialog *>(other))
                otherDialog->reject();
            else
                other->close();
        }
    });
    poll->start(0);
}

// Forgets the answers whose dialog never opened (at the end of a test) and says how many there
// were.
inline int DropUnansweredDialogs()
{
    const int count = static_cast<int>(next_dialog_detail::pending().size());
    for (QTimer *poll : next_dialog_detail::pending())
        delete poll;
    next_dialog_detail::pending().clear();
    return count;
}

// A child of a dialog by object name, failing the test when it is missing.
template <typename T>
T *ChildNamed(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}
