#pragma once
// The table of secondary room windows (the slot rules are WindowTable's) and
// what the dispatcher hands to the rooms' windows.

#include "conversations/FrmRoom.h"
#include "conversations/RoomHost.h"
#include "conversations/WindowTable.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace quibra::conversations {

class RoomWindows : public QObject, public WindowTable<FrmRoom> {
    Q_OBJECT
public:
    using ViewFactory = std::function<std::unique_ptr<platform::HtmlView>()>;

    RoomWindows(RoomHost& host, ViewFactory makeView, QObject* parent = nullptr);

    // Room names below are without "#"; letter case does not matter.
    // The first open window of `room`, or nullptr.
    FrmRoom* find(const QString& room) const { return findByCaption(captionOf(room)); }
    int findSlot(const QString& room) const { return slotByCaption(captionOf(room)); }
    // Opens a window for `room` in a new slot at the end.
    FrmRoom* open(const QString& room);
    // Closes every open window, slot 0 upward (each says goodbye when connected).
    void Cierra_Todas() { closeAll(); }

    // Names of the open windows' rooms, in slot order.
    QStringList openRoomNames() const;

    // Every window of `EntraA` renders `Mensajero` + `iMensaje` + the reset code.
    void MsgComming(const QString& EntraA, const QString& Mensajero, const QString& iMensaje);
    // The first window of `room` renders `html`; false when there is none.
    bool deliver(const QString& room, const QString& html);
    // Every open window renders `html`.
    void messageToAll(const QString& html);

    // Events every open window hears.
    void NickClose(const QString& Saliente, const QString& qMensaje);
    void NickChange(const QString& Cambiante, const QString& NickNuevo, const QString& invitado,
                    const QString& virtual_);
    void ignora(const QString& Nicks, const QString& imodo);
    // A names reply for `EntraA`: `Entrantes` is cut to the names after its
    // first ":", which go into every window of that room. An empty name (a
    // doubled or trailing blank) ends the whole operation.
    void NickComming(const QString& EntraA, QString& Entrantes);
    // The names of a names reply (already cut) into every window of `room`.
    void addNames(const QString& room, const QString& names);

signals:
    // A window opened: the UI gives it a widget window.
    void opened(quibra::conversations::FrmRoom* room);

private:
    static QString captionOf(const QString& room) { return QStringLiteral("Canal ") + room.toLower(); }

    RoomHost& host_;
    ViewFactory makeView_;
};

}  // namespace quibra::conversations
