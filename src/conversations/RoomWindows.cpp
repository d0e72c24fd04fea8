#include "conversations/RoomWindows.h"

namespace quibra::conversations {

RoomWindows::RoomWindows(RoomHost& host, ViewFactory makeView, QObject* parent)
    : QObject(parent), host_(host), makeView_(std::move(makeView))
{
    slots_.emplace_back();  // slot 0 stays empty for the whole run
}

FrmRoom* RoomWindows::at(int slot) const
{
    if (slot < 0 || slot >= slotCount())
        return nullptr;
    FrmRoom* room = slots_[size_t(slot)];
    return room && !room->isClosed() ? room : nullptr;
}

int RoomWindows::findSlot(const QString& room) const
{
    const auto it = openByCaption_.constFind(captionOf(room));
    if (it == openByCaption_.constEnd() || it->isEmpty())
        return -1;
    return it->first();
}

FrmRoom* RoomWindows::find(const QString& room) const
{
    return at(findSlot(room));
}

FrmRoom* RoomWindows::open(const QString& room)
{
    const int slot = slotCount();
    auto* window = new FrmRoom(host_, room, makeView_(), this);
    slots_.emplace_back(window);
    openByCaption_[window->caption()].append(slot);
    connect(window, &FrmRoom::closed, this, [this, slot] { onClosed(slot); });
    emit opened(window);
    return window;
}

void RoomWindows::onClosed(int slot)
{
    FrmRoom* window = slots_[size_t(slot)];
    if (!window)
        return;
    auto it = openByCaption_.find(window->caption());
    if (it != openByCaption_.end()) {
        it->removeOne(slot);
        if (it->isEmpty())
            openByCaption_.erase(it);
    }
    slots_[size_t(slot)] = nullptr;
    // The window may still be on the stack of its own close handler.
    window->deleteLater();
}

void RoomWindows::Cierra_Todas()
{
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (FrmRoom* window = at(slot))
            window->close();
    }
}

QList<FrmRoom*> RoomWindows::openWindows() const
{
    QList<FrmRoom*> windows;
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (FrmRoom* window = at(slot))
            windows.append(window);
    }
    return windows;
}

QStringList RoomWindows::openRoomNames() const
{
    QStringList names;
    for (FrmRoom* window : openWindows())
        names.append(window->roomName());
    return names;
}

void RoomWindows::MsgComming(const QString& EntraA, const QString& Mensajero, const QString& iMensaje)
{
    const auto it = openByCaption_.constFind(captionOf(EntraA));
    if (it == openByCaption_.constEnd())
        return;
    const QList<int> matching = *it;
    for (int slot : matching) {
        if (FrmRoom* window = at(slot))
            window->New_msg(Mensajero + iMensaje + display::kReset);
    }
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
    for (FrmRoom* window : openWindows())
        window->New_msg(html);
}

void RoomWindows::NickClose(const QString& Saliente, const QString& qMensaje)
{
    for (FrmRoom* window : openWindows())
        window->NickClose(Saliente, qMensaje);
}

void RoomWindows::NickChange(const QString& Cambiante, const QString& NickNuevo, const QString& invitado,
                             const QString& virtual_)
{
    static const QString kSkipped = QStringLiteral("Canal +#$#");
    for (FrmRoom* window : openWindows()) {
        if (window->caption() != kSkipped)
            window->NickChange(Cambiante, NickNuevo, invitado, virtual_);
    }
}

void RoomWindows::ignora(const QString& Nicks, const QString& imodo)
{
    for (FrmRoom* window : openWindows())
        window->ignora(Nicks, imodo);
}

void RoomWindows::NickComming(const QString& EntraA, QString& Entrantes)
{
    const int colon = int(Entrantes.indexOf(u':'));
    Entrantes = Entrantes.mid(colon + 1);
    addNames(EntraA, Entrantes);
}

void RoomWindows::addNames(const QString& room, const QString& names)
{
    const auto it = openByCaption_.constFind(captionOf(room));
    if (it == openByCaption_.constEnd())
        return;
    const QList<int> matching = *it;
    for (int slot : matching) {
        FrmRoom* window = at(slot);
        if (window && !window->addNames(names))
            return;
    }
}

}  // namespace quibra::conversations
