#pragma once
// What the Flash page may load: the page itself, Ruffle's files and the one
// movie, served to the page alone by a small web server of the viewer's own
// on the loopback address, under a path nobody else knows. (The web engine
// lets a page fetch only from http and https, and Ruffle fetches its
// WebAssembly and the movie.) A movie on the web is downloaded here, not by
// the page; every other request of the page is blocked.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

class QTcpSocket;

namespace quibra::flash {

class FlashServer final : public QObject {
    Q_OBJECT
public:
    // `ruffleFolder` holds ruffle.js and its files; `movie` is a file: or an
    // http/https address.
    FlashServer(QString ruffleFolder, QUrl movie, QObject* parent = nullptr);

    // False when no loopback port could be had.
    bool start();
    // Everything the page may load starts with this address.
    QUrl baseUrl() const { return base_; }
    QUrl pageUrl() const { return base_.resolved(QUrl(QStringLiteral("player.html"))); }

    // Largest request head read, and largest movie taken from the web.
    static constexpr int kMaxRequestHead = 8 * 1024;
    static constexpr qint64 kMaxMovieBytes = 256LL * 1024 * 1024;

private:
    void newConnection();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& path);
    void answerWithMovie(QTcpSocket* socket);
    void fetchRemoteMovie();
    static void send(QTcpSocket* socket, int status, const QByteArray& type, const QByteArray& body);

    QString ruffleFolder_;
    QUrl movie_;
    QTcpServer server_;
    QUrl base_;
    QByteArray token_;
    QNetworkAccessManager network_;
    // A movie from the web, once it has come; the page's requests wait for it.
    bool remoteDone_ = false;
    bool remoteOk_ = false;
    QByteArray remoteMovie_;
    QList<QPointer<QTcpSocket>> waitingForMovie_;
    QHash<QTcpSocket*, QByteArray> heads_;
};

// Blocks every request of the page that is not for the viewer's own server.
class OwnServerOnly final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    OwnServerOnly(QUrl base, QObject* parent = nullptr)
        : QWebEngineUrlRequestInterceptor(parent), base_(std::move(base))
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QUrl base_;
};

}  // namespace quibra::flash
