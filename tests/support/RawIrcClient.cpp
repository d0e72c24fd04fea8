/*
 * Talks to the test server on loopback through a QTcpSocket. connectAndRegister waits until the
 * socket is connected and the welcome arrives. onReadyRead splits the stream into lines, answers
 * PINGs and appends every line to lines_, and the lookup methods search that list. Lines are kept
 * for the client's life, so waitForLine also matches lines that arrived before it was called.
 */
#include "support/RawIrcClient.h"

#include "support/WaitFor.h"

namespace quibra::test {

RawIrcClient::RawIrcClient(QString nick, QObject* parent) : QObject(parent), nick_(std::move(nick))
{
    connect(&socket_, &QTcpSocket::readyRead, this, &RawIrcClient::onReadyRead);
}

bool RawIrcClient::connectAndRegister(quint16 port, int timeoutMs)
{
    socket_.connectToHost(QHostAddress::LocalHost, port);
    // Registration is sent only once the socket is connected. A time-out returns false without
    // sending anything.
    if (!waitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState; }, timeoutMs))
        return false;
    sendLine(QStringLiteral("NICK ") + nick_);
    sendLine(QStringLiteral("USER %1 0 * :Usuario de pruebas").arg(nick_));
    // Any received line containing " 001 " counts as the welcome.
    return !waitForLine(QStringLiteral(" 001 "), timeoutMs).isEmpty();
}

void RawIrcClient::sendLine(const QString& line)
{
    socket_.write(line.toUtf8() + "\r\n");
    // flush pushes the bytes to the socket without waiting for the event loop.
    socket_.flush();
}

void RawIrcClient::onReadyRead()
{
    partial_ += socket_.readAll();
    qsizetype at;
    // Bytes after the last LF stay in partial_ until the rest of their line arrives. A CR just
    // before the LF is dropped.
    while ((at = partial_.indexOf('\n')) >= 0) {
        QByteArray line = partial_.left(at);
        partial_.remove(0, at + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = QString::fromUtf8(line);
        // PING lines are answered at once so the server keeps the client connected, and they are
        // still recorded.
        if (text.startsWith(QStringLiteral("PING ")))
            sendLine(QStringLiteral("PONG ") + text.mid(5));
        lines_.append(text);
        emit lineReceived(text);
    }
}

bool RawIrcClient::hasLine(const QString& needle) const
{
    for (const QString& l : lines_) {
        if (l.contains(needle))
            return true;
    }
    return false;
}

QString RawIrcClient::waitForLine(const QString& needle, int timeoutMs)
{
    QString found;
    // Returns the first matching line in arrival order, or an empty string on time-out.
    waitFor(
        [&] {
            for (const QString& l : lines_) {
                if (l.contains(needle)) {
                    found = l;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

}  // namespace quibra::test
