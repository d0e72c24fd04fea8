#pragma once
// What the line handlers tell the rest of the client. They say what happened,
// in plain fields as the server sent them; how it looks (markup, escaping) is
// the client's business. Every operation must be implemented: a handler that
// needs one can never reach a silent default.

#include "irc/ConnectionState.h"
#include "irc/FloodGuard.h"
#include "irc/OptionSwitches.h"
#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quibra::irc {

// Conversation lines: room and private messages, memos, alerts.
class ChatEvents {
public:
    virtual ~ChatEvents() = default;

    // A message (or, `action`, a CTCP ACTION) from `nick` in the main room.
    virtual void mainRoomMessage(const QString& nick, const QString& text, bool action) = 0;
    // The same for the room windows of `room` (name without "#").
    virtual void roomWindowMessage(const QString& room, const QString& nick, const QString& text, bool action) = 0;
    // The flood check just ignored `nick`.
    virtual void floodIgnored(const QString& nick) = 0;
    // Sends `says` to `room` (with "#") dressed in the user's style, with a local copy.
    virtual void RoomMsg(const QString& says, const QString& room) = 0;

    // Someone writes to us in private: the main room says so.
    virtual void privateAttempt(const QString& nick) = 0;
    // The private message itself, for its window.
    virtual void privateWindowMessage(const QString& nick, const QString& text, bool action) = 0;
    // The private message read in the rooms: the main room and/or every room window.
    virtual void privateInRooms(const QString& nick, const QString& text, bool action, bool mainRoom,
                                bool roomWindows) = 0;
    // Names (without "#") of the open room windows, in table order.
    virtual QStringList openRoomWindows() const = 0;

    virtual bool IsIgnored(const QString& nick) const = 0;
    virtual void SetIgnore(const QString& nick, const QString& mode) = 0;

    // A pop-up alert; `onDone` runs once it is clicked or gone.
    virtual void ShowAlert(const QString& body, const QString& title, const QString& link,
                           std::function<void()> onDone = {}) = 0;
    // The memo tool reacting to the memo service.
    virtual void ProcesaMemo(const QString& memo) = 0;
    // A private message's text (`sender` its nick) that may be the nick
    // service's reply marking a user as registered.
    virtual void Nick_Status(const QString& sender, const QString& text) = 0;
    // The answering machine's reply to `nick`.
    virtual void contesta(const QString& nick) = 0;
};

// Who is where: joins, parts, kicks, quits, nick changes and names replies.
class MembershipEvents {
public:
    virtual ~MembershipEvents() = default;

    // `room` without "#"; `userHost` is "user@host" of the prefix.
    virtual void joined(const QString& nick, const QString& room, const QString& virtualIp,
                        const QString& userHost) = 0;
    // `firstParam` is the PART's first parameter as sent (normally "#room").
    virtual void parted(const QString& nick, const QString& firstParam) = 0;
    virtual void kicked(const QString& by, const QString& room, const QString& nick) = 0;
    virtual void quit(const QString& nick, const QString& reason) = 0;
    virtual void nickChanged(const QString& oldNick, const QString& newNick, const QString& virtualIp) = 0;
    // A names reply for `room` (without "#"): its nicks, blank-separated, with their prefixes.
    virtual void names(const QString& room, const QString& list) = 0;
};

// What numeric replies ask for beyond the console.
class ReplyEvents {
public:
    virtual ~ReplyEvents() = default;

    // The whois replies collected so far, and their end.
    struct Whois {
        QString WhoNick, WhoUserHost, WhoRealName, WhoServer, WhoChannels, WhoRegistered;
    };
    virtual Whois& whois() = 0;
    virtual void showWhois(const Whois& result) = 0;

    // The server's room list: switch the side panel to it, add one row
    // (`icon` 5 for a room the user is in, 6 otherwise).
    virtual void showRoomList() = 0;
    virtual void addRoomListRow(const QString& room, const QString& users, const QString& topic, int icon) = 0;
    // Whether the user is in `room` (name without "#"): the main room or an open room window.
    virtual bool isInRoom(const QString& room) const = 0;

    // The own nick as the server set it (396): the nick box and the last asked-for nick.
    virtual void nickSetByServer(const QString& nick) = 0;
    // The main window's nick box.
    virtual void setNickBox(const QString& nick) = 0;
    // The USER line of the registration (sent again when the nick was refused before it).
    virtual QString registrationUserLine() const = 0;

    // A line "[ text ]" in the main room.
    virtual void mainNotice(const QString& text) = 0;
    // The server refused the main room to `nick` (banned).
    virtual void bannedFromRoom(const QString& nick) = 0;
    // A message box (never blocks).
    virtual void messageBox(const platform::MessageBoxRequest& request) = 0;
};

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

    virtual ChatEvents& chat() = 0;
    virtual MembershipEvents& membership() = 0;
    virtual ReplyEvents& replies() = 0;
};

}  // namespace quibra::irc
