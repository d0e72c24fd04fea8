/*
 * Turns clicks on the server's room list into room moves and joins. released stores the picked
 * room, in lower case, with its topic; the pop-up entries then work from that stored pick, so Sala
 * Principal and Sala Secundaria do nothing before a named row was released.
 */
#include "app/RoomListMenu.h"

namespace quibra::app {

RoomListMenu::RoomListMenu(platform::Dialogs& dialogs, MenuActions& menu, MenuHost& host, QObject* parent)
    : QObject(parent), dialogs_(dialogs), menu_(menu), host_(host)
{
}

bool RoomListMenu::released(const QString& room, const QString& topic, bool rightButton)
{
    if (room.isEmpty())
        return false;
    // Stored on a release of either button; only the returned flag depends on which button it was.
    selectedRoom_ = room.toLower();
    selectedRoomTopic_ = topic;
    return rightButton;
}

void RoomListMenu::doubleClicked(const QString& room)
{
    // A double-clicked name is trimmed as well as lowered, unlike the name a release stores.
    const QString name = room.trimmed().toLower();
    if (name.isEmpty())
        return;
    moveMainRoom(QStringLiteral("#") + name);
}

void RoomListMenu::moveMainRoom(const QString& room)
{
    host_.setRoomBox(room);
    // Leaves the current room, joins this one and brings the user list back, emptied.
    menu_.ChannelChange();
}

void RoomListMenu::informacion()
{
    infoCaption_ = QStringLiteral("Sala : ") + selectedRoom_;
    infoText_ = selectedRoomTopic_;
    emit informationRequested();
}

void RoomListMenu::askRoomName()
{
    dialogs_.inputBox(QStringLiteral("Introduce el nombre de la sala."), QString(), QString(),
                      [this](const QString& answer) {
                          // Blanks alone are no name: "JOIN #" would join nothing.
                          const QString room = answer.trimmed().toLower();
                          if (!room.isEmpty())
                              host_.send(QStringLiteral("JOIN #") + room);
                      });
}

void RoomListMenu::mainRoom()
{
    if (!selectedRoom_.isEmpty())
        moveMainRoom(QStringLiteral("#") + selectedRoom_);
}

void RoomListMenu::secondaryRoom()
{
    // Sends the JOIN only; the room box is left as it is.
    if (!selectedRoom_.isEmpty())
        host_.send(QStringLiteral("JOIN #") + selectedRoom_);
}

void RoomListMenu::showUsers()
{
    host_.showUsersPanel();
}

}  // namespace quibra::app
