/*
 * Keeps one copy running per server name: a starting copy tries to reach a running one over a
 * local socket, hands over its arguments if one answers, and otherwise becomes the server,
 * emitting activationRequested for each later copy's arguments.
 */
#include "app/desktop/single_instance.h"

#include "store/app_paths.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr int kTimeoutMs = 2000;
}

SingleInstanceGuard::SingleInstanceGuard(QObject *parent)
    : QObject(parent)
{
    m_serverName = InstanceServerName();
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::ActivateRunningInstance(const QStringList &arguments)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    // The arguments go as one serialised QStringList; true tells the caller a running copy took
    // them, false that this copy now listens.
    if (socket.waitForConnected(kTimeoutMs)) {
        QByteArray payload;
        QDataStream stream(&payload, QIODevice::WriteOnly);
        stream << arguments;
        socket.write(payload);
        socket.waitForBytesWritten(kTimeoutMs);
        socket.disconnectFromServer();
        return true;
    }
    listen();
    return false;
}

void SingleInstanceGuard::listen()
{
    m_server = new QLocalServer(this);
    // Only the same user may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // A socket left behind by a crashed run: nobody answered on it, so take it over.
        QLocalServer::removeServer(m_serverName);
        m_server->listen(m_serverName);
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = m_server->nextPendingConnection()) {
            // Each client is deleted once it disconnects; readyRead decodes what has arrived as
            // one QStringList.
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                QDataStream stream(client->readAll());
                QStringList arguments;
                stream >> arguments;
                Q_EMIT activationRequested(arguments);
            });
        }
    });
}
