// The now-playing announcements through the main window: dressed exactly as
// a message typed in the main room, to the rooms `Donde` names, and nothing
// (not even a box) while disconnected.
#include "app/FrmMain.h"
#include "config/FrmOption.h"
#include "media/NowPlayingTexts.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;
using config::FrmOption;

namespace {

// The options dialog is bound to the session's options. The constructor ticks Check8, picks a
// Donde choice, and sets bold and colour 5 in the composer, so both worlds format messages the
// same way.
struct World : test::ClientWorld<> {
    FrmOption frmOption{session.options};

    explicit World(int donde)
    {
        frmOption.setTicked(FrmOption::Check::Check8, true);
        // Donde 0 is only used to capture what typing sends. Choice 2 sends announcements to both
        // #sala and #otra, as the expected lines show.
        frmOption.choose(FrmOption::Group::Donde, donde);
        frm.composer().toggleBold(frm.settings());
        frm.composer().chooseFore(5);
    }
    void connect()
    {
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        receive(":pepe!u@h JOIN :#sala\r\n:pepe!u@h JOIN :#otra\r\n");
        clock.advance(1000);
        // Drops what was sent while connecting, so only lines the test causes remain.
        socket.clearSent();
    }
};

TEST(NowPlayingRooms, EveryRoomGetsWhatTypingItInTheMainRoomWouldSend)
{
    const QString announcement = media::roomAnnouncement(QStringLiteral("Tema"), QStringLiteral("Grupo"));
    QString typed;
    {
        World w(0);
        w.connect();
        ASSERT_TRUE(w.frm.outgoing().cmdChat_Click(announcement));
        // Keeps the text after the first " :" of the first sent line, which is the dressed message
        // without command and target.
        typed = w.sent().value(0).section(QStringLiteral(" :"), 1);
        ASSERT_TRUE(typed.contains(QStringLiteral("\x02\x03" "04"))) << "bold and red, as chosen";
    }
    // A second, fresh world, so nothing sent or set in the first one carries over.
    World w(2);
    w.connect();
    // #sala is the main room, so only #otra has a window of its own.
    ASSERT_EQ(w.frm.openRoomWindows(), QStringList{QStringLiteral("otra")});
    w.frm.nowPlaying().trackOpened(QStringLiteral("/musica/tema.mp3"));
    w.frm.nowPlaying().playbackStarted(QStringLiteral("Tema"), QStringLiteral("Grupo"));
    // A repeated identical playbackStarted adds no second alert and sends no further lines.
    w.frm.nowPlaying().playbackStarted(QStringLiteral("Tema"), QStringLiteral("Grupo"));
    EXPECT_EQ(w.frm.alerts().AlertCount(), 1);
    EXPECT_EQ(w.sent(), (QStringList{QStringLiteral("PRIVMSG #sala :") + typed, QStringLiteral("PRIVMSG #otra :") + typed}));
}

TEST(NowPlayingRooms, NothingWhileDisconnected)
{
    World w(2);
    w.connect();
    w.socket.closeFromPeer();
    // Empties the boxes the disconnection may have raised, so the check below sees only what
    // playbackStarted adds.
    w.dialogs.boxes.clear();
    ASSERT_FALSE(w.frm.isConnected());
    // The artist is empty, and the alert is still raised.
    w.frm.nowPlaying().playbackStarted(QStringLiteral("Tema"), {});
    EXPECT_EQ(w.frm.alerts().AlertCount(), 1) << "the alert is still shown";
    EXPECT_TRUE(w.sent().isEmpty());
    EXPECT_TRUE(w.dialogs.boxes.isEmpty()) << w.dialogs.boxTexts().join(u'\n').toStdString();
}

}  // namespace
