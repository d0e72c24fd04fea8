// Membership events through the real dispatcher into the main list, the main
// view and the room windows.
#include "app/FrmMain.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// Every test starts connected through this link, with the nick taken from its query. Members used
// unqualified below (receive, frm, view, socket, clock, session) come from test::ClientWorld.
struct MembershipFixture : ::testing::Test, test::ClientWorld<> {
    MembershipFixture() { connectTo(QStringLiteral("irc://h/sala?nick=pepe")); }
};

TEST_F(MembershipFixture, MainRoomListFollowsTheServer)
{
    // Two NAMES replies (353) for the room. The '@' and '+' prefixes are stripped from the nicks,
    // the double space gives no empty entry, and ana, who appears in both replies, is listed only
    // once.
    receive(":pepe!u@a1.virtual JOIN :#sala\r\n"
            ":irc 353 pepe = #sala :@pepe +ana luis  @+eva\r\n"
            ":irc 353 pepe = #sala :ana zoe\r\n");
    EXPECT_EQ(mainNicks(), (QStringList{"pepe", "ana", "luis", "eva", "zoe"}));
    // The '@' on our own nick in the reply marks the connection as operator.
    EXPECT_TRUE(session.connection.IsOperator);
    // Row 0 held an '@' nick and gets the red color. Row 1 held a '+' nick and gets the prefixed
    // icon.
    EXPECT_EQ(frm.mainRoom().list().at(0).color, conversations::kRedColor);
    EXPECT_EQ(frm.mainRoom().list().at(1).icon, conversations::kIconPrefixed);
    // The caption ends with the room name and the user count, 5 after the repeated nick is
    // dropped.
    EXPECT_EQ(frm.mainRoom().caption(), QStringLiteral("[Quibra Ravude v .1][ sala ][ 5 ]"));

    // After the PART, KICK and QUIT only two nicks remain, and the NICK line renames ana in place.
    // The MODE line changes no nick.
    receive(":luis!u@h PART #sala :Zuv_Platicon [http://x Bye :D ]\r\n"   // with a reason
            ":ana!u@h KICK #sala zoe :fuera\r\n"
            ":eva!u@h QUIT :me voy\r\n"
            ":ana!u@h NICK :anita\r\n"
            ":x!u@h MODE #sala +o ana\r\n");
    EXPECT_EQ(mainNicks(), (QStringList{"pepe", "anita"}));
    // View lines are matched exactly as written, double spaces in the kick line included.
    EXPECT_TRUE(viewHas(QStringLiteral("[ luis ] a Salido de sala.")));
    EXPECT_TRUE(viewHas(QStringLiteral("[ ana ] a  Expulsado a  [ zoe ] en sala")));
    EXPECT_TRUE(viewHas(QStringLiteral("[ eva ] a cerrado su Cliente [ me voy ]")));
    EXPECT_TRUE(viewHas(QStringLiteral("[ ana ] a Cambiado su Nick por [ anita ].")));
}

// Two nicks joining from the same host are clones. The pair is named with the newest first, both
// in the view and in the status console, which uses slightly different brackets.
TEST_F(MembershipFixture, ClonesAreReportedOncePerPair)
{
    receive(":ana!u@ab1.virtual JOIN :#sala\r\n:bob!u@ab1.virtual JOIN :#sala\r\n");
    EXPECT_TRUE(viewHas(QStringLiteral("Clones [ bob | ana ]")));
    EXPECT_EQ(frm.status().lastLine(), QStringLiteral("<!> Clones [bob | ana ] !"));
    // With user movement hidden, a third clone's join puts neither a join line nor a clone notice
    // into the view, yet the nick still enters the list.
    session.options.ShowUserMovement = false;
    view.source.clear();
    receive(":cid!u@ab1.virtual JOIN :#sala\r\n");
    EXPECT_TRUE(view.source.isEmpty());
    EXPECT_EQ(mainNicks(), (QStringList{"ana", "bob", "cid"}));
}

