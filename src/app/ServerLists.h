#pragma once
// What the server lists for us: the room list of "Canales" (bounded, as a
// server may send any number of rows) and the replies of one whois.

#include "irc/IrcContext.h"

#include <QObject>

#include <functional>

namespace quibra::app {

class ServerLists : public QObject {
    Q_OBJECT
public:
    using Whois = irc::ReplyEvents::Whois;
    static constexpr int kDefaultMaxRoomListRows = 200000;

    // `display` tells the status console when the room list is full.
    explicit ServerLists(std::function<void(const QString&)> display, QObject* parent = nullptr);

    // The whois replies collected so far; `showWhois` ends one.
    Whois& whois() { return whois_; }
    void showWhois(const Whois& result) { emit whoisReady(result); }

    // One row of the room list; rows past the bound (until the list is
    // emptied) are left out and the console says so once.
    void addRoomListRow(const QString& room, const QString& users, const QString& topic, int icon);
    void clearRoomList();
    void setMaxRoomListRows(int rows) { maxRoomListRows_ = rows; }

signals:
    // The end of a whois: the whois window shows it.
    void whoisReady(const quibra::irc::ReplyEvents::Whois& result);
    // A row of the server's room list arrived.
    void roomListRow(const QString& room, const QString& users, const QString& topic, int icon);
    // The room list is emptied before the server sends it again.
    void roomListCleared();

private:
    std::function<void(const QString&)> display_;
    Whois whois_;
    int roomListRows_ = 0;
    int maxRoomListRows_ = kDefaultMaxRoomListRows;
    bool roomListFullTold_ = false;
};

}  // namespace quibra::app
