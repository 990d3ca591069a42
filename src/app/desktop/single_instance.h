#pragma once

#include "model/user_interaction.h"

#include <QObject>

class QLocalServer;

// One desktop program per user: the first start listens on a local socket named after the user's
// configuration folder; a later start connects, sends its arguments and ends.
class SingleInstanceGuard : public QObject, public IInstanceGuard
{
    Q_OBJECT
public:
    explicit SingleInstanceGuard(QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    bool ActivateRunningInstance(const QStringList &arguments) override;

Q_SIGNALS:
    // Another start asked this instance to come to the front.
    void activationRequested(const QStringList &arguments);

private:
    void listen();
    QString m_serverName;
    QLocalServer *m_server = nullptr;
};
