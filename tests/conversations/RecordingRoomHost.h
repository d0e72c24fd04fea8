/*
 * Stands in for the host a room window talks to. Each outgoing line, console text, room message,
 * command, ignore change, private-window request and own-nick change is appended to a public list
 * that the test reads afterwards. Connection state, options, socket status, selected nick and
 * farewell address are plain fields a test sets before building the window. IsIgnored answers from
 * `ignored`, which SetIgnore or the test fills, so ignore checks follow whatever the test
 * arranged.
 */
#pragma once
// A RoomHost that records what room windows asked of the client.

#include "conversations/RoomHost.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"

#include <QList>
#include <QTemporaryDir>
#include <QStringList>

namespace quibra::test {

class RecordingRoomHost : public conversations::RoomHost {
public:
    struct RoomMsgCall {
        QString Says, Canalillo, Negrita, Subrayada, Italica, color1, color2;
    };

    irc::ConnectionState& connection() override { return state; }
    irc::OptionSwitches& options() override { return opts; }
    bool socketConnected() const override { return socketUp; }
    void send(const QString& line) override { sent.append(line); }
    void display(const QString& text) override { console.append(text); }
    // The arguments are recorded before Says is rewritten, so roomMsgs holds the text exactly as
    // the window passed it. The "[decorado]" prefix is then written back through the reference.
    void RoomMsg(QString& Says, const QString& Canalillo, const QString& Negrita, const QString& Subrayada,
                 const QString& Italica, const QString& color1, const QString& color2) override
    {
        roomMsgs.append({Says, Canalillo, Negrita, Subrayada, Italica, color1, color2});
        Says = QStringLiteral("[decorado]") + Says;
    }
    void runCommand(const compose::TypedLine& line, const compose::CommandPlace& place) override
    {
        commands.append({line.word, line.args, place.here});
    }
    // Matching ignores letter case, so "Troll" counts as ignored when the list holds "troll".
    bool IsIgnored(const QString& nick) const override { return ignored.contains(nick, Qt::CaseInsensitive); }
    void SetIgnore(const QString& nick, const QString& mode) override
    {
        // Each call is logged as mode followed by nick, for example "+ana". Any mode other than
        // "+" removes every copy of the nick, and that removal does match letter case.
        ignoreCalls.append(mode + nick);
        if (mode == QStringLiteral("+"))
            ignored.append(nick);
        else
            ignored.removeAll(nick);
    }
    void Abre_Privado(const QString& nick) override { privates.append(nick); }
    void ownNickChanged(const QString& NickNuevo) override { ownNickChanges.append(NickNuevo); }
    void saveView(platform::HtmlView& view) override { savedViews.append(&view); }
    // Returns a reference, so whatever the window writes here lands in `selected` for the test to
    // read.
    QString& SelectedNick() override { return selected; }
    QString farewellAddress() const override { return farewell; }
    QString emoticonBaseUrl() const override { return QStringLiteral("emo/"); }
    QString pictureBaseUrl() const override { return QStringLiteral("pic/"); }
    platform::Dialogs& dialogs() override { return dialogBox; }
    conversations::ChatTranscript& transcript() override { return chatTranscript; }

    irc::ConnectionState state;
    irc::OptionSwitches opts;
    bool socketUp = true;
    // Starts at the library default; a test overrides it to check the address carried in the PART
    // line.
    QString farewell = conversations::kDefaultFarewellAddress;
    QString selected;
    FakeDialogs dialogBox;
    // The logs (when a test turns them on) go to a folder of the test's own.
    FakeClock logClock;
    // Members are built in declaration order, so the clock and this folder exist before
    // chatTranscript takes the folder's path.
    QTemporaryDir logDir;
    conversations::ChatTranscript chatTranscript{logClock, opts, logDir.path()};

    QStringList sent, console, ignored, ignoreCalls, privates, ownNickChanges;
    QList<RoomMsgCall> roomMsgs;
    struct Command {
        QString word, args, here;
    };
    QList<Command> commands;
    QList<platform::HtmlView*> savedViews;
};

}  // namespace quibra::test
