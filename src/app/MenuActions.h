#pragma once
// The commands of the main window's menus that move between rooms and
// servers ("Reconectar Canal", "Desconectar Canal", "Desconectar Servidor",
// "Ir a Sala", "Sala Zuv Ridu", "Canales", "Sobre Quibra") and the close
// confirmation.

#include "app/ChatSession.h"
#include "app/MainRoom.h"
#include "app/ServerLists.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QObject>

#include <functional>

namespace quibra::app {

// What the menu commands need from the main window.
class MenuHost {
public:
    virtual ~MenuHost() = default;
    virtual void send(const QString& line) = 0;
    // Whether the IRC socket itself is in its connected state.
    virtual bool socketConnected() const = 0;
    // Ends the connection without notices.
    virtual void closeSocket() = 0;
    // Gives up a waiting or running reconnection; and whether one is on.
    virtual void stopReconnecting() = 0;
    virtual bool reconnecting() const = 0;
    virtual void ConnectarChat() = 0;
    // The room box (the current room with its "#") and setting it.
    virtual QString txtChannel() const = 0;
    virtual void setRoomBox(const QString& room) = 0;
    // The side panel: the user list, or the server's room list.
    virtual void showUsersPanel() = 0;
    virtual void showRoomList() = 0;
};

class MenuActions : public QObject {
    Q_OBJECT
public:
    MenuActions(ChatSession& session, platform::Dialogs& dialogs, platform::Clock& clock, MainRoom& mainRoom,
                ServerLists& lists, MenuHost& host, QObject* parent = nullptr);

    // Closing the main window: asks first; `quit` runs when the program should end
    // (half a second after the QUIT line, so it leaves).
    void requestClose(std::function<void()> quit);
    // Leaves the main room and joins the one in the room box.
    void ChannelChange();
    void reconnectChannel();   // "Reconectar Canal"
    void disconnectChannel();  // "Desconectar Canal"
    void disconnectServer();   // "Desconectar Servidor"
    void goToRoom();           // "Ir a Sala"
    void zuvRiduRoom();        // "Sala Zuv Ridu"
    // A favourite room: ends the connection in use and connects to `room` on `server`.
    void Nuevo_Canal(const QString& room, const QString& server, quint16 port);
    void about();              // "Sobre Quibra"
    // "Canales" of the menu "Mostrar": the room list, asked anew.
    void showRoomsPanel();

private:
    QString farewell() const;

    ChatSession& session_;
    platform::Dialogs& dialogs_;
    platform::Clock& clock_;
    MainRoom& mainRoom_;
    ServerLists& lists_;
    MenuHost& host_;
};

}  // namespace quibra::app
