#pragma once

#include "platform/Socket.h"

#include <QTcpSocket>

namespace quibra::platform::qt {

class QtSocket final : public Socket {
    Q_OBJECT
public:
    explicit QtSocket(QObject* parent = nullptr);

    bool connectToHost(const QString& host, quint16 port) override;
    void close() override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    qint64 bytesAvailable() const override { return socket_.bytesAvailable(); }
    bool isConnected() const override;
    QString localAddress() const override;

private:
    QTcpSocket socket_;
    bool closing_ = false;
};

}  // namespace quibra::platform::qt
