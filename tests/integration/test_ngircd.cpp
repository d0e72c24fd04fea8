// The real client logic over a real socket against real servers: every test
// runs once against ngIRCd and once against InspIRCd.
#include "support/LiveClientWorld.h"
#include "support/QtPrinters.h"
#include "support/RawIrcClient.h"
#include "support/TestIrcServer.h"
#include "support/WaitFor.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace quibra;
using test::waitFor;
using Kind = test::TestIrcServer::Kind;

namespace {

// What differs between the servers without mattering to the user.
struct ServerCase {
    Kind kind;
    QString endOfMotd;  // in the text of the 376 reply
    QString userHost;   // how others see the client: ngIRCd marks an unchecked ident with "~"
    // Connections in the registration test: enough for a race to show.
    int registrationRounds;
};

void PrintTo(const ServerCase& c, std::ostream* os)
{
    *os << test::TestIrcServer::kindName(c.kind);
}

const ServerCase kServers[] = {
    // ngIRCd welcomes at once: nothing to race.
    {Kind::Ngircd, QStringLiteral("End of MOTD"), QStringLiteral("~pruebaPASS@127.0.0.1"), 2},
    {Kind::Inspircd, QStringLiteral("End of message of the day"), QStringLiteral("pruebaPASS@127.0.0.1"), 4},
};

std::string serverRowName(const ::testing::TestParamInfo<ServerCase>& info)
{
    return test::TestIrcServer::kindName(info.param.kind);
}

// The server of the row outlives the client: made before it, gone after it.
struct ServerOfTheRow {
    std::unique_ptr<test::TestIrcServer> serverOwner;
    test::TestIrcServer& server = *serverOwner;
};

struct ServerFixture : ::testing::TestWithParam<ServerCase>, ServerOfTheRow, test::LiveClientWorld<> {
    ServerFixture() : ServerOfTheRow{test::TestIrcServer::create(GetParam().kind)} {}

    virtual int pingTimeout() const { return 120; }
    void SetUp() override
    {
        server.setPingTimeout(pingTimeout());
        ASSERT_TRUE(server.start()) << server.error().toStdString();
    }

