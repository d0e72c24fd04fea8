#include "conversations/RoomWindows.h"

namespace quibra::conversations {

RoomWindows::RoomWindows(RoomHost& host, ViewFactory makeView, QObject* parent)
    : QObject(parent), host_(host), makeView_(std::move(makeView))
{
}

FrmRoom* RoomWindows::open(const QString& room)
{
    FrmRoom* window = add(new FrmRoom(host_, room, makeView_(), this));
    emit opened(window);
    return window;
}

QStringList RoomWindows::openRoomNames() const
{
    QStringList names;
    forEachOpen([&names](FrmRoom* window) { names.append(window->roomName()); });
    return names;
}

void RoomWindows::MsgComming(const QString& EntraA, const QString& Mensajero, const QString& iMensaje)
{
    forEachWithCaption(captionOf(EntraA),
                       [&](FrmRoom* window) { window->New_msg(Mensajero + iMensaje + display::kReset); });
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

void RoomWindows::NickClose(const QString& Saliente, const QString& qMensaje)
{
    forEachOpen([&](FrmRoom* window) { window->NickClose(Saliente, qMensaje); });
}

void RoomWindows::NickChange(const QString& Cambiante, const QString& NickNuevo, const QString& invitado,
                             const QString& virtual_)
{
    static const QString kSkipped = QStringLiteral("Canal +#$#");
    forEachOpen([&](FrmRoom* window) {
        if (window->caption() != kSkipped)
            window->NickChange(Cambiante, NickNuevo, invitado, virtual_);
    });
}

void RoomWindows::ignora(const QString& Nicks, const QString& imodo)
{
    forEachOpen([&](FrmRoom* window) { window->ignora(Nicks, imodo); });
}

void RoomWindows::NickComming(const QString& EntraA, QString& Entrantes)
{
    const int colon = int(Entrantes.indexOf(u':'));
    Entrantes = Entrantes.mid(colon + 1);
    addNames(EntraA, Entrantes);
}

void RoomWindows::addNames(const QString& room, const QString& names)
{
    forEachWithCaption(captionOf(room), [&names](FrmRoom* window) { return window->addNames(names); });
}

}  // namespace quibra::conversations
