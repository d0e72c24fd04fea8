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

    // Every window of `room` renders `sender` + `text` + the reset code
    // (highlighted when it names us).
    void MsgComming(const QString& room, const QString& sender, const QString& text, bool mention = false);
    // The first window of `room` renders `html`; false when there is none.
    bool deliver(const QString& room, const QString& html);
    // Every open window renders `html`.
    void messageToAll(const QString& html);

    // Events every open window hears.
    void NickClose(const QString& nick, const QString& reason);
    void NickChange(const QString& oldNick, const QString& newNick, const QString& askedFor,
                    const QString& virtualIp);
    void ignora(const QString& nick, const QString& mode);
    // A names reply for `room`: `names` is cut to the names after its
    // first ":", which go into every window of that room. An empty name (a
    // doubled or trailing blank) ends the whole operation.
    void NickComming(const QString& room, QString& names);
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
