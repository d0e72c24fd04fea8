/*
 * Records, as strings in public lists, every request the IRC handlers make of the client. One
 * object is the context and also its three event interfaces: chat(), membership() and replies()
 * all return the same object. A test sets state, opts, openRooms or ignored beforehand, then reads
 * the lists after the handler has run. Nothing in the class clears a list; the test does that
 * between steps. Most entries join their fields with '|' in a fixed order, so a single string
 * comparison checks all of them.
 */
#pragma once
// An IrcContext that records what the handlers asked for. Lines meant for a
// view are recorded as the client draws them (display::notices), so tests
// read the same markup a view gets.

#include "display/Notices.h"
#include "irc/IrcContext.h"

#include <QStringList>

namespace quibra::test {

class RecordingContext : public irc::IrcContext,
                         public irc::ChatEvents,
                         public irc::MembershipEvents,
                         public irc::ReplyEvents {
public:
    irc::ConnectionState& connection() override { return state; }
    irc::OptionSwitches& options() override { return opts; }
    irc::FloodGuard& floodGuard() override { return flood; }
    // send and display only append to a list; a line goes to a socket only when a subclass
    // overrides send.
    void send(const QString& line) override { sent.append(line); }
    void display(const QString& text) override { shown.append(text); }
    irc::ChatEvents& chat() override { return *this; }
    irc::MembershipEvents& membership() override { return *this; }
    irc::ReplyEvents& replies() override { return *this; }

    // ChatEvents
    void mainRoomMessage(const QString& nick, const QString& text, bool action) override
    {
        mainView.append(action ? display::notices::actionLine(nick, text) : display::notices::roomMessage(nick, text));
    }
    void roomWindowMessage(const QString& room, const QString& nick, const QString& text, bool action) override
    {
        // Stored as "room|markup". A plain message is the sender markup followed by the escaped
        // text, which is not the roomMessage markup that the main view gets.
        roomViews.append(room + QStringLiteral("|") +
                         (action ? display::notices::actionLine(nick, text)
                                 : display::notices::roomSender(nick) + display::notices::escapeAngles(text)));
    }
    void floodIgnored(const QString& nick) override { mainView.append(display::notices::floodIgnored(nick)); }
    // Stored with the room first, then the text, which is the reverse of the parameter order.
    void RoomMsg(const QString& says, const QString& room) override
    {
        composed.append(room + QStringLiteral("|") + says);
    }
    void privateAttempt(const QString& nick) override { mainView.append(display::notices::privateAttempt(nick)); }
    void privateWindowMessage(const QString& nick, const QString& text, bool action) override
    {
        privates.append(nick + QStringLiteral("|") + shownPrivate(nick, text, action));
    }
    void privateInRooms(const QString& nick, const QString& text, bool action, bool main, bool windows) override
    {
        // The private text is drawn once and then wrapped. With `windows` set it is copied into
        // every room in openRooms, so an empty openRooms records nothing there.
        const QString table = display::notices::privateInRooms(nick, shownPrivate(nick, text, action));
        if (main)
            mainView.append(table);
        if (windows) {
            for (const QString& room : openRooms)
                roomViews.append(room + QStringLiteral("|") + table);
        }
    }
    QStringList openRoomWindows() const override { return openRooms; }
    // The lookup ignores case, so "Ana" matches an entry "ana"; SetIgnore adds a nick only for
    // mode "+", and it records no other mode.
    bool IsIgnored(const QString& nick) const override { return ignored.contains(nick, Qt::CaseInsensitive); }
    void SetIgnore(const QString& nick, const QString& mode) override
    {
        if (mode == QStringLiteral("+"))
            ignored.append(nick);
    }
    // onDone runs at once, inside the call, as if the user had closed the alert right away, so
    // anything chained to it runs before ShowAlert returns.
    void ShowAlert(const QString& body, const QString& title, const QString& link,
                   std::function<void()> onDone = {}) override
    {
        alerts.append(title + QStringLiteral("|") + body + QStringLiteral("|") + link);
        if (onDone)
            onDone();
    }
    void ProcesaMemo(const QString& memo) override { memos.append(memo); }
    void Nick_Status(const QString& sender, const QString& text) override
    {
        statusChecks.append(sender + u'|' + text);
    }
    void contesta(const QString& nick) override { answered.append(nick); }

    // MembershipEvents
    void joined(const QString& nick, const QString& room, const QString& virtualIp, const QString& userHost) override
    {
        membershipEvents.append(QStringLiteral("join|") + nick + u'|' + room + u'|' + virtualIp + u'|' + userHost);
    }
    void parted(const QString& nick, const QString& firstParam) override
    {
        membershipEvents.append(QStringLiteral("part|") + nick + u'|' + firstParam);
    }
    void kicked(const QString& by, const QString& room, const QString& nick) override
    {
        membershipEvents.append(QStringLiteral("kick|") + by + u'|' + room + u'|' + nick);
    }
    void quit(const QString& nick, const QString& reason) override
    {
        membershipEvents.append(QStringLiteral("quit|") + nick + u'|' + reason);
    }
    void nickChanged(const QString& oldNick, const QString& newNick, const QString& virtualIp) override
    {
        membershipEvents.append(QStringLiteral("nick|") + oldNick + u'|' + newNick + u'|' + virtualIp);
    }
    void names(const QString& room, const QString& list) override
    {
        membershipEvents.append(QStringLiteral("names|") + room + u'|' + list);
    }

    // ReplyEvents
    void messageBox(const platform::MessageBoxRequest& r) override
    {
        boxes.append(r.title + QStringLiteral("|") + r.text);
    }
    Whois& whois() override { return who; }
    void showWhois(const Whois& w) override
    {
        whoisShown.append(w.WhoNick + u'|' + w.WhoUserHost + u'|' + w.WhoRealName + u'|' + w.WhoServer + u'|' +
                          w.WhoChannels + u'|' + w.WhoRegistered);
    }
    void showRoomList() override { ++roomListShown; }
    void addRoomListRow(const QString& room, const QString& users, const QString& topic, int icon) override
    {
        roomRows.append(room + u'|' + users + u'|' + topic + u'|' + QString::number(icon));
    }
    // Compares with CurrentChannel minus its first character: with "#sala" it is true for "sala"
    // and false for "#sala".
    bool isInRoom(const QString& room) const override { return room == state.CurrentChannel.mid(1); }
    void nickSetByServer(const QString& nick) override { serverNicks.append(nick); }
    void setNickBox(const QString& nick) override { nickBox = nick; }
    // Always empty, so the handlers never get an extra registration line from this context.
    QString registrationUserLine() const override { return {}; }
    void mainNotice(const QString& text) override { mainView.append(display::notices::silverNotice(text)); }
    void bannedFromRoom(const QString& nick) override { mainView.append(display::notices::bannedFromRoom(nick)); }

    // Public, so tests arrange and read them directly; handlers reach them through connection(),
    // options() and floodGuard().
    irc::ConnectionState state;
    irc::OptionSwitches opts;
    irc::FloodGuard flood;
    QStringList sent, shown, mainView, roomViews, privates, composed, alerts, memos, statusChecks, answered;
    QStringList ignored;
    QStringList openRooms;
    QStringList membershipEvents;
    int roomListShown = 0;
    Whois who;
    QStringList boxes, whoisShown, roomRows, serverNicks;
    QString nickBox;

private:
    // Action lines get the actionLine markup; other text only has its angle brackets escaped, with
    // no sender prefix.
    static QString shownPrivate(const QString& nick, const QString& text, bool action)
    {
        return action ? display::notices::actionLine(nick, text) : display::notices::escapeAngles(text);
    }
};

}  // namespace quibra::test