// A newcomer whose address is shared with many nicks already in the room gets at most five pairs
// named one by one, then a single line counting the rest. For example, 2000 clones give 5 named
// pairs and 'y 1995 mas'.
TEST_F(MembershipFixture, AFloodOfClonesIsReportedInBoundedLines)
{
    struct Case {
        const char* name;
        int clones;    // nicks already in the room from the same address
        int pairs;     // pairs named one by one
        QString rest;  // what counts the others ("" when none)
    };
    const Case cases[] = {
        {"one", 1, 1, {}},
        {"five", 5, 5, {}},
        {"six", 6, 5, QStringLiteral("y 1 mas")},
        {"two thousand", 2000, 5, QStringLiteral("y 1995 mas")},
    };
    QStringList console;
    // The console is captured through its appended signal, because lastLine shows only the final
    // line and pairs must be counted.
    QObject::connect(&frm.status(), &app::StatusConsole::appended, [&](const QString& line) { console.append(line); });
    auto consoleCount = [&](const QString& needle) {
        int n = 0;
        for (const QString& l : console)
            n += l.startsWith(needle) ? 1 : 0;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's expected counts assume that only its own joins are in the room, so the
        // channel is reconnected first.
        frm.menu().reconnectChannel();
        QString joins;
        // Joins from nicks c0, c1 and so on, all from the same address.
        for (int i = 0; i < c.clones; ++i)
            joins += QStringLiteral(":c%1!u@mismo.virtual JOIN :#sala\r\n").arg(i);
        receive(joins);
        // Both captures are cleared so that only reports caused by the newcomer's join are
        // counted.
        view.source.clear();
        console.clear();
        receive(QStringLiteral(":nuevo!u@mismo.virtual JOIN :#sala\r\n"));
        EXPECT_EQ(view.source.count(QStringLiteral("Clones [ nuevo | c")), c.pairs);
        EXPECT_EQ(consoleCount(QStringLiteral("<!> Clones [nuevo | c")), c.pairs);
        if (c.rest.isEmpty()) {
            // With no surplus, no summary line may appear at all.
            EXPECT_EQ(consoleCount(QStringLiteral("<!> Clones [nuevo | y ")), 0);
        } else {
            EXPECT_TRUE(viewHas(QStringLiteral("Clones [ nuevo | ") + c.rest + QStringLiteral(" ]")));
            EXPECT_EQ(frm.status().lastLine(), QStringLiteral("<!> Clones [nuevo | ") + c.rest + QStringLiteral(" ] !"));
        }
    }
}

// Each JOIN of our own nick to a new room asks for a window. Past kMaxOpenWindows, windows stop
// opening: sala99 has one and sala100 has none. The console names the room that was skipped, here
// the last one.
TEST_F(MembershipFixture, JoinsToThousandsOfRoomsOpenABoundedNumberOfWindows)
{
    QString joins;
    for (int i = 0; i < 2000; ++i)
        joins += QStringLiteral(":pepe!u@h JOIN :#sala%1\r\n").arg(i);
    receive(joins);
    EXPECT_EQ(frm.roomWindows().openCount(), conversations::RoomWindows::kMaxOpenWindows);
    EXPECT_NE(frm.roomWindows().find(QStringLiteral("sala99")), nullptr);
    EXPECT_EQ(frm.roomWindows().find(QStringLiteral("sala100")), nullptr);
    EXPECT_EQ(frm.status().lastLine(), QStringLiteral("<!> Demasiadas ventanas de sala abiertas: no se abre la de #sala1999 !"));

    // The open windows still hear their rooms.
    receive(QStringLiteral(":ana!u@h JOIN :#sala5\r\n"));
    // Room windows in this world hold FakeHtmlView views, so the cast reaches their source text.
    EXPECT_TRUE(static_cast<test::FakeHtmlView&>(frm.roomWindows().find(QStringLiteral("sala5"))->view())
                    .source.contains(QStringLiteral("[ ana ] a Entrado a sala5")));
    // A names reply for a secondary room fills that window's own user list.
    receive(QStringLiteral(":irc 353 pepe = #sala5 :pepe ana\r\n"));
    EXPECT_EQ(frm.roomWindows().find(QStringLiteral("sala5"))->users().count(), 2);
}

// With private alerts off, each new sender opens a private window until kMaxOpenWindows is
// reached. Messages from later senders go to the console with the sender and the text.
TEST_F(MembershipFixture, PrivatesFromThousandsOfNicksGoToTheConsolePastTheBound)
{
    session.options.PrivateAlert = false;
    QString flood;
    for (int i = 0; i < 500; ++i)
        flood += QStringLiteral(":bot%1!u@h PRIVMSG pepe :compra ya\r\n").arg(i);
    receive(flood);
    EXPECT_EQ(frm.privateWindows().openCount(), conversations::PrivateWindows::kMaxOpenWindows);
    EXPECT_EQ(frm.status().lastLine(),
              QStringLiteral("<!> Demasiadas ventanas privadas abiertas. Privado de [bot499] : compra ya"));
}

