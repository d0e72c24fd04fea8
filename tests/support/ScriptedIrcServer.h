#pragma once
// A one-client IRC server whose every line the test writes: for feeding the
// client what no well-behaved server sends. It records the client's lines and
// can do just enough registration (welcome, join echo, names) to put the
// client in its room.

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace quibra::test {

class ScriptedIrcServer : public QObject {
    Q_OBJECT
public:
    explicit ScriptedIrcServer(QObject* parent = nullptr);

    // Listens on 127.0.0.1 on a free port.
    bool listen();
    quint16 port() const { return server_.serverPort(); }
    // Answers NICK/USER with a welcome and echoes JOINs with a names reply (on by default).
    void setAutoRegister(bool on) { autoRegister_ = on; }

    // From now on nothing more is read from the client: what it sends piles
    // up in the kernel's buffers and then in the client.
    void stopReading();
    // A client is connected and has not hung up.
    bool hasClient() const { return client_ && client_->state() == QAbstractSocket::ConnectedState; }
    // What the server has written and the client has not yet taken.
    qint64 unsentBytes() const { return client_ ? client_->bytesToWrite() : 0; }

    void sendRaw(const QByteArray& bytes);
    // Sends `line` as UTF-8 with CR LF appended.
    void sendLine(const QString& line);

    // Every line the client sent (split at LF, CR dropped), across reconnections.
    const QStringList& lines() const { return lines_; }
    // Waits for a client line, from the `from`-th on, for which `match` holds;
    // returns it (empty on time-out).
    QString waitForLine(const std::function<bool(const QString&)>& match, int timeoutMs = 5000, qsizetype from = 0);
    QString waitForLine(const QString& needle, int timeoutMs = 5000, qsizetype from = 0);

private:
    void onNewConnection();
    void onReadyRead();
    void answer(const QString& line);

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray partial_;
    QStringList lines_;
    QString nick_;
    bool autoRegister_ = true;
    bool reading_ = true;
};

}  // namespace quibra::test
