#pragma once
// Keeps the user lists in step with the server: joins, parts, kicks, quits,
// nick changes and names replies, for the main room (its list and view) and
// for the secondary rooms (their windows).

#include "conversations/RoomWindows.h"
#include "conversations/UserList.h"
#include "irc/IrcContext.h"

#include <functional>

namespace quibra::conversations {

class Membership : public irc::MembershipEvents {
public:
    // What the main room's side needs from its owner; every hook is required.
    struct MainRoom {
        std::function<void(const QString& html)> show;               // a line in the main view
        std::function<void(const QString& newNick)> ownNickChanged;  // the server confirmed it
        std::function<void()> joined;                                // our own join of it
    };

    Membership(irc::IrcContext& context, UserList& mainList, RoomWindows& rooms, MainRoom mainRoom);

    // The nick the user last asked for (nick-change bar or reply 396).
    QString NewNick;

    void joined(const QString& nick, const QString& room, const QString& virtualIp, const QString& userHost) override;
    void parted(const QString& nick, const QString& firstParam) override;
    void kicked(const QString& by, const QString& room, const QString& nick) override;
    void quit(const QString& nick, const QString& reason) override;
    void nickChanged(const QString& oldNick, const QString& newNick, const QString& virtualIp) override;
    void names(const QString& room, const QString& list) override;

private:
    QString mainRoomName() const;
    bool isMainRoom(const QString& room) const { return room.toLower() == mainRoomName(); }
    bool showMovement() const { return context_.options().ShowUserMovement; }

    irc::IrcContext& context_;
    UserList& main_;
    RoomWindows& rooms_;
    MainRoom mainRoom_;
};

}  // namespace quibra::conversations