// Past kMaxOnScreen alerts, an invitation is not put on screen and its room is written to the
// console instead.
TEST_F(MembershipFixture, AlertsPastTheBoundGoToTheConsole)
{
    session.options.AllowInvitations = true;
    QString flood;
    for (int i = 0; i < 300; ++i)
        flood += QStringLiteral(":ana!u@h INVITE pepe :#fiesta%1\r\n").arg(i);
    receive(flood);
    EXPECT_EQ(frm.alerts().AlertCount(), conversations::Alerts::kMaxOnScreen);
    EXPECT_EQ(frm.status().lastLine(), QStringLiteral("<!> Invitacion a fiesta299: fiesta299"));

    // A new private sender still gets a window, shown at once instead of after its alert.
    int shown = 0;
    // The opened signal is used to hook showRequested on the new window, so the test counts that
    // the window is shown exactly once.
    QObject::connect(&frm.privateWindows(), &conversations::PrivateWindows::opened,
                     [&](conversations::FrmPrivado* w) {
                         QObject::connect(w, &conversations::FrmPrivado::showRequested, [&](bool) { ++shown; });
                     });
    receive(":bob!u@h PRIVMSG pepe :hola\r\n");
    ASSERT_NE(frm.privateWindows().find(QStringLiteral("bob")), nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(frm.status().lastLine(), QStringLiteral("<!> Privado Con : bob: hola"));
}

// With the list capped at 3, the first reply fills it and everything after is dropped, including
// the later reply and the JOIN. The 'list full' notice is written once, not once per dropped nick.
TEST_F(MembershipFixture, ANamesReplyPastTheListBoundIsCutAndToldOnce)
{
    frm.mainRoom().list().setMaxEntries(3);
    receive(":irc 353 pepe = #sala :@pepe ana luis eva\r\n:irc 353 pepe = #sala :zoe\r\n:zoe!u@h JOIN :#sala\r\n");
    EXPECT_EQ(mainNicks(), (QStringList{"pepe", "ana", "luis"}));
    int told = 0;
    for (const QString& l : frm.status().lines())
        told += l == QStringLiteral("<!> Lista de usuarios llena (3 nicks): los demas no se muestran.") ? 1 : 0;
    EXPECT_EQ(told, 1);
}

TEST_F(MembershipFixture, HostileNicksReachTheViewEscaped)
{
    // A nick with a markup character must reach the HTML view escaped, never as raw markup.
    receive(":<img!u@h JOIN :#sala\r\n");
    EXPECT_FALSE(viewHas(QStringLiteral("[ <img ]")));
    EXPECT_TRUE(viewHas(QStringLiteral("&lt;img")));
}

// Room names match in any letter case: JOIN #Otra and lines for #otra reach the same window, whose
// caption uses lower case. None of it touches the main room's list.
TEST_F(MembershipFixture, SecondaryRoomsGetTheirOwnWindow)
{
    receive(":pepe!u@h JOIN :#Otra\r\n"
            ":irc 353 pepe = #otra :pepe @ana\r\n"
            ":luis!u@h JOIN :#otra\r\n"
            ":ana!u@h PART #otra :adios\r\n");
    conversations::FrmRoom* otra = frm.roomWindows().find(QStringLiteral("otra"));
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(otra->caption(), QStringLiteral("Canal otra"));
    EXPECT_EQ(otra->users().nicks(), (QStringList{"pepe", "luis"}));
    EXPECT_TRUE(mainNicks().isEmpty());  // the main room is untouched
}

TEST_F(MembershipFixture, InvitationsTopicsAndTheNickFallBack)
{
    // While AllowInvitations is off, an invitation raises no alert.
    receive(":ana!u@h INVITE pepe :#fiesta\r\n");
    EXPECT_EQ(frm.alerts().AlertCount(), 0);  // invitations off
    session.options.AllowInvitations = true;
    receive(":ana!u@h INVITE pepe :#fiesta\r\n");
    EXPECT_EQ(frm.alerts().AlertCount(), 1);
    receive(":ana!u@h TOPIC #sala :nuevo tema\r\n");
    // The topic is written to the console with its leading colon kept.
    EXPECT_EQ(frm.status().lastLine(), QStringLiteral(":nuevo tema"));

    // A server that refuses every nick gets the alternate, three more, then silence.
    session.connection.AlternateNick = QStringLiteral("pepa");
    socket.clearSent();
    for (int i = 0; i < 8; ++i)
        receive(":irc 433 * x :Nickname already in use\r\n");
    QStringList nickLines;
    for (const QString& l : socket.sentLines()) {
        if (l.startsWith(QStringLiteral("NICK ")))
            nickLines.append(l);
    }
    EXPECT_EQ(nickLines, (QStringList{"NICK pepa", "NICK pepa1", "NICK pepa2", "NICK pepa3"}));
    EXPECT_TRUE(frm.status().lastLine().contains(QStringLiteral("no acepta ninguno")));
}

// The NICK lines sent so far.
QStringList nickLines(const test::FakeSocket& socket)
{
    // A free function, so it takes the socket explicitly and keeps only lines starting with 'NICK
    // '.
    QStringList lines;
    for (const QString& l : socket.sentLines()) {
        if (l.startsWith(QStringLiteral("NICK ")))
            lines.append(l);
    }
    return lines;
}

TEST_F(MembershipFixture, ANickRefusedAsErroneousIsShortenedNeverLengthened)
{
    // A twelve-character nick on a server that keeps the default nine.
    connectTo(QStringLiteral("irc://h/sala?nick=Invitado1234"));
    socket.clearSent();
    for (int i = 0; i < 6; ++i)
        receive(":irc 432 * " + session.connection.CurrentNick + " :Erroneous nickname\r\n");
    // Without this advance, pacing could keep later NICK lines unsent and the count would be
    // short.
    clock.advance(60000);  // past the pacing of outgoing lines
    const QStringList sent = nickLines(socket);
    EXPECT_EQ(sent, (QStringList{"NICK Invitado1", "NICK Invitado2", "NICK Invitado3"}));
    for (const QString& line : sent)
        EXPECT_LE(line.size() - 5, 9) << line.toStdString();
    EXPECT_TRUE(session.connection.NickGivenUp);

    // Once the server said how long a nick may be, a fallback fits that.
    connectTo(QStringLiteral("irc://h/sala?nick=pepe_el_grande_de_la_sala"));
    // Once 005 advertises NICKLEN=12, the fallback for the 25-character nick is its first 12
    // characters. No counter is added, and the client has not given up.
    receive(":irc 005 * NICKLEN=12 :are supported by this server\r\n");
    socket.clearSent();
    receive(":irc 432 * pepe_el_grande_de_la_sala :Erroneous nickname\r\n");
    clock.advance(60000);
    EXPECT_EQ(nickLines(socket), QStringList{"NICK pepe_el_gran"});
    EXPECT_FALSE(session.connection.NickGivenUp);
}

TEST_F(MembershipFixture, NobodyTypedANickSoAGuestNickThatFitsIsUsed)
{
    session.connection.CurrentNick.clear();
    // With no nick typed, the client picks a guest nick starting with 'Invit' that fits the
    // default nine characters.
    frm.connectToLink(*app::parseIrcLink(QStringLiteral("irc://h/sala")));
    socket.clearSent();
    // The NICK line is sent when the connection is accepted, which is why the sent lines are
    // cleared just before.
    socket.acceptConnection();
    const QStringList sent = nickLines(socket);
    ASSERT_EQ(sent.size(), 1);
    const QString nick = sent.first().mid(5);
    EXPECT_TRUE(nick.startsWith(QStringLiteral("Invit"))) << nick.toStdString();
    EXPECT_LE(nick.size(), 9);
    // A server that advertised more room gives the guest the whole word next time.
    receive(":irc 005 " + nick + " NICKLEN=30 :are supported by this server\r\n");
    session.connection.CurrentNick.clear();
    frm.ConnectarChat();
    socket.clearSent();
    socket.acceptConnection();
    EXPECT_TRUE(nickLines(socket).value(0).startsWith(QStringLiteral("NICK Invitado")));
}

}  // namespace

namespace {

// A close by the peer and a socket error each write their own disconnect notice into every open
// room window, not only the main view. The window's view reference stays valid across the
// reconnect.
TEST_F(MembershipFixture, DisconnectNoticesReachEveryRoomWindow)
{
    receive(":pepe!u@h JOIN :#otra\r\n");
    auto& otra = static_cast<test::FakeHtmlView&>(frm.roomWindows().find(QStringLiteral("otra"))->view());
    socket.closeFromPeer();
    EXPECT_TRUE(otra.source.contains(QStringLiteral("<b>Desconectado</b>")));
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    socket.failWith(QStringLiteral("reset"));
    EXPECT_TRUE(otra.source.contains(QStringLiteral("<b>Has Desconectado el Kliente</b>")));
}

}  // namespace
