#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QString>

#include <memory>
#include <optional>

class QThread;
class HttpServerWorker;

// A small HTTP/1.1 server for tests, listening on 127.0.0.1 only, on a port of its own. It runs
// in a thread of its own, so it answers while the test waits for a program it started. Every
// connection gets one answer and is closed. It also serves requests sent to it as a proxy
// ("GET http://host/path"), so that a test can see a request meant for another machine; and with a
// TLS configuration it speaks HTTPS only.
class LocalHttpServer
{
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        bool announceLength = true; // without, the body ends when the connection closes
        int chunks = 1;             // the body is sent in this many pieces...
        int chunkDelayMs = 0;       // ...with this pause before each piece after the first
        QList<QPair<QByteArray, QByteArray>> headers; // sent besides the usual ones
    };
    struct Request {
        QByteArray method;
        QByteArray path;                       // without scheme and host, also when proxied
        QByteArray host;                       // of the Host header, without the port
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    LocalHttpServer();
    explicit LocalHttpServer(const QSslConfiguration &tls);
    ~LocalHttpServer();

    // Paths without an answer get 404.
    void setResponse(const QByteArray &path, const Response &response);
    // "http://127.0.0.1:PORT/" ("https://" with TLS)
    QString baseUrl() const;
    quint16 port() const { return m_port; }
    QList<Request> requests() const;

private:
    explicit LocalHttpServer(const std::optional<QSslConfiguration> &tls);
    friend class HttpServerWorker;
    std::unique_ptr<QThread> m_thread;
    HttpServerWorker *m_worker = nullptr;
    quint16 m_port = 0;
    bool m_tls = false;
    mutable QMutex m_mutex;
    QHash<QByteArray, Response> m_responses;
    QList<Request> m_requests;
};

// Every request of the program goes through `server` as its proxy while the object lives, so a
// request to another machine reaches the test server, where the test sees whether it was sent
// (an HTTPS one as "CONNECT host:443").
class ProxiedThrough
{
public:
    explicit ProxiedThrough(const LocalHttpServer &server)
        : m_old(QNetworkProxy::applicationProxy())
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.port()));
    }
    ~ProxiedThrough() { QNetworkProxy::setApplicationProxy(m_old); }

private:
    QNetworkProxy m_old;
};
