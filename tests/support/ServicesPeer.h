#pragma once
// A network service for integration tests: a raw client on the test server
// registered under a service's nick ("nick", "creg", "MeMO", "CHaN") that
// answers the private messages it receives with scripted replies, and keeps
// every message it was sent for byte-for-byte checks.

#include "support/RawIrcClient.h"

#include <QList>
#include <QStringList>

namespace quibra::test {

class ServicesPeer : public QObject {
    Q_OBJECT
public:
    explicit ServicesPeer(const QString& nick, QObject* parent = nullptr);

    bool connectAndRegister(quint16 port, int timeoutMs = 5000);

    // Whenever a private message to us contains `needle` (exact case), answer
    // its sender with each of `replies` as a PRIVMSG, in order. Rules are
    // tried in the order they were added; the first that matches answers.
    void answer(const QString& needle, const QStringList& replies);

    // Sends a PRIVMSG from the service to `target`.
    void say(const QString& target, const QString& text);

    // The texts of the private messages we were sent (after the " :"), in order.
    QStringList received() const;
    // The whole lines as the server relayed them.
    QStringList receivedLines() const;
    // Waits until a received private message's text contains `needle`; returns that text.
    QString waitForText(const QString& needle, int timeoutMs = 5000);
    // Waits until at least `count` private messages have arrived.
    bool waitForCount(int count, int timeoutMs = 5000);

    RawIrcClient& client() { return client_; }

private:
    struct Rule {
        QString needle;
        QStringList replies;
    };
    void onLine(const QString& line);

    RawIrcClient client_;
    QList<Rule> rules_;
    QStringList received_;
    QStringList receivedLines_;
};

}  // namespace quibra::test