    void connectClient(const QString& nick)
    {
        connectTo(app::IrcLink{QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("#sala"), nick});
    }
};

TEST_P(ServerFixture, RegistersJoinsAndReceivesAnotherUsersMessage)
{
    test::RawIrcClient ana(QStringLiteral("ana"));
    ASSERT_TRUE(ana.connectAndRegister(server.port()));
    ana.sendLine(QStringLiteral("JOIN #sala"));
    ASSERT_FALSE(ana.waitForLine(QStringLiteral("JOIN")).isEmpty());

    connectClient(QStringLiteral("prueba"));
    ASSERT_TRUE(waitFor([&] { return consoleHas(QStringLiteral("Bienvenido")) || consoleHas(QStringLiteral("Welcome")); }))
        << frm.status().text().toStdString();
    EXPECT_TRUE(frm.isConnected());
    EXPECT_TRUE(consoleHas(QStringLiteral("<!> Conectado al Servidor !")));

    const QString join = ana.waitForLine(QStringLiteral(":prueba!"));
    EXPECT_TRUE(join.contains(QStringLiteral("JOIN")) && join.contains(QStringLiteral("#sala"))) << join.toStdString();

    ana.sendLine(QStringLiteral("PRIVMSG #sala :hola prueba, \u00bfqu\u00e9 tal?"));
    EXPECT_TRUE(waitFor([&] { return viewHas(QStringLiteral("hola prueba, \u00bfqu\u00e9 tal?")); }))
        << view.statements.join(u'\n').toStdString();
    EXPECT_TRUE(viewHas(QStringLiteral("<b> ana :</B>  ")));

    QStringList privates;
    QObject::connect(&frm, &app::FrmMain::privateMessage,
                     [&](const QString& nick, const QString& text) { privates.append(nick + u'|' + text); });
    ana.sendLine(QStringLiteral("PRIVMSG prueba :solo para ti"));
    EXPECT_TRUE(waitFor([&] { return !privates.isEmpty(); }));
    EXPECT_EQ(privates, QStringList{QStringLiteral("ana|solo para ti")});
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

// A server that pings idle clients after a few seconds.
struct QuickPingFixture : ServerFixture {
    int pingTimeout() const override { return 3; }
};

TEST_P(QuickPingFixture, ServerPingIsAnsweredAndQuitIsReported)
{
    connectClient(QStringLiteral("prueba"));
    ASSERT_TRUE(waitFor([&] { return consoleHas(GetParam().endOfMotd) || consoleHas(QStringLiteral("MOTD")); }));
    // The test server pings idle clients after a few seconds; staying on means we answered.
    ASSERT_TRUE(waitFor([&] { return consoleHas(QStringLiteral("PING? PONG!")); }, 15000))
        << frm.status().text().toStdString();
    EXPECT_TRUE(frm.isConnected());
    frm.send(QStringLiteral("QUIT :adios"));
    EXPECT_TRUE(waitFor([&] { return !frm.isConnected(); }));
    EXPECT_TRUE(waitFor([&] { return consoleHas(QStringLiteral("<!> Desonectado al Servidor !")); }))
        << frm.status().text().toStdString();
}

}  // namespace

namespace {

TEST_P(ServerFixture, SecondRoomWindowStylesFarewellAndIgnore)
{
    const QString R = QString(QChar(15));
    const QString B = QString(QChar(2));
    test::RawIrcClient ana(QStringLiteral("ana"));
    ASSERT_TRUE(ana.connectAndRegister(server.port()));
    ana.sendLine(QStringLiteral("JOIN #sala"));
    ana.sendLine(QStringLiteral("JOIN #otra"));
    ASSERT_FALSE(ana.waitForLine(QStringLiteral("JOIN :#otra")).isEmpty());

    connectClient(QStringLiteral("prueba"));
    ASSERT_TRUE(waitFor([&] { return frm.mainRoom().list().contains(QStringLiteral("prueba")); }));
    ASSERT_TRUE(waitFor([&] { return frm.mainRoom().list().contains(QStringLiteral("ana")); }));

    // The command line joins a second room: its window opens with the names reply's users.
    frm.outgoing().cmdServer_Click(QStringLiteral("/join #otra"));
    ASSERT_TRUE(waitFor([&] {
        conversations::FrmRoom* room = frm.roomWindows().find(QStringLiteral("otra"));
        return room && room->users().contains(QStringLiteral("ana")) && room->users().contains(QStringLiteral("prueba"));
    })) << frm.status().text().toStdString();
    conversations::FrmRoom* otra = frm.roomWindows().find(QStringLiteral("otra"));

    // Styles and ornaments in the main room reach the other client byte for byte.
    frm.composer().setOrnamentTexts(QStringLiteral("*"), QStringLiteral("*"));
    frm.outgoing().toggleBold();
    ASSERT_TRUE(frm.outgoing().cmdChat_Click(QStringLiteral("hola sala")));
    const QString prefix = ":prueba!" + GetParam().userHost;
    const QString expectedMain = prefix + " PRIVMSG #sala :*" + R + B + "hola sala" + R + R + "*" + R;
    EXPECT_EQ(ana.waitForLine(QStringLiteral("PRIVMSG #sala")), expectedMain);

    // The room window sends with its own codes (bold off there) and the same ornaments.
    otra->setText2(QStringLiteral("hola otra"));
    otra->enterPressed();
    EXPECT_EQ(ana.waitForLine(QStringLiteral("PRIVMSG #otra")),
              prefix + " PRIVMSG #otra :*" + R + "hola otra" + R + R + "*" + R);

    // A message of ana in the second room shows in that window's view.
    ana.sendLine(QStringLiteral("PRIVMSG #otra :mensaje en otra"));
    auto& otraView = static_cast<test::FakeHtmlView&>(otra->view());
    EXPECT_TRUE(waitFor([&] { return otraView.statements.join(QString()).contains(QStringLiteral("mensaje en otra")); }));

    // Closing the window says goodbye with the farewell.
    otra->close();
    EXPECT_FALSE(ana.waitForLine(QStringLiteral("PART #otra :Zuv_Platicon [http://quibra.example.org Bye :D ]"))
                     .isEmpty());

    // Ignoring ana hides her messages.
    frm.SetIgnore(QStringLiteral("ana"), QStringLiteral("+"));
    ana.sendLine(QStringLiteral("PRIVMSG #sala :no me ves"));
    ana.sendLine(QStringLiteral("PING :marca"));
    ASSERT_FALSE(ana.waitForLine(QStringLiteral("PONG")).isEmpty());
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_FALSE(viewHas(QStringLiteral("no me ves")));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

}  // namespace

namespace {

TEST_P(ServerFixture, PrivateConversationAndOneAnsweringMachineReply)
{
    test::RawIrcClient ana(QStringLiteral("ana"));
    ASSERT_TRUE(ana.connectAndRegister(server.port()));
    connectClient(QStringLiteral("prueba"));
    ASSERT_TRUE(waitFor([&] { return consoleHas(GetParam().endOfMotd); }));

    // A private message opens a window; its reply reaches the other user.
    ana.sendLine(QStringLiteral("PRIVMSG prueba :hola en privado"));
    ASSERT_TRUE(waitFor([&] { return frm.privateWindows().find(QStringLiteral("ana")) != nullptr; }));
    conversations::FrmPrivado* conversation = frm.privateWindows().find(QStringLiteral("ana"));
    conversation->setText1(QStringLiteral("te contesto"));
    conversation->sendClicked();
    EXPECT_FALSE(ana.waitForLine(QStringLiteral("PRIVMSG ana : te contesto")).isEmpty());

    // Without private windows and with the answering machine on: exactly one reply.
    session.options.AllowPrivateWindows = false;
    session.options.AnsweringMachineOn = true;
    for (int i = 0; i < 3; ++i)
        ana.sendLine(QStringLiteral("PRIVMSG prueba :estas? %1").arg(i));
    auto replies = [&] {
        int n = 0;
        for (const QString& line : ana.lines()) {
            if (line.contains(QStringLiteral("PRIVMSG ana :")) && !line.contains(QStringLiteral("te contesto")))
                ++n;
        }
        return n;
    };
    ASSERT_TRUE(waitFor([&] { return replies() >= 1; }, 10000)) << ana.lines().join(u'\n').toStdString();
    // Everything the client had to answer has been answered by now; give it a moment more.
    ana.sendLine(QStringLiteral("PRIVMSG prueba :sigues?"));
    QThread::msleep(300);
    waitFor([] { return false; }, 1000);
    EXPECT_EQ(replies(), 1) << ana.lines().join(u'\n').toStdString();
}

TEST_P(ServerFixture, ANickInUseFallsBackToTheAlternateNick)
{
    test::RawIrcClient holder(QStringLiteral("prueba"));
    ASSERT_TRUE(holder.connectAndRegister(server.port()));
    session.connection.AlternateNick = QStringLiteral("prueba_");
    connectClient(QStringLiteral("prueba"));
    ASSERT_TRUE(waitFor([&] { return consoleHas(QStringLiteral("El nicknameesta en uso")); }))
        << frm.status().text().toStdString();
    EXPECT_EQ(session.connection.CurrentNick, QStringLiteral("prueba_"));
    EXPECT_TRUE(waitFor([&] { return frm.mainRoom().list().contains(QStringLiteral("prueba_")); }, 20000))
        << frm.status().text().toStdString();
}

// InspIRCd completes registrations on the first turn of its event loop in a
// new second. Idle, it turns a second after its last event, so it welcomes a
// client a second after the registration lines, just as the client's own
// one-second join falls due, and which comes first is down to the
// millisecond. Another user's line 50 ms into that second moves the turn 50 ms
// later: a client that joined before the welcome would be refused every time.
// The room must be joined every time, and the user never told a nick was refused.
TEST_P(ServerFixture, RegistrationRaisesNoNickRefusal)
{
    const QString refusal = QStringLiteral("Ha ocurido un error al tratar de conectar el nick");
    test::RawIrcClient ana(QStringLiteral("ana"));
    ASSERT_TRUE(ana.connectAndRegister(server.port()));
    for (int round = 1; round <= GetParam().registrationRounds; ++round) {
        SCOPED_TRACE(round);
        // A fresh client each time: its first lines go out at once, unpaced.
        test::LiveClientWorld<> client;
        const QString nick = QStringLiteral("prueba%1").arg(round);
        client.connectTo(app::IrcLink{QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("#sala"), nick});
        // Through the second as the program lives it: an event loop that
        // fires timers and writes at once, with no polling in between.
        QEventLoop second;
        // Another user speaks just after the registration lines arrived.
        QTimer::singleShot(50, &second, [&] { ana.sendLine(QStringLiteral("PING :empuje")); });
        QTimer::singleShot(1100, &second, &QEventLoop::quit);
        second.exec();
        ASSERT_TRUE(waitFor([&] { return client.frm.mainRoom().list().contains(nick); }, 10000))
            << client.frm.status().text().toStdString();
        // The timed join is out; the answer to a PING behind it says the
        // server has answered the join too.
        const QString mark = QStringLiteral("ronda%1").arg(round);
        client.frm.send(QStringLiteral("PING :") + mark);
        ASSERT_TRUE(waitFor([&] { return client.frm.status().anyLineContains(mark); }))
            << client.frm.status().text().toStdString();
        EXPECT_FALSE(client.viewHas(refusal)) << client.frm.status().text().toStdString();
        EXPECT_TRUE(client.dialogs.boxes.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerFixture, ::testing::ValuesIn(kServers), serverRowName);
INSTANTIATE_TEST_SUITE_P(Servers, QuickPingFixture, ::testing::ValuesIn(kServers), serverRowName);

}  // namespace
