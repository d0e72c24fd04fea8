#pragma once
// What a room window needs from the rest of the client. The main window's
// logic implements it; tests implement it with recorders. The signatures
// shared with irc::IrcContext are identical, so one class can serve both.

#include "compose/TypedCommand.h"
#include "conversations/ChatTranscript.h"
#include "irc/ConnectionState.h"
#include "irc/OptionSwitches.h"
#include "platform/Dialogs.h"
#include "platform/HtmlView.h"

#include <QString>

namespace quibra::conversations {

// Where a farewell points when no address is configured.
inline const QString kDefaultFarewellAddress = QStringLiteral("http://quibra.example.org");

class RoomHost {
public:
    virtual ~RoomHost() = default;

    virtual irc::ConnectionState& connection() = 0;
    virtual irc::OptionSwitches& options() = 0;
    // Whether the IRC socket itself is in its connected state.
    virtual bool socketConnected() const = 0;

    // Sends one line to the server.
    virtual void send(const QString& line) = 0;
    // Appends one line to the status console.
    virtual void display(const QString& text) = 0;
    // Sends `says` to `room` (with "#") dressed in the given codes and
    // shows the local copy; `says` receives the decorated text.
    virtual void RoomMsg(QString& says, const QString& room, const QString& bold, const QString& underline,
                         const QString& italic, const QString& foreColor, const QString& backColor) = 0;

    // A command typed in the window's message box ("/me", "/msg", ...).
    virtual void runCommand(const compose::TypedLine& line, const compose::CommandPlace& place) = 0;

    // The shared ignore list; the host tells the user when it is full.
    virtual bool IsIgnored(const QString& nick) const = 0;
    virtual void SetIgnore(const QString& nick, const QString& mode) = 0;

    // Opens (or shows) the private window with `nick`.
    virtual void Abre_Privado(const QString& nick) = 0;
    // The own nick changed to `newNick`: the nick-change boxes become the
    // saved nick and password, the nick box shows the new nick, settings are written.
    virtual void ownNickChanged(const QString& newNick) = 0;
    // Writes a view's document to a file the user picks.
    virtual void saveView(platform::HtmlView& view) = 0;

    // The entry of a user list the pop-up menus act on, shared by every list.
    virtual QString& SelectedNick() = 0;

    // The web address inside the farewell of a closed room.
    virtual QString farewellAddress() const = 0;
    // Image folders of the chat views (ending in "/").
    virtual QString emoticonBaseUrl() const = 0;
    virtual QString pictureBaseUrl() const = 0;

    virtual platform::Dialogs& dialogs() = 0;
    // The time in front of shown messages and the logs, both by the options.
    virtual ChatTranscript& transcript() = 0;
};

}  // namespace quibra::conversations
