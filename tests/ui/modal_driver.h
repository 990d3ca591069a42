#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Answers the modal windows a command opens, one step per window in the order they become the
// active modal window (a window that comes back after the one it opened counts again). A window
// that appears when no step is left is rejected and noted in `unexpected`.
class ModalDriver
{
public:
    using Step = std::function<void(QWidget *modal)>;

    explicit ModalDriver(std::deque<Step> steps)
        : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(5);
    }

    bool done() const { return m_steps.empty(); }
    QStringList handled;    // object names of the windows a step was given
    QStringList unexpected; // object names of the windows rejected for want of a step

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last)
            return;
        m_last = modal;
        if (m_steps.empty()) {
            unexpected << modal->objectName();
            QTimer::singleShot(0, modal, [modal] {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            });
            return;
        }
        handled << modal->objectName();
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        // the step runs after this tick, so that a window it opens is seen by the next tick
        QTimer::singleShot(0, modal, [step, modal] { step(modal); });
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
    QPointer<QWidget> m_last;
};

// A step's window as the dialog class it must be.
template <typename T>
T *As(QWidget *modal)
{
    T *dialog = qobject_cast<T *>(modal);
    if (!dialog && modal) {
        // a step given the wrong window closes it, so the test fails instead of hanging
        if (auto *other = qobject_cast<QDialog *>(modal))
            other->reject();
    }
    return dialog;
}
