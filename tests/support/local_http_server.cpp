/*
 * Runs a small HTTP or HTTPS server on the loopback interface for tests. LocalHttpServer starts a
 * thread, and an HttpServerWorker on it listens on a port the system picks. For each request the
 * worker gathers the header block and body, records the request and looks up the response set for
 * its path, then writes that response back in timed chunks. Tests set responses with setResponse,
 * point clients at baseUrl and read what arrived with requests. The request list and the response
 * map are shared across threads and always touched under m_mutex.
 */
#include "support/local_http_server.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <optional>

// Lives on the server thread, so its sockets, lambdas and timers all run there; it writes straight
// into its owner's guarded state.
class HttpServerWorker : public QObject
{
public:
    explicit HttpServerWorker(LocalHttpServer &owner) : m_owner(owner) {}

    // Port 0 lets the system choose a free port; a return of 0 means listening failed.
    quint16 listen(const std::optional<QSslConfiguration> &tls)
    {
        if (tls) {
            auto *server = new QSslServer(this);
            server->setSslConfiguration(*tls);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        // With TLS a connection is pending once its handshake is done.
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                serve(socket);
        });
        return m_server->serverPort();
    }

private:
    void serve(QTcpSocket *socket)
    {
        // Shared so the buffer outlives each call of the read lambda and collects a request that
        // arrives over several readyRead signals.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            LocalHttpServer::Request request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            // The request line "GET /a?b=1 HTTP/1.1" gives method "GET" and path "/a?b=1".
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            if (!request.path.startsWith('/')) // sent to a proxy: the whole address
                request.path = QUrl::fromEncoded(request.path).path(QUrl::FullyEncoded).toLatin1();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                // A colon at position 0 or none skips the line; lowercased names let lookups such
                // as "host" match any spelling.
                if (colon > 0)
                    request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
            }
            request.host = QUrl(QStringLiteral("http://") + QString::fromLatin1(request.headers.value("host"))).host().toLatin1();
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // Waits while the body is short: Content-Length 10 with 6 bytes after the blank line
            // returns until more bytes come.
            if (buffer->size() - end - 4 < length)
                return;
            request.body = buffer->mid(end + 4, length);
            // From here on no further data runs read again, so each connection gets one answer.
            disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
            LocalHttpServer::Response response;
            {
                QMutexLocker lock(&m_owner.m_mutex);
                m_owner.m_requests.append(request);
                // The query string is cut off, so "/a?b=1" is answered by the response set for
                // "/a"; unknown paths get a 404.
                const QByteArray path = request.path.split('?').value(0);
                if (m_owner.m_responses.contains(path))
                    response = m_owner.m_responses.value(path);
                else
                    response = {404, "not found", "text/plain", true, 1, 0, {}};
            }
            answer(socket, response);
        };
        connect(socket, &QTcpSocket::readyRead, socket, read);
        // What came with the handshake is there already and is not announced again.
        if (socket->bytesAvailable() > 0)
            read();
    }

    void answer(QTcpSocket *socket, const LocalHttpServer::Response &response)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + (response.status == 200 ? " OK" : " Error")
                          + "\r\nContent-Type: " + response.contentType + "\r\nConnection: close\r\n";
        for (const auto &[name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        if (response.announceLength)
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        socket->write(head + "\r\n");
        // A 10-byte body in 3 chunks gives pieces of 4, 4 and 2 bytes, sent at 0, delay and twice
        // the delay milliseconds; chunks below 1 count as 1.
        const int chunks = std::max(1, response.chunks);
        const qsizetype piece = (response.body.size() + chunks - 1) / chunks;
        // A timer may fire after the peer closed and deleteLater removed the socket; the QPointer
        // then reads null.
        QPointer<QTcpSocket> guarded(socket);
        for (int i = 0; i < chunks; ++i) {
            const QByteArray part = response.body.mid(i * piece, piece);
            const bool last = i == chunks - 1;
            QTimer::singleShot(i * response.chunkDelayMs, socket, [guarded, part, last] {
                if (!guarded)
                    return;
                guarded->write(part);
                // Closing after the last part marks the end of the body for clients that got no
                // Content-Length.
                if (last)
                    guarded->disconnectFromHost();
            });
        }
    }

    LocalHttpServer &m_owner;
    QTcpServer *m_server = nullptr;
};

LocalHttpServer::LocalHttpServer()
    : LocalHttpServer(std::nullopt)
{
}

LocalHttpServer::LocalHttpServer(const QSslConfiguration &tls)
    : LocalHttpServer(std::optional<QSslConfiguration>(tls))
{
}

LocalHttpServer::LocalHttpServer(const std::optional<QSslConfiguration> &tls)
    : m_thread(std::make_unique<QThread>())
    , m_tls(tls.has_value())
{
    m_worker = new HttpServerWorker(*this);
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // Blocks until listen has run on the server thread, so m_port is set before the constructor
    // returns.
    QMetaObject::invokeMethod(m_worker, [this, tls] { return m_worker->listen(tls); }, Qt::BlockingQueuedConnection, &m_port);
}

LocalHttpServer::~LocalHttpServer()
{
    // Stopping and joining the thread first keeps the worker from reaching this object's mutex and
    // lists once they are destroyed.
    m_thread->quit();
    m_thread->wait();
}

void LocalHttpServer::setResponse(const QByteArray &path, const Response &response)
{
    QMutexLocker lock(&m_mutex);
    m_responses.insert(path, response);
}

QString LocalHttpServer::baseUrl() const
{
    // The worker listens on LocalHost only, hence 127.0.0.1.
    return QStringLiteral("%1://127.0.0.1:%2/").arg(m_tls ? u"https" : u"http").arg(m_port);
}

QList<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy made under the lock, so the caller can read it while the server thread keeps
    // appending.
    return m_requests;
}
