#pragma once
// A socket driven by the test: it records what is written and delivers
// received bytes in whatever chunks the test chooses.

#include "platform/Socket.h"

#include <QList>
#include <QStringList>

namespace quibra::test {

class FakeSocket final : public platform::Socket {
    Q_OBJECT
public:
    enum class State { Closed, Connecting, Connected };

    // platform::Socket
    bool connectToHost(const QString& host, quint16 port) override;
    bool connectToHostEncrypted(const QString& host, quint16 port, const QString& pinnedFingerprint) override;
    void close() override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    qint64 bytesAvailable() const override { return inbox_.size(); }
    qint64 bytesToWrite() const override { return bytesToWrite_; }
    bool isConnected() const override { return state_ == State::Connected; }
    QString localAddress() const override { return localAddress_; }

    // Test controls.
    void acceptConnection();                 // the server accepted: connected()
    void deliver(const QByteArray& bytes);   // bytes arrive in one chunk
    void deliverInChunks(const QByteArray& bytes, qsizetype chunkSize);
    void closeFromPeer();                    // the server hung up
    void failWith(const QString& description);
    // The handshake failed verification: the attempt ends, certificateRejected().
    void rejectCertificate(const QString& reasons, const QString& fingerprint);

    void setConnectResult(bool ok) { connectResult_ = ok; }
    void setWriteResult(bool ok) { writeResult_ = ok; }
    void setLocalAddress(const QString& address) { localAddress_ = address; }
    // What the socket claims still waits to go out (the peer is not reading).
    void setBytesToWrite(qint64 bytes) { bytesToWrite_ = bytes; }
    // readAll() gives at most this many bytes, as a socket whose read buffer
    // holds that much (0: everything received).
    void setReadLimit(qsizetype bytes) { readLimit_ = bytes; }

    State state() const { return state_; }
    QString host() const { return host_; }
    quint16 port() const { return port_; }
    int connectCalls() const { return connectCalls_; }
    bool encrypted() const { return encrypted_; }
    QString pinnedFingerprint() const { return pinned_; }
    const QByteArray& written() const { return written_; }
    // Written bytes cut at CR LF, decoded as UTF-8.
    QStringList sentLines() const;
    void clearSent() { written_.clear(); }

private:
    State state_ = State::Closed;
    QString host_;
    quint16 port_ = 0;
    int connectCalls_ = 0;
    bool encrypted_ = false;
    QString pinned_;
    bool connectResult_ = true;
    bool writeResult_ = true;
    QString localAddress_ = QStringLiteral("192.168.1.33");
    QByteArray written_;
    QByteArray inbox_;
    qint64 bytesToWrite_ = 0;
    qsizetype readLimit_ = 0;
};

}  // namespace quibra::test
