#pragma once
// Staying connected. A connection that ends without the user asking (the
// server went away, a ping time-out, the network) is tried again after 2, 4,
// 8, 16 and 32 seconds, then every 60 seconds, until the server welcomes us;
// then the open room windows' rooms are joined again (the main room's join is
// the connection's own). Any connection command of the user ends the waiting.
// Each step is said in the status console (which the status bar shows).

#include "irc/ConnectionState.h"
#include "platform/Clock.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace quibra::app {

// "<!> No se pudo conectar a host:port: why".
QString connectFailedText(const QString& host, quint16 port, const QString& why);

class Reconnector : public QObject {
    Q_OBJECT
public:
    struct Actions {
        // One attempt with the connection variables as they stand; false when
        // it could not even start.
        std::function<bool()> connect;
        // Whether a connection is up (then no attempt is made).
        std::function<bool()> connectionUp;
        // Drops an attempt under way (the user called it off).
        std::function<void()> abort;
        // Joins the open room windows' rooms again; their names ("#" + room).
        std::function<QStringList()> rejoinRooms;
        std::function<void(const QString&)> display;  // the status console
        std::function<void(const QString&)> notice;   // the main room's view (plain text)
    };

    // How a connection ended, as the connection tells it.
    struct Ending {
        QString host;
        quint16 port = 0;
        bool everConnected = false;  // the socket got in
        bool welcomed = false;       // the server had welcomed us on it
        bool quitSent = false;       // we said QUIT on it
        bool certificateRefused = false;
        QString error;               // the socket's own words; empty when the peer closed
    };

    enum class State { Idle, Waiting, Attempting };

    Reconnector(platform::Clock& clock, const irc::ConnectionState& connection, Actions actions,
                QObject* parent = nullptr);
    ~Reconnector() override;

    // Seconds before attempt `attempt` (1 for the first after a loss): 2, 4,
    // 8, 16, 32, then 60 for ever.
    static int delaySeconds(int attempt);

    // The connection is over (reported once or more for one ending).
    void connectionEnded(const Ending& ending);
    // The server welcomed us on the current connection.
    void welcomed();
    // A connection command of the user: a waiting or running attempt is given up.
    void cancel();

    State state() const { return state_; }
    // The attempt that waits or runs (1 for the first), 0 when idle.
    int attempt() const { return attempt_; }
    // For the status bar while we are not connected; empty when idle.
    QString stateText() const;

signals:
    void stateChanged();

private:
    void schedule();
    void attemptNow();
    void failed(const Ending& ending);
    void setState(State state);

    platform::Clock& clock_;
    const irc::ConnectionState& connection_;
    Actions actions_;
    std::unique_ptr<platform::Timer> timer_;
    State state_ = State::Idle;
    int attempt_ = 0;
    QString dueAt_;
};

}  // namespace quibra::app
