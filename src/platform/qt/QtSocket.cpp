/*
 * Wraps a Qt TCP socket behind the Socket interface. It starts with a plain socket and switches to
 * a TLS socket the first time an encrypted connection is asked for, and adopt wires whichever
 * socket is current to the Socket signals. Each connect or close raises attempt_, while closing_
 * and refused_ silence the error and disconnect signals that come from aborts this class starts
 * itself. Certificate errors are let through only when the peer's SHA-256 fingerprint equals the
 * pinned one; otherwise the rejection is reported from a queued call after the handshake unwinds.
 */
#include "platform/qt/QtSocket.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>

#include <utility>

namespace quibra::platform::qt {

QtSocket::QtSocket(QObject* parent) : Socket(parent)
{
    // The plain socket has this object as its Qt parent, so it is destroyed with it.
    adopt(new QTcpSocket(this));
}

void QtSocket::adopt(QTcpSocket* socket)
{
    socket_ = socket;
    // LowDelayOption turns off Nagle batching, so short lines go out without waiting.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // A flood waits in the kernel, not in our memory, until we are ready for it.
    socket_->setReadBufferSize(1 << 20);
    // A TLS socket sends the plain connected signal before its handshake, so that signal is
    // dropped here and the connection is reported from encrypted instead.
    connect(socket_, &QTcpSocket::connected, this, [this] {
        if (!tls_)
            emit connected();
    });
    connect(socket_, &QTcpSocket::readyRead, this, &Socket::readyRead);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // Errors caused by an abort this class started (close, or a refused certificate) are not
        // reported.
        if (closing_ || refused_)
            return;
        // The peer closing is its own event, not an error.
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        emit errorOccurred(errorText(error, socket_->errorString()));
    });
    // Treated the same way as errors: only a close the peer started is reported.
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        if (!closing_ && !refused_)
            emit closedByPeer();
    });
    // This cast succeeds only after connectToHostEncrypted has swapped in a QSslSocket.
    if (auto* tls = qobject_cast<QSslSocket*>(socket_)) {
        // Over TLS nothing is said before the server proved who it is.
        connect(tls, &QSslSocket::encrypted, this, &Socket::connected);
        connect(tls, &QSslSocket::sslErrors, this, &QtSocket::onSslErrors);
    }
}

// Returns false for an empty host or when Qt leaves the socket unconnected at once; otherwise the
// result arrives later through connected or errorOccurred.
bool QtSocket::connectToHost(const QString& host, quint16 port)
{
    if (host.isEmpty())
        return false;
    // A new attempt number makes any rejection still queued from an earlier handshake stale.
    ++attempt_;
    closing_ = false;
    refused_ = false;
    // With tls_ false, the connected handler reports the connection even when the socket is a
    // QSslSocket kept from an earlier TLS session.
    tls_ = false;
    pinned_.clear();
    socket_->connectToHost(host, port);
    return socket_->state() != QAbstractSocket::UnconnectedState;
}

bool QtSocket::connectToHostEncrypted(const QString& host, quint16 port, const QString& pinnedFingerprint)
{
    // Fails before any socket is touched when the TLS library is not available.
    if (host.isEmpty() || !QSslSocket::supportsSsl())
        return false;
    auto* tls = qobject_cast<QSslSocket*>(socket_);
    if (!tls) {
        // The plain socket goes quietly; it may be the sender of the signal
        // being handled, so it is deleted later.
        QTcpSocket* plain = std::exchange(socket_, nullptr);
        // Dropping every connection from the old socket to this object keeps its abort from
        // reaching errorOccurred or closedByPeer here.
        plain->disconnect(this);
        plain->abort();
        plain->deleteLater();
        tls = new QSslSocket(this);
        adopt(tls);
    }
    ++attempt_;
    closing_ = false;
    refused_ = false;
    tls_ = true;
    // fingerprint() returns upper case, so a pin given in lower case still matches.
    pinned_ = pinnedFingerprint.toUpper();
    // Certificate authorities added to the defaults since the last attempt count.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // With VerifyPeer, any certificate failure raises sslErrors, and the pin is the only way past
    // it.
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls->setSslConfiguration(config);
    tls->connectToHostEncrypted(host, port);
    return tls->state() != QAbstractSocket::UnconnectedState;
}

