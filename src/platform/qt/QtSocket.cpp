#include "platform/qt/QtSocket.h"

#include <QHostAddress>

namespace quibra::platform::qt {

QtSocket::QtSocket(QObject* parent) : Socket(parent)
{
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // A flood waits in the kernel, not in our memory, until we are ready for it.
    socket_.setReadBufferSize(1 << 20);
    connect(&socket_, &QTcpSocket::connected, this, &Socket::connected);
    connect(&socket_, &QTcpSocket::readyRead, this, &Socket::readyRead);
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (closing_)
            return;
        // The peer closing is its own event, not an error.
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        emit errorOccurred(socket_.errorString());
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        if (!closing_)
            emit closedByPeer();
    });
}

bool QtSocket::connectToHost(const QString& host, quint16 port)
{
    if (host.isEmpty())
        return false;
    closing_ = false;
    socket_.connectToHost(host, port);
    return socket_.state() != QAbstractSocket::UnconnectedState;
}

void QtSocket::close()
{
    closing_ = true;
    socket_.abort();
    closing_ = false;
}

bool QtSocket::write(const QByteArray& bytes)
{
    if (socket_.state() != QAbstractSocket::ConnectedState)
        return false;
    return socket_.write(bytes) == bytes.size();
}

QByteArray QtSocket::readAll()
{
    return socket_.readAll();
}

bool QtSocket::isConnected() const
{
    return socket_.state() == QAbstractSocket::ConnectedState;
}

QString QtSocket::localAddress() const
{
    QHostAddress address = socket_.localAddress();
    bool ok = false;
    const QHostAddress v4(address.toIPv4Address(&ok));
    return ok ? v4.toString() : address.toString();
}

}  // namespace quibra::platform::qt
