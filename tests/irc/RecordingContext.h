#pragma once
// An IrcContext that records what the handlers asked for.

#include "irc/IrcContext.h"

#include <QStringList>

namespace quibra::test {

class RecordingContext : public irc::IrcContext {
public:
    irc::ConnectionState& connection() override { return state; }
    irc::OptionSwitches& options() override { return opts; }
    irc::FloodGuard& floodGuard() override { return flood; }
    void send(const QString& line) override { sent.append(line); }
    void display(const QString& text) override { shown.append(text); }
    void New_msg(const QString& html) override { mainView.append(html); }
    void showRoomList() override { ++roomListShown; }
    void MsgComming(const QString& room, const QString& sender, const QString& text) override
    {
        roomViews.append(room + QStringLiteral("|") + sender + text);
    }
    QStringList openRoomWindows() const override { return openRooms; }
    void roomWindowMessage(const QString& room, const QString& html) override
    {
        roomViews.append(room + QStringLiteral("|") + html);
    }
    void MsgPrvComming(const QString& nick, const QString& text) override
    {
        privates.append(nick + QStringLiteral("|") + text);
    }
    void RoomMsg(const QString& says, const QString& room) override
    {
        composed.append(room + QStringLiteral("|") + says);
    }
    bool IsIgnored(const QString& nick) const override { return ignored.contains(nick, Qt::CaseInsensitive); }
    void SetIgnore(const QString& nick, const QString& mode) override
    {
        if (mode == QStringLiteral("+"))
            ignored.append(nick);
    }
    void ShowAlert(const QString& body, const QString& title, const QString& link,
                   std::function<void()> onDone = {}) override
    {
        alerts.append(title + QStringLiteral("|") + body + QStringLiteral("|") + link);
        if (onDone)
            onDone();
    }
    void ProcesaMemo(const QString& memo) override { memos.append(memo); }
    void Nick_Status(const QString& text) override { statusChecks.append(text); }
    void contesta(const QString& nick) override { answered.append(nick); }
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
    void addRoomListRow(const QString& room, const QString& users, const QString& topic, int icon) override
    {
        roomRows.append(room + u'|' + users + u'|' + topic + u'|' + QString::number(icon));
    }
    bool isInRoom(const QString& room) const override { return room == state.CurrentChannel.mid(1); }
    void nickSetByServer(const QString& nick) override { serverNicks.append(nick); }
    void setNickBox(const QString& nick) override { nickBox = nick; }

    irc::ConnectionState state;
    irc::OptionSwitches opts;
    irc::FloodGuard flood;
    QStringList sent, shown, mainView, roomViews, privates, composed, alerts, memos, statusChecks, answered;
    QStringList ignored;
    QStringList openRooms;
    int roomListShown = 0;
    Whois who;
    QStringList boxes, whoisShown, roomRows, serverNicks;
    QString nickBox;
};

}  // namespace quibra::test
