/*
 * Serves canned HTTP responses on loopback. onNewConnection registers each socket in pending_, and
 * onReadyRead gathers its bytes until the end of the head. It records the request target, and
 * respond writes the response chosen from responses_ by that exact target. Each connection carries
 * one request. Response fields let a test withhold the answer, fake the length, split the body or
 * leave the connection open.
 */
#include "support/TinyHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTimer>
#include <QTcpSocket>

namespace quibra::test {

namespace {

// A request head larger than this is not from our client; drop it.
constexpr qsizetype kMaxHead = 16 * 1024;

// Codes not listed get the generic phrase "Status".
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
    }
}

}  // namespace

TinyHttpServer::Response TinyHttpServer::ok(QByteArray body, QByteArray contentType)
{
    Response r;
    r.body = std::move(body);
    r.headers.append({"Content-Type", std::move(contentType)});
    return r;
}

TinyHttpServer::Response TinyHttpServer::redirect(const QUrl& target)
{
    Response r;
    r.status = 302;
    r.headers.append({"Location", target.toEncoded()});
    return r;
}

TinyHttpServer::TinyHttpServer(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &TinyHttpServer::onNewConnection);
}

TinyHttpServer::~TinyHttpServer()
{
    server_.close();
    // Dropping this object's connections first keeps abort's disconnected signal away from the
    // lambda that edits pending_.
    for (QTcpSocket* socket : pending_.keys()) {
        socket->disconnect(this);
        socket->abort();
    }
}

bool TinyHttpServer::listen()
{
    return server_.listen(QHostAddress::LocalHost, 0);
}

quint16 TinyHttpServer::port() const
{
    return server_.serverPort();
}

QUrl TinyHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void TinyHttpServer::setResponse(const QByteArray& path, Response response)
{
    // A later call for the same path replaces the earlier response.
    responses_.insert(path, std::move(response));
}

void TinyHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections_;
        // Parenting to this frees any sockets still open together with the server.
        socket->setParent(this);
        pending_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
    }
}

void TinyHttpServer::onReadyRead(QTcpSocket* socket)
{
    auto it = pending_.find(socket);
    if (it == pending_.end())
        return;
    it->append(socket->readAll());
    // The head ends at the first blank line; any body bytes after it are dropped by the clear
    // below.
    const qsizetype end = it->indexOf("\r\n\r\n");
    if (end < 0) {
        // If no end of head has arrived and more than 16 KiB has piled up, the connection is
        // aborted.
        if (it->size() > kMaxHead)
            socket->abort();
        return;
    }
    // "GET /path HTTP/1.1": every connection carries one request.
    const QList<QByteArray> words = it->left(it->indexOf("\r\n")).split(' ');
    it->clear();
    // A request line without a target records an empty target, which gets 404 unless a response
    // was set for it.
    const QByteArray target = words.size() >= 2 ? words.at(1) : QByteArray();
    requests_.append(target);
    respond(socket, target);
}

void TinyHttpServer::respond(QTcpSocket* socket, const QByteArray& target)
{
    Response response;
    if (auto it = responses_.constFind(target); it != responses_.constEnd())
        response = *it;
    else
        response.status = 404;
    // The connection stays open with nothing written to it.
    if (!response.answer)
        return;

    QByteArray head = response.version + ' ' + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (response.sendLength) {
        // Example: declaredLength 10 with a 4-byte body announces 10.
        const qint64 length = response.declaredLength >= 0 ? response.declaredLength : response.body.size();
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // A splitAt outside the body sends the whole body in one write.
    if (response.splitAt >= 0 && response.splitAt < response.body.size()) {
        socket->write(response.body.left(response.splitAt));
        socket->flush();
        QPointer<QTcpSocket> guard(socket);
        // The response is copied into the lambda. The guard turns null if the socket is deleted in
        // the meantime, as happens when the client hangs up.
        QTimer::singleShot(response.splitDelayMs, this, [guard, response] {
            if (!guard)
                return;
            guard->write(response.body.mid(response.splitAt));
            if (!response.hangAfterBody)
                guard->disconnectFromHost();
        });
        return;
    }
    socket->write(response.body);
    if (!response.hangAfterBody)
        socket->disconnectFromHost();
}

}  // namespace quibra::test
