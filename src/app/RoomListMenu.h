#pragma once
// What the user does with the server's room list: a release picks a room,
// the right button opens the list's pop-up ("Informacion", "Introduce Nombre
// De Sala", "Sala Principal", "Sala Secundaria", "Mostrar Usuarios"), a
// double click moves the main room there. "Informacion" fills the
// information window `frminf` with the room's topic.

#include "app/MenuActions.h"
#include "platform/Dialogs.h"

#include <QObject>

namespace quibra::app {

class RoomListMenu : public QObject {
    Q_OBJECT
public:
    RoomListMenu(platform::Dialogs& dialogs, MenuActions& menu, MenuHost& host, QObject* parent = nullptr);

    // The room last picked, in lower case, and its "Descripcion".
    QString SelectedRoom() const { return selectedRoom_; }
    QString SelectedRoomTopic() const { return selectedRoomTopic_; }

    // A release over a row with its name and topic as the server sent them;
    // true when the pop-up should open (right button over a named row).
    bool released(const QString& room, const QString& topic, bool rightButton);
    // A double click on a row: that room becomes the main room.
    void doubleClicked(const QString& room);

    void informacion();        // "Informacion"
    void askRoomName();        // "Introduce Nombre De Sala"
    void mainRoom();           // "Sala Principal"
    void secondaryRoom();      // "Sala Secundaria"
    void showUsers();          // "Mostrar Usuarios"

    // The information window: its caption ("" until used) and the text it shows.
    QString infoCaption() const { return infoCaption_; }
    QString infoText() const { return infoText_; }

signals:
    // The information window should show with its new caption and text.
    void informationRequested();

private:
    void moveMainRoom(const QString& room);

    platform::Dialogs& dialogs_;
    MenuActions& menu_;
    MenuHost& host_;
    QString selectedRoom_;
    QString selectedRoomTopic_;
    QString infoCaption_;
    QString infoText_;
};

}  // namespace quibra::app
