#pragma once
// The connection variables shared by the whole client.

#include <QString>

namespace quibra::irc {

struct ConnectionState {
    QString CurrentNick;
    QString AlternateNick;
    QString CurrentChannel;  // the main room, with its "#"
    QString CurrentServer;
    qint16 CurrentPort = 6667;
    // TLS with certificate checks on CurrentPort.
    bool UseTls = false;
    QString CurrentPassword;
    bool IsConnected = false;
    bool IsOperator = false;
    QString ProfileUrl = QStringLiteral("NO DISPONIBLE");
    // The nick the server last refused, and how many fallbacks were tried since.
    QString FailedNick;
    int NickFallbacks = 0;
    // The nick the fallbacks of the current run of refusals are made from.
    QString FallbackBase;
    // Whether the server welcomed us (001) on this connection.
    bool Registered = false;
    // Every fallback nick was refused: registration cannot complete.
    bool NickGivenUp = false;
    // The longest nick the server takes (its 005 NICKLEN); 0 while unknown.
    int NickLength = 0;
    // "user@host" as the server shows us to others (from our own JOIN);
    // empty while unknown. Relayed lines carry it, so it counts against the line length.
    QString OwnUserHost;
};

}  // namespace quibra::irc
