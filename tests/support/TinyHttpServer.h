#pragma once
// A loopback HTTP/1.1 server for tests: answers GET requests from a table of
// canned responses (or misbehaves on purpose) and counts what it was asked.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace quibra::test {

class TinyHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool answer = true;          // false: read the request, then stay silent
        bool sendLength = true;      // send a Content-Length header
        qint64 declaredLength = -1;  // a Content-Length other than the body's
        bool hangAfterBody = false;  // keep the connection open after the body
        QByteArray version = "HTTP/1.1";  // the status line's protocol
        // The body in two writes: the first `splitAt` bytes, then the rest
        // `splitDelayMs` later (so the client sees two blocks).
        qsizetype splitAt = -1;
        int splitDelayMs = 0;
    };

    static Response ok(QByteArray body, QByteArray contentType = "application/octet-stream");
    static Response redirect(const QUrl& target);

    explicit TinyHttpServer(QObject* parent = nullptr);
    ~TinyHttpServer() override;

    // Listens on 127.0.0.1 on a free port.
    bool listen();
    quint16 port() const;
    // "http://127.0.0.1:<port>" + path.
    QUrl url(const QString& path) const;

    // Paths without a response get 404.
    void setResponse(const QByteArray& path, Response response);

    int connectionCount() const { return connections_; }
    // Request targets in arrival order, exactly as sent.
    const QList<QByteArray>& requests() const { return requests_; }
    int requestCount(const QByteArray& path) const { return static_cast<int>(requests_.count(path)); }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const QByteArray& target);

    QTcpServer server_;
    QHash<QByteArray, Response> responses_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<QByteArray> requests_;
    int connections_ = 0;
};

}  // namespace quibra::test
