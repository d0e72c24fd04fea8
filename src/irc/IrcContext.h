#pragma once
// What the line handlers may do to the rest of the client. The main window
// implements it; tests implement it with recorders. Operations whose windows
// come later have harmless defaults.

#include "irc/ConnectionState.h"
#include "irc/FloodGuard.h"
#include "irc/LineParser.h"
#include "irc/OptionSwitches.h"
#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quibra::irc {

class IrcContext {
public:
    virtual ~IrcContext() = default;

    virtual ConnectionState& connection() = 0;
    virtual OptionSwitches& options() = 0;
    virtual FloodGuard& floodGuard() = 0;
    // Sends one line to the server.
    virtual void send(const QString& line) = 0;
    // Appends one line to the status console.
    virtual void display(const QString& text) = 0;
    // Renders a message into the main room view.
    virtual void New_msg(const QString& html) = 0;
    // Switches the side panel to the server's room list.
    virtual void showRoomList() {}

    // Secondary room windows.
    // A message for the room windows of room `EntraA` (name without "#").
    virtual void MsgComming(const QString& EntraA, const QString& Mensajero, const QString& iMensaje)
    {
        (void)EntraA, (void)Mensajero, (void)iMensaje;
    }
    // Names (without "#") of the open room windows, in table order.
    virtual QStringList openRoomWindows() const { return {}; }
    // Renders a message into the open room window of `room` (name without "#").
    virtual void roomWindowMessage(const QString& room, const QString& html) { (void)room, (void)html; }

    // Private conversations: shows a private message from `nick`.
    virtual void MsgPrvComming(const QString& nick, const QString& text) = 0;

    // Sends `says` to `room` (with "#") dressed in the user's style, with a local copy.
    virtual void RoomMsg(const QString& says, const QString& room) = 0;

    // Ignore list.
    virtual bool IsIgnored(const QString& nick) const = 0;
    virtual void SetIgnore(const QString& nick, const QString& mode) = 0;

    // A message box (never blocks).
    virtual void messageBox(const platform::MessageBoxRequest& request) { (void)request; }

    // The whois replies collected so far.
    struct Whois {
        QString WhoNick, WhoUserHost, WhoRealName, WhoServer, WhoChannels, WhoRegistered;
    };
    virtual Whois& whois() = 0;
    // The end of a whois: show what was collected.
    virtual void showWhois(const Whois& result) { (void)result; }

    // One row of the server's room list; `icon` 5 for a room the user is in, 6 otherwise.
    virtual void addRoomListRow(const QString& room, const QString& users, const QString& topic, int icon)
    {
        (void)room, (void)users, (void)topic, (void)icon;
    }
    // Whether the user is in `room` (name without "#"): the main room or an open room window.
    virtual bool isInRoom(const QString& room) const { (void)room; return false; }

    // The own nick as the server set it (396): the nick box and the last asked-for nick.
    virtual void nickSetByServer(const QString& nick) { (void)nick; }
    // The USER line of the registration (sent again when the nick was refused before it).
    virtual QString registrationUserLine() const { return {}; }
    // The main window's nick box.
    virtual void setNickBox(const QString& nick) { (void)nick; }

    // A pop-up alert; `onDone` runs once it is clicked or gone.
    virtual void ShowAlert(const QString& body, const QString& title, const QString& link,
                           std::function<void()> onDone = {})
    {
        (void)body, (void)title, (void)link;
        if (onDone)
            onDone();
    }
    // The memo tool reacting to the memo service.
    virtual void ProcesaMemo(const QString& memo) { (void)memo; }
    // Marks a user as registered when the text is the services' status reply.
    virtual void Nick_Status(const QString& text) { (void)text; }
    // The answering machine's reply to `nick`.
    virtual void contesta(const QString& nick) { (void)nick; }
};

}  // namespace quibra::irc
