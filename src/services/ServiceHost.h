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
#include <QStringList>

#include <memory>
#include <utility>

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
    // A new HTML view for a service window (the memo view), the same kind as the chat's.
    virtual std::unique_ptr<platform::HtmlView> makeView() = 0;

    // Reads the settings file again (the keyring fills the passwords).
    virtual void reloadSettings() = 0;
    // Writes `command` into the command box and presses its hidden "Server"
    // button: translated, sent, and the box emptied.
    virtual void sendCommandLine(const QString& command) = 0;

    // The main window's room box: the current room with its "#".
    virtual QString txtChannel() const = 0;
    // The nicks of the main room's user list, in order.
    virtual QStringList mainRoomNicks() const = 0;
    // The nicks of every open secondary room window's user list, window by
    // window in table order (a nick in two rooms comes twice).
    virtual QStringList roomWindowNicks() const = 0;
    // The connection dialog's nick and alternate boxes (first, second), as they stand.
    virtual std::pair<QString, QString> conexionNicks() = 0;
    // Moves the main room to `room` on `server`: the old connection ends and a new one starts.
    virtual void Nuevo_Canal(const QString& room, const QString& server, quint16 port) = 0;
};

}  // namespace quibra::services
