#pragma once
// Keeps the user lists in step with the server: joins, parts, kicks, quits,
// nick changes and names replies, for the main room (its list and view) and
// for the secondary rooms (their windows). Also invitations and topics.

#include "conversations/RoomWindows.h"
#include "conversations/UserList.h"
#include "irc/CommandDispatcher.h"
#include "irc/IrcContext.h"

#include <functional>

namespace quibra::conversations {

class Membership {
public:
    // `ownNickChanged` runs when the server confirms a change of the own nick.
    Membership(irc::IrcContext& context, UserList& mainList, RoomWindows& rooms,
               std::function<void(const QString& newNick)> ownNickChanged);

    // Runs when the server confirms our own join of the main room.
    void setMainRoomJoined(std::function<void()> joined) { mainRoomJoined_ = std::move(joined); }

    // Adds the rows of JOIN, KICK, QUIT, NICK, PART, MODE, INVITE, TOPIC and 353.
    void install(irc::CommandDispatcher& dispatcher);

    // The nick the user last asked for (nick-change bar or reply 396).
    QString NewNick;

    void JOIN(irc::ParsedLine& p);
    void PART(irc::ParsedLine& p);
    void KICK(irc::ParsedLine& p);
    void QUIT(irc::ParsedLine& p);
    void NICK(irc::ParsedLine& p);
    void INVITE(irc::ParsedLine& p);
    void TOPIC(irc::ParsedLine& p);
    void names(irc::ParsedLine& p);  // 353

private:
    QString mainRoom() const;
    bool isMainRoom(const QString& room) const { return room.toLower() == mainRoom(); }

    irc::IrcContext& context_;
    UserList& main_;
    RoomWindows& rooms_;
    std::function<void(const QString&)> ownNickChanged_;
    std::function<void()> mainRoomJoined_;
};

}  // namespace quibra::conversations
