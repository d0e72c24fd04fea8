#pragma once
// What the service windows (registration, memos, operator tools, favourites,
// multi-private, ...) need from the rest of the client. The main window's
// logic implements it; tests implement it with recorders. The signatures
// shared with irc::IrcContext and conversations::RoomHost are identical, so
// one class serves all of them.

#include "config/UserSettings.h"
#include "irc/ConnectionState.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/HtmlView.h"

#include <QString>

namespace quibra::services {

class ServiceHost {
public:
    virtual ~ServiceHost() = default;

    // CurrentNick, CurrentChannel, CurrentServer, IsConnected, ...
    virtual irc::ConnectionState& connection() = 0;
    // Whether the IRC socket itself is in its connected state.
    virtual bool socketConnected() const = 0;

    // Sends one line to the server (the line end is added there).
    virtual void send(const QString& line) = 0;
    // Appends one line to the status console.
    virtual void display(const QString& text) = 0;
    // A private message dressed in the user's styles, with its local copy.
    virtual void SendMsg(const QString& text, const QString& nick) = 0;

    virtual config::UserSettings& settings() = 0;
    virtual void saveSettings() = 0;
    // Writes a view's document to a file the user picks.
    virtual void saveView(platform::HtmlView& view) = 0;

    virtual platform::Dialogs& dialogs() = 0;
    virtual platform::Clock& clock() = 0;
};

}  // namespace quibra::services
