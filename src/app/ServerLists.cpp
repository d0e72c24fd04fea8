/*
 * Counts the room list's rows against a bound that clearRoomList resets, and passes on each row
 * within the bound as a signal.
 */
#include "app/ServerLists.h"

namespace quibra::app {

ServerLists::ServerLists(std::function<void(const QString&)> display, QObject* parent)
    : QObject(parent), display_(std::move(display))
{
}

void ServerLists::addRoomListRow(const QString& room, const QString& users, const QString& topic, int icon)
{
    // A bound of zero or less drops every row.
    if (roomListRows_ >= maxRoomListRows_) {
        if (!roomListFullTold_)
            display_(QStringLiteral("<!> Lista de salas llena (%1 salas): las demas no se muestran.").arg(maxRoomListRows_));
        // The flag keeps the full-list notice to one per filling of the list.
        roomListFullTold_ = true;
        return;
    }
    ++roomListRows_;
    emit roomListRow(room, users, topic, icon);
}

void ServerLists::clearRoomList()
{
    roomListRows_ = 0;
    roomListFullTold_ = false;
    emit roomListCleared();
}

}  // namespace quibra::app
