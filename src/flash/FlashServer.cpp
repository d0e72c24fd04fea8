/*
 * Serves a fixed set of files over HTTP/1.1 on the loopback address to one page: the page's own
 * files from the resources, Ruffle's scripts and WebAssembly from a folder, and the movie from a
 * local file or from one download. start binds a system-chosen port and makes a random
 * 32-hex-digit token, and every served path must begin with that token. Each connection is read
 * until its request head ends, answered once and closed. A web movie is fetched on the first
 * request for it; later requests queue and get the same bytes. OwnServerOnly blocks every page
 * request that falls outside that base address.
 */
#include "flash/FlashServer.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QWebEngineUrlRequestInfo>

namespace quibra::flash {

namespace {

// Picks the Content-Type from the requested name's ending; any other ending falls to
// application/octet-stream.
QByteArray typeOf(const QString& name)
{
    if (name.endsWith(QLatin1String(".html")))
        return "text/html; charset=utf-8";
    if (name.endsWith(QLatin1String(".js")))
        return "text/javascript; charset=utf-8";
    if (name.endsWith(QLatin1String(".css")))
        return "text/css; charset=utf-8";
    if (name.endsWith(QLatin1String(".wasm")))
        return "application/wasm";
    return "application/octet-stream";
}

// Sent for the movie whatever its source, since its path "movie" has no ending to go by.
constexpr char kMovieType[] = "application/x-shockwave-flash";

}  // namespace

FlashServer::FlashServer(QString ruffleFolder, QUrl movie, QObject* parent)
    : QObject(parent), ruffleFolder_(std::move(ruffleFolder)), movie_(std::move(movie))
{
    connect(&server_, &QTcpServer::newConnection, this, &FlashServer::newConnection);
}

bool FlashServer::start()
{
    // Port 0 lets the system choose a free port; only the loopback interface is bound.
    if (!server_.listen(QHostAddress::LocalHost, 0))
        return false;
    // Two 64-bit values give 16 random bytes, hex-encoded into the 32-character token that forms
    // the first path segment.
    quint64 random[2];
    QRandomGenerator::system()->fillRange(random);
    token_ = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();
    base_ = QUrl(QStringLiteral("http://127.0.0.1:%1/%2/").arg(server_.serverPort()).arg(QString::fromLatin1(token_)));
    return true;
}

void FlashServer::newConnection()
{
    // Takes every queued connection, since one newConnection signal can stand for several.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { heads_.remove(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    }
}

void FlashServer::readRequest(QTcpSocket* socket)
{
    // Reads at most one byte past kMaxRequestHead, so a head still lacking its blank line is
    // caught as soon as it passes the limit (8192 allowed, 8193 at most held).
    QByteArray& head = heads_[socket];
    head += socket->read(kMaxRequestHead + 1 - head.size());
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > kMaxRequestHead) {
            heads_.remove(socket);
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            send(socket, 431, "text/plain", {});
        }
        return;
    }
    // For "GET /<token>/player.js HTTP/1.1" this gives three parts; any extra space gives more
    // parts and a 405.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    heads_.remove(socket);
    // One request per connection: the answer closes it.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    if (requestLine.size() != 3 || requestLine[0] != "GET") {
        send(socket, 405, "text/plain", {});
        return;
    }
    // Without the token prefix nothing is served: "/player.html" alone gets 404.
    const QByteArray prefix = '/' + token_ + '/';
    const QByteArray target = requestLine[1];
    if (!target.startsWith(prefix)) {
        send(socket, 404, "text/plain", {});
        return;
    }
    // Ruffle adds no query to its own files; a query never selects anything.
    QByteArray path = target.mid(prefix.size());
    if (const qsizetype query = path.indexOf('?'); query >= 0)
        path.truncate(query);
    answer(socket, QString::fromLatin1(path));
}

void FlashServer::answer(QTcpSocket* socket, const QString& path)
{
    // Both patterns match the whole path. The Ruffle name holds no slash and can't start with a
    // dot, so "ruffle/../x.js" and "ruffle/.x.js" match nothing.
    static const QRegularExpression pageFile(QStringLiteral("^(player\\.html|player\\.js|player\\.css)$"));
    // Ruffle's loader and the chunks and WebAssembly modules it asks for.
    static const QRegularExpression ruffleFile(QStringLiteral("^ruffle/([A-Za-z0-9_-][A-Za-z0-9._-]*\\.(js|wasm))$"));
    // Stays empty when nothing matches, which the check below turns into a 404.
    QString file;
    if (const auto match = pageFile.match(path); match.hasMatch()) {
        file = QStringLiteral(":/flash/") + match.captured(1);
    } else if (const auto match = ruffleFile.match(path); match.hasMatch()) {
        file = ruffleFolder_ + u'/' + match.captured(1);
    } else if (path == QLatin1String("movie")) {
        answerWithMovie(socket);
        return;
    }
    QFile f(file);
    if (file.isEmpty() || !QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly)) {
        send(socket, 404, "text/plain", {});
        return;
    }
    // The type follows the requested path: "ruffle/core.wasm" gives application/wasm.
    send(socket, 200, typeOf(path), f.readAll());
}

void FlashServer::answerWithMovie(QTcpSocket* socket)
{
    // A local movie is read from disk again for every request.
    if (movie_.isLocalFile()) {
        QFile f(movie_.toLocalFile());
        if (!QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly))
            send(socket, 404, "text/plain", {});
        else
            send(socket, 200, kMovieType, f.readAll());
        return;
    }
    // After the one download, each request gets the stored bytes, or a 502 if it failed; no second
    // fetch is made.
    if (remoteDone_) {
        if (remoteOk_)
            send(socket, 200, kMovieType, remoteMovie_);
        else
            send(socket, 502, "text/plain", {});
        return;
    }
    // Only the first waiting request starts the download; later ones just join the queue.
    waitingForMovie_.append(socket);
    if (waitingForMovie_.size() == 1)
        fetchRemoteMovie();
}

void FlashServer::fetchRemoteMovie()
{
    QNetworkRequest request(movie_);
    // Never from an https address to an http one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_.get(request);
    // Aborts once the bytes received or the announced total pass kMaxMovieBytes; the aborted reply
    // then finishes with an error, which becomes a 502.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxMovieBytes || total > kMaxMovieBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        remoteDone_ = true;
        remoteOk_ = reply->error() == QNetworkReply::NoError;
        if (remoteOk_)
            remoteMovie_ = reply->readAll();
        // The queue is emptied before answering, and since remoteDone_ is already true, each
        // answerWithMovie call replies at once instead of queueing again. Sockets that closed
        // while waiting are null here and are skipped.
        const auto waiting = std::exchange(waitingForMovie_, {});
        for (const QPointer<QTcpSocket>& socket : waiting) {
            if (socket)
                answerWithMovie(socket);
        }
    });
}

void FlashServer::send(QTcpSocket* socket, int status, const QByteArray& type, const QByteArray& body)
{
    // Only 200 and 404 get their own reason phrase; 405, 431 and 502 all go out as "Error".
    QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Error";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + type + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
    socket->write(head);
    socket->write(body);
    // Every answer ends the connection; the disconnected signal then frees the socket through
    // deleteLater.
    socket->disconnectFromHost();
}

void OwnServerOnly::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    const bool own = url.scheme() == base_.scheme() && url.host() == base_.host() && url.port() == base_.port() &&
                     url.path().startsWith(base_.path());
    if (!own)
        info.block(true);
}

}  // namespace quibra::flash
