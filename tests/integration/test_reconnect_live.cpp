// Staying connected against a real server: ngIRCd goes away and comes back on
// the same port; the client finds it again on its back-off, is back in the
// main room and its room window, and never holds two connections.
#include "support/LiveClientWorld.h"
#include "support/NgircdServer.h"
#include "support/QtPrinters.h"
#include "support/RawIrcClient.h"
#include "support/WaitFor.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quibra;
using app::Reconnector;
using test::waitFor;

namespace {

// The server outlives the client: made before it, gone after it.
struct ServerFirst {
    test::NgircdServer server;
};

struct ReconnectLive : ::testing::Test, ServerFirst, test::LiveClientWorld<> {
    void SetUp() override { ASSERT_TRUE(server.start()) << server.error().toStdString(); }

    std::string console() const { return frm.status().text().toStdString(); }

    // What the server says of "prueba": the users it counts and the rooms it is in.
    struct Seen {
        int users = -1;
        QString names;  // the names replies of #sala and #otra
    };
    // Asked by a user of its own, `observer`, who joins both rooms.
    Seen seenByServer(const QString& observer)
    {
        test::RawIrcClient luis(observer);
        Seen seen;
        if (!luis.connectAndRegister(server.port()))
            return seen;
        // The welcome brought a count already: the one asked for comes after the names.
        luis.sendLine(QStringLiteral("JOIN #sala,#otra"));
        if (luis.waitForLine(QStringLiteral(" 366 ") + observer + QStringLiteral(" #otra")).isEmpty())
            return seen;
        luis.sendLine(QStringLiteral("LUSERS"));
        QString lusers;
        waitFor([&] {
            const QStringList counts = luis.lines().filter(QStringLiteral(" 251 "));
            lusers = counts.size() >= 2 ? counts.last() : QString();
            return !lusers.isEmpty();
        });
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("There are (\\d+) users")).match(lusers);
        // luis counts himself.
        seen.users = m.hasMatch() ? m.captured(1).toInt() - 1 : -1;
        for (const QString& line : luis.lines()) {
            if (line.contains(QStringLiteral(" 353 ")))
                seen.names += line + u'\n';
        }
        luis.sendLine(QStringLiteral("QUIT"));
        return seen;
    }
};

TEST_F(ReconnectLive, TheServerComesBackAndTheClientIsInItsRoomsAgainWithOneConnection)
{
    connectTo(app::IrcLink{QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("#sala"), QStringLiteral("prueba")});
    ASSERT_TRUE(waitFor([&] { return frm.mainRoom().list().contains(QStringLiteral("prueba")); })) << console();
    frm.outgoing().cmdServer_Click(QStringLiteral("/join #otra"));
    ASSERT_TRUE(waitFor([&] { return frm.roomWindows().find(QStringLiteral("otra")) != nullptr; })) << console();

    server.stop();
    ASSERT_TRUE(waitFor([&] { return frm.reconnector().state() == Reconnector::State::Waiting; })) << console();
    // The first attempt, two seconds on, finds the port shut.
    const QString refused = QStringLiteral("<!> No se pudo conectar a 127.0.0.1:%1: Conexion rechazada").arg(server.port());
    ASSERT_TRUE(waitFor([&] { return consoleHas(refused); }, 6000)) << console();
    EXPECT_TRUE(viewHas(refused.mid(4)));

    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    // The second attempt comes four seconds after the first failed.
    ASSERT_TRUE(waitFor(
        [&] {
            conversations::FrmRoom* otra = frm.roomWindows().find(QStringLiteral("otra"));
            return frm.mainRoom().list().contains(QStringLiteral("prueba")) && otra &&
                   otra->users().contains(QStringLiteral("prueba"));
        },
        10000))
        << console();
    EXPECT_TRUE(consoleHas(QStringLiteral("<!> Reconectado a 127.0.0.1:%1.").arg(server.port()))) << console();
    EXPECT_EQ(frm.reconnector().state(), Reconnector::State::Idle);
    EXPECT_EQ(frm.openRoomWindows(), QStringList{QStringLiteral("otra")}) << "the same window, not a second one";

    const Seen seen = seenByServer(QStringLiteral("luis"));
    EXPECT_EQ(seen.users, 1) << "one connection of the client, no other beside it";
    EXPECT_EQ(seen.names.count(QStringLiteral("prueba")), 2) << seen.names.toStdString();
    EXPECT_TRUE(seen.names.contains(QStringLiteral("#sala :")) && seen.names.contains(QStringLiteral("#otra :")))
        << seen.names.toStdString();
    EXPECT_FALSE(seen.names.contains(QStringLiteral("prueba_"))) << "no fallback nick: the nick was free";
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxTexts().join(u'\n').toStdString();

    // "Desconectar Servidor": off for good.
    frm.menu().disconnectServer();
    ASSERT_TRUE(waitFor([&] { return !frm.isConnected(); })) << console();
    waitFor([] { return false; }, 3000);
    EXPECT_EQ(frm.reconnector().state(), Reconnector::State::Idle) << console();
    EXPECT_FALSE(frm.isConnected());
    EXPECT_EQ(seenByServer(QStringLiteral("marta")).users, 0);
}

}  // namespace
