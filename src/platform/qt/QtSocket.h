#pragma once

#include "platform/Socket.h"

#include <QSslError>
#include <QTcpSocket>

class QSslCertificate;

namespace quibra::platform::qt {

class QtSocket final : public Socket {
    Q_OBJECT
public:
    explicit QtSocket(QObject* parent = nullptr);

    bool connectToHost(const QString& host, quint16 port) override;
    bool connectToHostEncrypted(const QString& host, quint16 port, const QString& pinnedFingerprint) override;
    void close() override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    qint64 bytesAvailable() const override { return socket_->bytesAvailable(); }
    qint64 bytesToWrite() const override { return socket_->bytesToWrite(); }
    bool isConnected() const override;
    QString localAddress() const override;

    // "AB:CD:..." for the certificate's SHA-256 digest.
    static QString fingerprint(const QSslCertificate& certificate);
    // The checks a certificate of `host` failed, in words for the user.
    static QString describe(const QList<QSslError>& errors, const QString& host);
    // What went wrong, in the user's words: Spanish for the common errors,
    // Qt's own text for the rare ones.
    static QString errorText(QAbstractSocket::SocketError error, const QString& qtText);

private:
    void onSslErrors(const QList<QSslError>& errors);
    void adopt(QTcpSocket* socket);

    // A plain socket until the first TLS connection: making a TLS socket
    // loads the TLS library, which a plain chat never needs. From then on
    // the TLS socket serves both kinds.
    QTcpSocket* socket_ = nullptr;
    bool closing_ = false;
    bool tls_ = false;
    QString pinned_;
    // Set while a refused handshake unwinds: its error and close are not news.
    bool refused_ = false;
    quint64 attempt_ = 0;
};

}  // namespace quibra::platform::qt
