/*
 * Keeps the secondary room windows in a WindowTable keyed by the caption "Canal " plus the
 * lowercased room name, and passes server events on to them. Some events go to every open window,
 * some to every window of one room, and deliver reaches only the first. open creates a window
 * without checking capacity, so callers check isFull first, as Membership::joined does.
 */
#include "conversations/RoomWindows.h"

namespace quibra::conversations {

RoomWindows::RoomWindows(RoomHost& host, ViewFactory makeView, QObject* parent)
    : QObject(parent), host_(host), makeView_(std::move(makeView))
{
}

FrmRoom* RoomWindows::open(const QString& room)
{
    FrmRoom* window = add(new FrmRoom(host_, room, makeView_(), this));
    // The UI attaches a widget window on this signal, before the caller gets the pointer.
    emit opened(window);
    return window;
}

QStringList RoomWindows::openRoomNames() const
{
    QStringList names;
    forEachOpen([&names](FrmRoom* window) { names.append(window->roomName()); });
    return names;
}

void RoomWindows::MsgComming(const QString& room, const QString& sender, const QString& text, bool mention)
{
    forEachWithCaption(captionOf(room),
                       [&](FrmRoom* window) { window->New_msg(sender + text + display::kReset, mention); });
}

bool RoomWindows::deliver(const QString& room, const QString& html)
{
    FrmRoom* window = find(room);
    if (!window)
        return false;
    window->New_msg(html);
    return true;
}

void RoomWindows::messageToAll(const QString& html)
{
    forEachOpen([&html](FrmRoom* window) { window->New_msg(html); });
}

void RoomWindows::NickClose(const QString& nick, const QString& reason)
{
    forEachOpen([&](FrmRoom* window) { window->NickClose(nick, reason); });
}

void RoomWindows::NickChange(const QString& oldNick, const QString& newNick, const QString& askedFor,
                             const QString& virtualIp)
{
    // Windows with exactly this caption are left out of nick changes.
    static const QString kSkipped = QStringLiteral("Canal +#$#");
    forEachOpen([&](FrmRoom* window) {
        if (window->caption() != kSkipped)
            window->NickChange(oldNick, newNick, askedFor, virtualIp);
    });
}

void RoomWindows::ignora(const QString& nick, const QString& mode)
{
    forEachOpen([&](FrmRoom* window) { window->ignora(nick, mode); });
}

void RoomWindows::NickComming(const QString& room, QString& names)
{
    // Example: "= #sala :Ana Bob" leaves "Ana Bob"; with no colon, indexOf gives -1 and the whole
    // text is kept.
    const int colon = int(names.indexOf(u':'));
    names = names.mid(colon + 1);
    addNames(room, names);
}

void RoomWindows::addNames(const QString& room, const QString& names)
{
    forEachWithCaption(captionOf(room), [&names](FrmRoom* window) { return window->addNames(names); });
}

}  // namespace quibra::conversations
