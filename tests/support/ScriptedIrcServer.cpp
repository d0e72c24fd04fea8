/*
 * Plays a one-client IRC server. onNewConnection adopts each new socket as the only client, and
 * onReadyRead cuts its bytes into lines kept in lines_. When autoRegister_ is on, answer fakes
 * registration and joins for those lines. waitForLine polls lines_ while the event loop runs.
 * reading_ is shared by both slots: once stopReading clears it, incoming data is left unread and a
 * one-byte read buffer throttles the socket.
 */
#include "support/ScriptedIrcServer.h"

#include "support/WaitFor.h"

namespace quibra::test {

ScriptedIrcServer::ScriptedIrcServer(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &ScriptedIrcServer::onNewConnection);
}

bool ScriptedIrcServer::listen()
{
    return server_.listen(QHostAddress::LocalHost, 0);
}

void ScriptedIrcServer::onNewConnection()
{
    // Several connections may be pending at once; each replaces the one before, so only the last
    // stays the client.
    while (QTcpSocket* next = server_.nextPendingConnection()) {
        // One client at a time: a reconnection replaces the old one.
        if (client_)
            client_->deleteLater();
        client_ = next;
        // Leftover bytes of the old client must not be glued onto the new client's first line.
        partial_.clear();
        connect(next, &QTcpSocket::readyRead, this, &ScriptedIrcServer::onReadyRead);
        // A client accepted after stopReading is throttled from the start.
        if (!reading_)
            next->setReadBufferSize(1);
    }
}

void ScriptedIrcServer::stopReading()
{
    reading_ = false;
    // A full read buffer makes Qt stop taking bytes from the kernel.
    if (client_)
        client_->setReadBufferSize(1);
}

void ScriptedIrcServer::sendRaw(const QByteArray& bytes)
{
    if (!client_)
        return;
    client_->write(bytes);
    client_->flush();
}

void ScriptedIrcServer::sendLine(const QString& line)
{
    sendRaw(line.toUtf8() + "\r\n");
}

void ScriptedIrcServer::onReadyRead()
{
    // The sender() check ignores a late readyRead from a replaced socket still waiting for
    // deletion.
    if (!client_ || sender() != client_ || !reading_)
        return;
    partial_ += client_->readAll();
    qsizetype at;
    // Only complete lines are taken, and a trailing fragment waits in partial_. Example: "NICK
    // a\r\nUS" yields "NICK a" and leaves "US".
    while ((at = partial_.indexOf('\n')) >= 0) {
        QByteArray line = partial_.left(at);
        partial_.remove(0, at + 1);
        // Every CR is removed, not only a trailing one.
        line.replace('\r', QByteArray());
        const QString text = QString::fromUtf8(line);
        lines_.append(text);
        if (autoRegister_)
            answer(text);
    }
}

void ScriptedIrcServer::answer(const QString& line)
{
    // For "JOIN :#x", word is "JOIN" and param is ":#x"; the colon is stripped below.
    const QString word = line.section(u' ', 0, 0).toUpper();
    const QString param = line.section(u' ', 1, 1);
    if (word == QStringLiteral("NICK")) {
        nick_ = param.startsWith(u':') ? param.mid(1) : param;
    } else if (word == QStringLiteral("USER")) {
        // Uses the nick from the latest NICK; before any NICK, %1 is empty.
        sendLine(QStringLiteral(":irc.test 001 %1 :Welcome to the scripted server %1").arg(nick_));
    } else if (word == QStringLiteral("JOIN")) {
        const QString room = param.startsWith(u':') ? param.mid(1) : param;
        sendLine(QStringLiteral(":%1!u@h JOIN %2").arg(nick_, room));
        sendLine(QStringLiteral(":irc.test 353 %1 = %2 :%1").arg(nick_, room));
        sendLine(QStringLiteral(":irc.test 366 %1 %2 :End of /NAMES list.").arg(nick_, room));
    }
}

QString ScriptedIrcServer::waitForLine(const std::function<bool(const QString&)>& match, int timeoutMs, qsizetype from)
{
    QString found;
    // next is kept across polls so each line is tested once; the first match at or after from
    // wins, and found stays empty on time-out.
    qsizetype next = from;
    waitFor(
        [&] {
            for (; next < lines_.size(); ++next) {
                if (match(lines_.at(next))) {
                    found = lines_.at(next);
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

QString ScriptedIrcServer::waitForLine(const QString& needle, int timeoutMs, qsizetype from)
{
    return waitForLine([&needle](const QString& line) { return line.contains(needle); }, timeoutMs, from);
}

}  // namespace quibra::test
