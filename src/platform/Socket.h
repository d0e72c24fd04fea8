#pragma once
// A TCP client connection, plain or over TLS. Events arrive on the UI thread,
// one at a time.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace quibra::platform {

class Socket : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Socket() override = default;

    // Starts connecting and returns at once; false when the attempt could not
    // even start. Success arrives later as connected(), failure as errorOccurred().
    virtual bool connectToHost(const QString& host, quint16 port) = 0;
    // The same over TLS, with the certificate chain and the host name checked.
    // connected() comes after the handshake. A certificate that fails the
    // checks ends the attempt with certificateRejected(), unless its SHA-256
    // fingerprint is `pinnedFingerprint` (one the user chose to trust).
    virtual bool connectToHostEncrypted(const QString& host, quint16 port, const QString& pinnedFingerprint) = 0;
    // Closes without complaint when already closed; emits nothing.
    virtual void close() = 0;
    // Queues bytes for sending; false when they cannot be sent.
    virtual bool write(const QByteArray& bytes) = 0;
    // Everything received and not yet read.
    virtual QByteArray readAll() = 0;
    virtual qint64 bytesAvailable() const = 0;
    // Bytes written and not yet handed to the network (the peer may not be reading).
    virtual qint64 bytesToWrite() const = 0;
    virtual bool isConnected() const = 0;
    // The local address of the connection as dotted text.
    virtual QString localAddress() const = 0;

signals:
    void connected();
    void readyRead();
    void closedByPeer();
    void errorOccurred(const QString& description);
    // The connection was refused for its certificate: why, in words for the
    // user, and the certificate's SHA-256 fingerprint ("AB:CD:...").
    void certificateRejected(const QString& reasons, const QString& fingerprint);
};

}  // namespace quibra::platform