void QtSocket::onSslErrors(const QList<QSslError>& errors)
{
    auto* tls = qobject_cast<QSslSocket*>(socket_);
    if (!tls)
        return;
    QSslCertificate peer = tls->peerCertificate();
    // When the handshake has not stored a peer certificate yet, the certificate attached to the
    // first error is used.
    if (peer.isNull() && !errors.isEmpty())
        peer = errors.first().certificate();
    const QString print = peer.isNull() ? QString() : fingerprint(peer);
    // An empty print never matches, so a missing certificate is never accepted.
    if (!print.isEmpty() && print == pinned_) {
        // The user trusted exactly this certificate for this server.
        tls->ignoreSslErrors(errors);
        return;
    }
    // Set before the abort, so its error and disconnect are silenced; it stays set until the next
    // connect call.
    refused_ = true;
    const QString reasons = describe(errors, tls->peerName());
    // Told once the handshake has unwound, so a handler may reconnect at once;
    // unless the attempt was given up meanwhile.
    const quint64 attempt = attempt_;
    QMetaObject::invokeMethod(
        this,
        [this, reasons, print, attempt] {
            if (attempt != attempt_)
                return;
            // closing_ is set only around the abort; the event is emitted last, so a handler can
            // call connect again right away.
            closing_ = true;
            socket_->abort();
            closing_ = false;
            emit certificateRejected(reasons, print);
        },
        Qt::QueuedConnection);
}

// Codes that are not listed return Qt's own text unchanged.
QString QtSocket::errorText(QAbstractSocket::SocketError error, const QString& qtText)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("Conexion rechazada");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("El servidor cerro la conexion");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("Servidor no encontrado");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("Tiempo de espera agotado");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("Error de red");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("Permiso denegado");
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("Sin recursos para la conexion");
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("La direccion ya esta en uso");
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("Direccion no disponible");
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return QStringLiteral("Fallo del proxy");
    case QAbstractSocket::SslHandshakeFailedError:
        return QStringLiteral("Fallo la negociacion segura (TLS)");
    default:
        return qtText;
    }
}

QString QtSocket::fingerprint(const QSslCertificate& certificate)
{
    // Each digest byte becomes two hex digits joined by colons, for example 0xAB 0xCD become
    // "AB:CD"; 32 bytes give 95 characters.
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

QString QtSocket::describe(const QList<QSslError>& errors, const QString& host)
{
    QStringList out;
    for (const QSslError& e : errors) {
        QString why;
        switch (e.error()) {
        case QSslError::SelfSignedCertificate:
            why = QStringLiteral("el certificado est\u00e1 firmado por s\u00ed mismo");
            break;
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            why = QStringLiteral("el certificado no lo emiti\u00f3 ninguna autoridad de confianza");
            break;
        case QSslError::HostNameMismatch:
            why = QStringLiteral("el certificado no es para el nombre \"%1\"").arg(host);
            break;
        case QSslError::CertificateExpired:
            why = QStringLiteral("el certificado ha caducado");
            break;
        case QSslError::CertificateNotYetValid:
            why = QStringLiteral("el certificado a\u00fan no es v\u00e1lido");
            break;
        case QSslError::CertificateRevoked:
            why = QStringLiteral("el certificado ha sido revocado");
            break;
        default:
            why = e.errorString();
            break;
        }
        // Several error kinds map to the same sentence, such as the five untrusted-issuer cases,
        // and each sentence is listed once.
        if (!out.contains(why))
            out.append(why);
    }
    // An empty error list still gives the user a reason.
    if (out.isEmpty())
        out.append(QStringLiteral("el certificado no se pudo verificar"));
    return out.join(QStringLiteral("; "));
}

void QtSocket::close()
{
    // Raising the attempt cancels a queued certificate rejection; closing_ keeps the abort from
    // reporting an error.
    ++attempt_;
    closing_ = true;
    socket_->abort();
    closing_ = false;
}

bool QtSocket::write(const QByteArray& bytes)
{
    if (socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    // True only when Qt took every byte into its write buffer.
    return socket_->write(bytes) == bytes.size();
}

QByteArray QtSocket::readAll()
{
    return socket_->readAll();
}

bool QtSocket::isConnected() const
{
    if (socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    const auto* tls = qobject_cast<const QSslSocket*>(socket_);
    // Over TLS the connection counts only once the handshake is done; a plain connection needs
    // only the TCP state.
    return !tls_ || (tls && tls->isEncrypted());
}

QString QtSocket::localAddress() const
{
    QHostAddress address = socket_->localAddress();
    bool ok = false;
    const QHostAddress v4(address.toIPv4Address(&ok));
    return ok ? v4.toString() : address.toString();
}

}  // namespace quibra::platform::qt
