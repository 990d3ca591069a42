#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

// A benchmark has nobody to answer a dialog: one that stays open for a minute ends the program
// with exit code 1, rather than leaving it waiting for ever. Windows that close by themselves
// (the progress of a long read) come and go well within that. The check runs in the dialog's own
// event loop.
inline void FailOnModalDialogs(QApplication &app)
{
    auto *timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, [] {
        static QPointer<QWidget> seen;
        static QElapsedTimer since;
        QWidget *const modal = QApplication::activeModalWidget();
        if (modal != seen) {
            seen = modal;
            since.start();
            return;
        }
        if (modal && since.elapsed() > 60000) {
            std::fprintf(stderr, "a %s (\"%s\") has been open for a minute and nobody is there to answer it\n",
                         modal->metaObject()->className(), qPrintable(modal->windowTitle()));
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
    timer->start(500);
}
