#pragma once
// A second user for integration tests: a plain IRC client that registers,
// sends raw lines and remembers every line it receives.

#include <QObject>
#include <QStringList>
#include <QTcpSocket>

namespace quibra::test {

class RawIrcClient : public QObject {
    Q_OBJECT
public:
    explicit RawIrcClient(QString nick, QObject* parent = nullptr);

    // Connects and registers; true once the welcome (001) arrived.
    bool connectAndRegister(quint16 port, int timeoutMs = 5000);
    void sendLine(const QString& line);
    // Waits for a received line containing `needle`; returns it (empty on time-out).
    QString waitForLine(const QString& needle, int timeoutMs = 5000);
    bool hasLine(const QString& needle) const;
    const QStringList& lines() const { return lines_; }
    QString nick() const { return nick_; }

signals:
    void lineReceived(const QString& line);

private:
    void onReadyRead();

    QString nick_;
    QTcpSocket socket_;
    QByteArray partial_;
    QStringList lines_;
};

}  // namespace quibra::test
