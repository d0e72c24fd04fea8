#pragma once
// The one connection to the IRC server: connecting, registering, joining the
// main room, assembling received lines and writing outgoing ones.

#include "irc/ConnectionState.h"
#include "irc/LineFramer.h"
#include "irc/SendQueue.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Socket.h"

#include <QObject>

#include <deque>
#include <functional>

namespace quibra::irc {

class IrcConnection : public QObject {
    Q_OBJECT
public:
    using DisplayFn = std::function<void(const QString&)>;
    using LineFn = std::function<void(const QString&)>;
    // The certificate fingerprint the user trusts for host:port (empty: none).
    using PinnedFn = std::function<QString(const QString& host, quint16 port)>;
    // Records the user's trust; false when it could not be kept on disk.
    using TrustFn = std::function<bool(const QString& host, quint16 port, const QString& fingerprint)>;

    // Output the socket may hold unsent: past it the server is not reading
    // what we send (a PING flood answered into a closed window), and we leave.
    static constexpr qint64 kMaxUnsentBytes = 1 << 20;
    // Received lines waiting to be handled, in bytes, before the socket is
    // left alone: 4,096 lines of the protocol's 512 bytes hold 2 MiB, so only
    // lines far longer than a server sends reach it (64 of 64 KiB).
    static constexpr qsizetype kHighWaterBytes = 4 << 20;

    IrcConnection(platform::Socket& socket, platform::Clock& clock, platform::Dialogs& dialogs,
                  ConnectionState& state, QObject* parent = nullptr);

    // Where status-console lines and complete received lines go.
    void setDisplay(DisplayFn display) { display_ = std::move(display); }
    void setLineHandler(LineFn handler) { lineHandler_ = std::move(handler); }
    void setCertificateTrust(PinnedFn pinned, TrustFn trust)
    {
        pinned_ = std::move(pinned);
        trust_ = std::move(trust);
    }

    // Opens a connection to CurrentServer:CurrentPort (over TLS when UseTls),
    // closing any old one.
    // False (after telling the user, unless `tellFailure` is off) when the
    // attempt could not start.
    bool ConnectarChat(bool tellFailure = true);
    // Sends one line, paced so the server never drops us for flooding (PONG
    // and QUIT go at once); refuses, with a message box, while disconnected.
    bool send(const QString& msg);
    SendQueue& sendQueue() { return sendQueue_; }

    // Longest time spent handling received lines before yielding to the event loop.
    void setSliceBudgetMs(int ms) { sliceBudgetMs_ = ms; }
    qsizetype queuedLines() const { return qsizetype(queue_.size()); }
    qsizetype queuedBytes() const { return queuedBytes_; }
    bool socketConnected() const { return socket_.isConnected(); }
    // Ends the connection without notices (the connection dialog changes server).
    void closeSocket();
    // The registration's USER line.
    QString userLine() const;

    // About the last attempt, for telling the user how it ended: where it
    // went, whether it ever got in, what the socket said when it failed, and
    // whether we said QUIT on it or refused the server's certificate.
    QString attemptHost() const { return attemptHost_; }
    quint16 attemptPort() const { return attemptPort_; }
    bool everConnected() const { return everConnected_; }
    QString lastError() const { return lastError_; }
    bool quitSent() const { return quitSent_; }
    bool certificateRefused() const { return certificateRefused_; }

signals:
    void connected();
    void closedByServer();  // the server closed the connection
    void socketFailed();    // any socket error
    // After the close and error reports, whatever ended the connection.
    void connectionEnded();
    // The server welcomed us (001) on this connection.
    void welcomed();

private:
    void sockIRC_Connect();
    void sockIRC_DataArrival();
    void sockIRC_Close();
    void sockIRC_Error(const QString& description);
    void certificateRejected(const QString& reasons, const QString& fingerprint);
    void joinMainRoom(quint64 generation);
    void drainQueue();
    bool queueFull() const { return queue_.size() >= kHighWater || queuedBytes_ >= kHighWaterBytes; }
    // Every line we send leaves through here.
    bool writeLine(const QByteArray& line);
    // Moves the socket's pending bytes into the queue; true when lines wait.
    bool refill();
    void display(const QString& text);

    platform::Socket& socket_;
    platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    ConnectionState& state_;
    DisplayFn display_;
    LineFn lineHandler_;
    PinnedFn pinned_;
    TrustFn trust_;

    SendQueue sendQueue_;
    bool backlogToldOnce_ = false;
    LineFramer framer_;
    std::deque<QByteArray> queue_;
    qsizetype queuedBytes_ = 0;
    // The last connection ended because the server did not read: the console said so.
    bool closedForUnreadOutput_ = false;
    quint64 generation_ = 0;
    // The one-second join found us not yet welcomed: it goes after the welcome.
    bool joinAwaitsWelcome_ = false;
    QString attemptHost_;
    quint16 attemptPort_ = 0;
    bool everConnected_ = false;
    QString lastError_;
    bool quitSent_ = false;
    bool certificateRefused_ = false;
    bool draining_ = false;
    bool drainScheduled_ = false;
    int sliceBudgetMs_ = 10;
    // Lines waiting to be handled before the socket is read again.
    static constexpr std::size_t kHighWater = 4096;
};

}  // namespace quibra::irc
