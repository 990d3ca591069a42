#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

class QThread;
class HttpServerWorker;

// A small HTTP/1.1 server for tests, listening on 127.0.0.1 only, on a port of its own. It runs
// in a thread of its own, so it answers while the test waits for a program it started. Every
// connection gets one answer and is closed.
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
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    LocalHttpServer();
    ~LocalHttpServer();

    // Paths without an answer get 404.
    void setResponse(const QByteArray &path, const Response &response);
    // "http://127.0.0.1:PORT/"
    QString baseUrl() const;
    QList<Request> requests() const;

private:
    friend class HttpServerWorker;
    std::unique_ptr<QThread> m_thread;
    HttpServerWorker *m_worker = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QByteArray, Response> m_responses;
    QList<Request> m_requests;
};
