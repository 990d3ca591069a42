#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (sent at logout, by `kill` and by Ctrl+C in a terminal) into a
// Qt signal delivered by the event loop, so the program can close as its window's close does.
// A signal handler may do almost nothing: it writes one byte into a socket pair, and the notifier
// on the other end emits shutdownRequested. One instance per process.
class ShutdownSignals : public QObject
{
    Q_OBJECT
public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;
    ShutdownSignals(const ShutdownSignals &) = delete;
    ShutdownSignals &operator=(const ShutdownSignals &) = delete;

Q_SIGNALS:
    void shutdownRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
