/*
 * Drives IrcConnection against a fake socket, a fake clock and fake dialogs, so a network event or
 * the passing of time happens only when a test calls for it. ConnectionFixture records the lines
 * handed to the line handler, the console text, and counts of closedByServer and socketFailed.
 * RegistrationFixture puts the real CommandDispatcher behind the connection through WiredContext,
 * so a handler's answer goes back out through connection.send. PacingFixture sets a small send
 * allowance, and TlsFixture supplies trust lookup and save callbacks backed by a map. The tests
 * pin the wire format, the timed JOIN, line splitting and decoding, slicing, both byte bounds,
 * pacing and certificate trust.
 */
#include "irc/CommandDispatcher.h"
#include "irc/IrcConnection.h"
#include "RecordingContext.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSocket.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quibra;
using test::FakeClock;
using test::FakeDialogs;
using test::FakeSocket;

namespace {

// The exact text of the box that send shows when the connection cannot be used; several tests
// compare it verbatim.
const QString kSendError = QStringLiteral("Ha Ocurrido Un Error al intentar enviar el mensaje. \r\nEstas Desconectado!");
// The only console line expected when output is refused for going past kMaxUnsentBytes.
const QString kUnreadOutput =
    QStringLiteral("<!> El servidor no lee lo que enviamos (mas de 1 MiB pendiente): conexion cerrada.");

struct ConnectionFixture : ::testing::Test {
    FakeSocket socket;
    FakeClock clock;
    FakeDialogs dialogs;
    irc::ConnectionState state;
    // Members are built in declaration order, so the socket, clock, dialogs and state it is given
    // already exist when the connection is built.
    irc::IrcConnection connection{socket, clock, dialogs, state};
    QStringList lines;
    QStringList console;
    int closes = 0;
    int errors = 0;

    // Handlers and signal counters are installed here, so every test starts out recording.
    ConnectionFixture()
    {
        state.CurrentServer = QStringLiteral("irc.example.net");
        state.CurrentPort = 6667;
        state.CurrentNick = QStringLiteral("pepe");
        state.CurrentChannel = QStringLiteral("#sala");
        connection.setLineHandler([this](const QString& l) { lines.append(l); });
        connection.setDisplay([this](const QString& t) { console.append(t); });
        QObject::connect(&connection, &irc::IrcConnection::closedByServer, [this] { ++closes; });
        QObject::connect(&connection, &irc::IrcConnection::socketFailed, [this] { ++errors; });
    }

    // ConnectarChat only starts the connect; acceptConnection makes the fake socket complete it,
    // and the registration lines go out then. An ASSERT failure here leaves only this helper, and
    // the test goes on.
    void connectNow()
    {
        ASSERT_TRUE(connection.ConnectarChat());
        socket.acceptConnection();
    }
};

TEST_F(ConnectionFixture, RegistersWithTheThreeLinesThenJoinsAfterOneSecond)
{
    state.CurrentPassword = QStringLiteral("secreto");
    connectNow();
    EXPECT_EQ(socket.host(), QStringLiteral("irc.example.net"));
    EXPECT_EQ(socket.port(), 6667);
    EXPECT_TRUE(state.IsConnected);
    EXPECT_EQ(console, QStringList{QStringLiteral("<!> Conectado al Servidor !")});
    // The lines exactly as the code writes them. The USER line runs the nick, "PASS ", the
    // password and the address together with no separators.
    const QStringList registration = {
        QStringLiteral("PASS secreto"),
        QStringLiteral("NICK pepe"),
        QStringLiteral("USER pepePASS secreto192.168.1.33 ftakmwo6492 :Quibra Ravude v1"),
    };
    EXPECT_EQ(socket.sentLines(), registration);
    // No dispatcher here sees a welcome, so Registered is set by hand. The JOIN is timed from the
    // registration lines: nothing at 999 ms, and exactly one JOIN at 1000 ms.
    state.Registered = true;  // the server welcomed us within the second
    clock.advance(999);
    EXPECT_EQ(socket.sentLines(), registration);
    clock.advance(1);
    EXPECT_EQ(socket.sentLines(), registration + QStringList{QStringLiteral("JOIN #sala")});
}

TEST_F(ConnectionFixture, EmptyPasswordStillSendsPassAndRunsAddressIntoUser)
{
    connectNow();
    const QStringList sent = socket.sentLines();
    ASSERT_GE(sent.size(), 3);
    // With an empty password PASS is still sent: the first 7 bytes are "PASS " and CRLF.
    EXPECT_EQ(socket.written().left(7), QByteArray("PASS \r\n"));
    EXPECT_EQ(sent[2], QStringLiteral("USER pepePASS 192.168.1.33 ftakmwo6492 :Quibra Ravude v1"));
}

TEST_F(ConnectionFixture, LinesHandledDuringTheWaitGoOutBeforeTheJoin)
{
    connectNow();
    state.Registered = true;
    // The replacement handler answers a PING through the connection; the PING comes 500 ms in,
    // half way through the wait.
    connection.setLineHandler([this](const QString& l) {
        if (l.startsWith(QStringLiteral("PING")))
            connection.send(QStringLiteral("PONG :x"));
    });
    clock.advance(500);
    socket.deliver("PING :x\r\n");
    clock.advance(500);
    const QStringList sent = socket.sentLines();
    // 3 registration lines, then the PONG, then the JOIN: the answer made during the wait goes out
    // first.
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[3], QStringLiteral("PONG :x"));
    EXPECT_EQ(sent[4], QStringLiteral("JOIN #sala"));
}

TEST_F(ConnectionFixture, NoJoinWhenTheConnectionDroppedOrWasReplaced)
{
    connectNow();
    state.Registered = true;
    // The server closes before the second has passed, so the timer must not send a JOIN on a dead
    // connection.
    socket.closeFromPeer();
    clock.advance(1000);
    EXPECT_FALSE(socket.sentLines().contains(QStringLiteral("JOIN #sala")));

    // Reconnect inside the wait: only the new connection's join goes out.
    socket.clearSent();
    connectNow();
    clock.advance(400);
    // The second connect comes 400 ms into the first one's wait. The old timer would fire 600 ms
    // later, but it belongs to the replaced connection, so the count is 0. The new timer fires
    // 1000 ms after its own connect, 400 ms after that, and the count becomes 1.
    connectNow();
    state.Registered = true;
    clock.advance(600);
    EXPECT_EQ(socket.sentLines().count(QStringLiteral("JOIN #sala")), 0);
    clock.advance(400);
    EXPECT_EQ(socket.sentLines().count(QStringLiteral("JOIN #sala")), 1);
}

TEST_F(ConnectionFixture, SendWhileDisconnectedShowsTheBoxAndSendsNothing)
{
    // Never connected: send returns false, writes no bytes and shows exactly one Information box
    // titled "Error".
    EXPECT_FALSE(connection.send(QStringLiteral("X")));
    EXPECT_TRUE(socket.written().isEmpty());
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, kSendError);
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.boxes[0].icon, platform::BoxIcon::Information);
}

TEST_F(ConnectionFixture, AFailedWriteIsReportedLikeBeingDisconnected)
{
    connectNow();
    // A write that the socket refuses gives the same box text as sending while disconnected.
    socket.setWriteResult(false);
    EXPECT_FALSE(connection.send(QStringLiteral("PRIVMSG #sala :hola")));
    EXPECT_EQ(dialogs.boxTexts(), QStringList{kSendError});
}

TEST_F(ConnectionFixture, ConnectCallThatFailsAtOnceTellsTheUser)
{
    // The socket refuses at once: ConnectarChat returns false, shows its own box and leaves
    // IsConnected false.
    socket.setConnectResult(false);
    EXPECT_FALSE(connection.ConnectarChat());
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Un Error Al Tratar De Conectar Al Server."));
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Error"));
    EXPECT_FALSE(state.IsConnected);
}

TEST_F(ConnectionFixture, ReceivedBytesBecomeLinesWhateverTheChunking)
{
    // The stream covers CRLF, a bare LF, a lone CR inside a line (gone from "que tal"), an empty
    // line between two LFs, and a last line that mixes a multibyte sequence with a single high
    // byte.
    const QByteArray stream = ":a 001 pepe :hola\r\n:b NOTICE pepe :qu\re tal\n\n:c 372 pepe :\xc3\xb1o\xf1o\r\n";
    const QStringList expected = {":a 001 pepe :hola", ":b NOTICE pepe :que tal", "",
                                  QStringLiteral(":c 372 pepe :\u00c3\u00b1o\u00f1o")};
    // Chunks of 1, 2 and 7 bytes and the whole stream must all give the same lines; connectNow
    // starts each pass on a fresh connection.
    for (qsizetype chunk : {qsizetype(1), qsizetype(2), qsizetype(7), stream.size()}) {
        SCOPED_TRACE(chunk);
        lines.clear();
        connectNow();
        socket.deliverInChunks(stream, chunk);
        // The last line is not valid UTF-8 as a whole, so all of it is read as Windows-1252.
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(ConnectionFixture, AHalfLineDoesNotGlueOntoTheNextServer)
{
    connectNow();
    // The unfinished line from the old server is dropped at the reconnect, so the new server's "o"
    // arrives as a line of its own.
    socket.deliver(":viejo PRIVMSG #s :cortad");
    socket.closeFromPeer();
    connectNow();
    socket.deliver("o\r\n:nuevo 001 pepe :hola\r\n");
    EXPECT_EQ(lines, (QStringList{QStringLiteral("o"), QStringLiteral(":nuevo 001 pepe :hola")}));
}

TEST_F(ConnectionFixture, CloseAndErrorFollowTheSocket)
{
    connectNow();
    // A close by the peer emits closedByServer once, clears IsConnected and writes the console
    // line, with its text exactly as the code has it.
    socket.closeFromPeer();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(state.IsConnected);
    EXPECT_EQ(console.last(), QStringLiteral("<!> Desonectado al Servidor !"));
    // Data arriving after the close does not bring the flag back.
    socket.deliver(":x 001 pepe :tarde\r\n");
    EXPECT_FALSE(state.IsConnected);

    connectNow();
    EXPECT_TRUE(state.IsConnected);
    // A socket error emits socketFailed, not closedByServer, and clears the flag the same way.
    socket.failWith(QStringLiteral("Connection reset"));
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(state.IsConnected);
    socket.deliver(":x 001 pepe :tarde\r\n");
    EXPECT_FALSE(state.IsConnected);
}

TEST_F(ConnectionFixture, AnEndlessLineIsDroppedWithOneNotice)
{
    connectNow();
    console.clear();
    // 8 × 16 KiB gives 128 KiB with no line end. The line is dropped up to its CRLF with a single
    // notice naming 64 KiB, the next line is still delivered, and the connection stays up.
    const QByteArray chunk(16 * 1024, 'x');
    for (int i = 0; i < 8; ++i)
        socket.deliver(chunk);
    socket.deliver("\r\n:a 001 pepe :sigue\r\n");
    EXPECT_EQ(console.size(), 1);
    EXPECT_TRUE(console.value(0).contains(QStringLiteral("64 KiB")));
    EXPECT_EQ(lines, QStringList{QStringLiteral(":a 001 pepe :sigue")});
    EXPECT_TRUE(state.IsConnected);
}

TEST_F(ConnectionFixture, ALineHandlerThatReconnectsStopsTheOldBatch)
{
    connectNow();
    // The handler reconnects in the middle of a read: "tres" came with the old connection's data
    // and is not handed over.
    connection.setLineHandler([this](const QString& l) {
        lines.append(l);
        if (l == QStringLiteral("reconecta"))
            connectNow();
    });
    socket.deliver("uno\nreconecta\ntres\n");
    EXPECT_EQ(lines, (QStringList{QStringLiteral("uno"), QStringLiteral("reconecta")}));
}

TEST_F(ConnectionFixture, BigBurstsAreHandledInSlicesInOrder)
{
    connectNow();
    // With a 5 ms budget and 1 ms per line, one slice handles 5 of the 100 lines and leaves 95
    // queued. Each runDue runs the next slice; the 100-turn cap keeps the loop from spinning if
    // the queue never drains.
    connection.setSliceBudgetMs(5);
    connection.setLineHandler([this](const QString& l) {
        lines.append(l);
        clock.advance(1);  // each line takes a millisecond
    });
    QByteArray burst;
    for (int i = 0; i < 100; ++i)
        burst += QByteArray::number(i) + "\r\n";
    socket.deliver(burst);
    EXPECT_EQ(lines.size(), 5);  // the window gets control back after one slice
    EXPECT_EQ(connection.queuedLines(), 95);
    for (int turn = 0; turn < 100 && connection.queuedLines() > 0; ++turn)
        clock.runDue();
    ASSERT_EQ(lines.size(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(lines[i], QString::number(i));
}

TEST_F(ConnectionFixture, LongLinesAreReadNoFurtherThanTheByteBoundAndAllArriveInOrder)
{
    connectNow();
    connection.setSliceBudgetMs(5);
    // Each read takes at most 1 MiB, as the real socket's buffer would give.
    socket.setReadLimit(1 << 20);  // what the real socket's read buffer holds
    qsizetype mostQueued = 0;
    connection.setLineHandler([this, &mostQueued](const QString& l) {
        // Only the number before the first space is kept, which checks the order without storing
        // 64 KiB per line.
        lines.append(l.left(l.indexOf(u' ')));
        mostQueued = std::max(mostQueued, connection.queuedBytes());
        clock.advance(5);  // each line takes a whole slice
    });
    constexpr int kLines = 200;  // far under the bound in lines
    // Each line is the number, a space, the pad and CRLF, about 64 KiB, so 200 lines come to about
    // 12.5 MiB.
    const QByteArray pad(64 * 1024 - 16, 'x');
    QByteArray burst;
    for (int i = 0; i < kLines; ++i)
        burst += QByteArray::number(i) + ' ' + pad + "\r\n";
    // The lines arrive faster than they are handled: many reads before the window's next turn.
    constexpr qsizetype kChunk = 256 * 1024;
    // Reading stops once queuedBytes reaches kHighWaterBytes, so the queue ends between the bound
    // and the bound plus one 256 KiB chunk, and the rest stays in the socket.
    socket.deliverInChunks(burst, kChunk);
    const qsizetype bound = irc::IrcConnection::kHighWaterBytes;
    EXPECT_GE(connection.queuedBytes(), bound);
    EXPECT_LE(connection.queuedBytes(), bound + kChunk);
    EXPECT_GT(socket.bytesAvailable(), 0) << "the rest waits in the socket";
    // Each line uses a whole 5 ms slice, so each turn handles about one line; the loop goes on
    // while either the queue or the socket holds data.
    for (int turn = 0; turn < 100000 && (connection.queuedLines() > 0 || socket.bytesAvailable() > 0); ++turn)
        clock.runDue();
    EXPECT_LE(mostQueued, bound + kChunk);
    ASSERT_EQ(lines.size(), kLines);
    for (int i = 0; i < kLines; ++i)
        EXPECT_EQ(lines[i], QString::number(i));
    EXPECT_EQ(connection.queuedBytes(), 0);
}

TEST_F(ConnectionFixture, UnsentOutputPastTheBoundEndsTheConnection)
{
    const QString line = QStringLiteral("PONG :irc.example.net");
    // The line plus CRLF: 21 characters give 23 bytes.
    const qint64 bytes = line.size() + 2;
    const qint64 bound = irc::IrcConnection::kMaxUnsentBytes;
    struct Case {
        const char* name;
        qint64 unsent;  // what the socket holds before the line
        bool closes;
    };
    // Starting from 0 unsent bytes, bound − 23 makes the line end exactly at the bound and it is
    // sent; one byte more closes the connection, and so does 64 times the bound.
    const Case cases[] = {
        {"nothing waits", 0, false},
        {"the line fills the bound exactly", bound - bytes, false},
        {"one byte past the bound", bound - bytes + 1, true},
        {"far past the bound", 64 * bound, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unsent bytes go back to 0 before connecting, so each case's own registration lines are
        // not refused.
        socket.setBytesToWrite(0);
        connectNow();
        socket.clearSent();
        console.clear();
        dialogs.boxes.clear();
        errors = 0;
        socket.setBytesToWrite(c.unsent);
        EXPECT_EQ(connection.send(line), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(socket.sentLines(), QStringList{line});
            EXPECT_TRUE(state.IsConnected);
            EXPECT_TRUE(console.isEmpty());
            continue;
        }
        // On overflow nothing is written, the socket is closed, socketFailed fires once, the
        // console gives the reason, and no box appears.
        EXPECT_TRUE(socket.written().isEmpty());
        EXPECT_EQ(socket.state(), FakeSocket::State::Closed);
        EXPECT_FALSE(state.IsConnected);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(console, QStringList{kUnreadOutput});
        EXPECT_TRUE(dialogs.boxes.empty()) << "the console says why; no box on top";
        // Nothing more goes out on that connection.
        socket.setBytesToWrite(0);
        // After the close, a further send and a whole minute of clock still write nothing; the
        // return value is not checked here.
        connection.send(QStringLiteral("PRIVMSG #sala :sigo"));
        clock.advance(60000);
        EXPECT_TRUE(socket.written().isEmpty());
    }
}

}  // namespace

namespace {

// The connection with the real dispatcher behind it, wired as the program
// wires them: what a handler sends goes out through the connection.
struct WiredContext : test::RecordingContext {
    // Set in RegistrationFixture's constructor; send dereferences it with no check, so the context
    // must not send before that.
    irc::IrcConnection* connection = nullptr;
    void send(const QString& line) override { connection->send(line); }
};

struct RegistrationFixture : ::testing::Test {
    FakeSocket socket;
    FakeClock clock;
    FakeDialogs dialogs;
    WiredContext context;
    // A reference to the context's own state, which the connection is also given, so the
    // dispatcher and the connection read and write the same flags.
    irc::ConnectionState& state = context.state;
    irc::IrcConnection connection{socket, clock, dialogs, context.state};
    irc::CommandDispatcher dispatcher{context};

    RegistrationFixture()
    {
        state.CurrentServer = QStringLiteral("irc.example.net");
        state.CurrentNick = QStringLiteral("pepe");
        state.CurrentChannel = QStringLiteral("#sala");
        context.connection = &connection;
        // Every received line goes straight to the dispatcher, whose answers come back through
        // WiredContext::send.
        connection.setLineHandler([this](const QString& l) { dispatcher.processCommand(l); });
    }
    // Connects; only what is sent after the registration lines is kept.
    void connectNow()
    {
        ASSERT_TRUE(connection.ConnectarChat());
        socket.acceptConnection();
        // Clearing here makes joins() and written() count only what follows the registration
        // lines.
        socket.clearSent();
    }
    qsizetype joins() const { return socket.sentLines().count(QStringLiteral("JOIN #sala")); }
    static QByteArray welcome() { return ":irc.test 001 pepe :Welcome to the network pepe\r\n"; }
};

TEST_F(RegistrationFixture, TheTimedJoinWaitsForTheWelcome)
{
    struct Case {
        const char* name;
        int welcomeAfterMs;   // since the registration lines
        bool joinsAtWelcome;  // the second had passed: the welcome sends the join
    };
    // A welcome before the second has passed sends no JOIN, and the timer sends it later. At or
    // after 1000 ms the welcome sends it itself. Either way there is exactly one JOIN after 5 s
    // more, and the 376 then adds a second.
    const Case cases[] = {
        {"welcomed at once", 0, false},
        {"welcomed just inside the second", 999, false},
        {"welcomed as the second passes", 1000, true},
        {"welcomed just after the second", 1001, true},
        {"welcomed long after", 30000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connectNow();
        clock.advance(c.welcomeAfterMs);
        EXPECT_EQ(joins(), 0) << "no JOIN before the welcome";
        socket.deliver(welcome());
        EXPECT_EQ(joins(), c.joinsAtWelcome ? 1 : 0);
        clock.advance(5000);
        EXPECT_EQ(joins(), 1) << "one timed JOIN, whenever the welcome came";
        // The end of the MOTD still asks for the room, as it always did.
        socket.deliver(":irc.test 376 pepe :End of message of the day.\r\n");
        EXPECT_EQ(socket.sentLines(), (QStringList{QStringLiteral("JOIN #sala"), QStringLiteral("JOIN #sala")}));
    }
}

// The first connection waits 1500 ms with no welcome, then a reconnect. A welcome at 0 ms on the
// new connection sends nothing; the JOIN comes only 1000 ms after the new connect.
TEST_F(RegistrationFixture, AJoinWaitingForTheWelcomeDiesWithItsConnection)
{
    connectNow();
    clock.advance(1500);  // waiting for the welcome
    connectNow();
    socket.deliver(welcome());
    EXPECT_EQ(joins(), 0) << "the new connection waits its own second";
    clock.advance(1000);
    EXPECT_EQ(joins(), 1);
}

TEST_F(RegistrationFixture, A451IsAnsweredAsARefusedNickOnlyOnceRegistrationIsOver)
{
    const QString notice = QStringLiteral("<font color=Silver> [Ha ocurido un error al tratar de conectar el nick pepe ] <br>");
    struct Case {
        const char* name;
        QByteArray before;  // what the server said before the 451
        bool nickGivenUp;   // every fallback nick was refused
        QStringList mainView;
    };
    // A 461 before the 451 means registration is still running, so the 451 goes only to the
    // console. After a welcome, or with NickGivenUp set, the silver notice appears and FailedNick
    // becomes "pepe".
    const Case cases[] = {
        {"still registering: console only", ":irc.test 461 * PASS :Not enough parameters.\r\n", false, {}},
        {"after the welcome", welcome(), false, {notice}},
        {"after every fallback nick was refused", {}, true, {notice}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connectNow();
        context.mainView.clear();
        context.shown.clear();
        state.FailedNick.clear();
        state.NickGivenUp = c.nickGivenUp;
        socket.deliver(c.before + ":irc.test 451 * JOIN :You have not registered.\r\n");
        EXPECT_EQ(context.mainView, c.mainView);
        // FailedNick is set to the current nick exactly when the notice is shown.
        EXPECT_EQ(state.FailedNick, c.mainView.isEmpty() ? QString() : QStringLiteral("pepe"));
        // In every case the server's own text reaches display().
        ASSERT_FALSE(context.shown.isEmpty());
        EXPECT_TRUE(context.shown.last().contains(QStringLiteral("You have not registered."))) << context.shown.last().toStdString();
    }
}

TEST_F(RegistrationFixture, APongOnTheWireFitsOneServerLine)
{
    struct Case {
        const char* name;
        QByteArray ping;
        QByteArray pong;
    };
    // A 60000-byte token is cut: "PONG :" (6) + 504 + CRLF (2) = 512 bytes. A prefixed PING is
    // answered without the prefix.
    const Case cases[] = {
        {"60 KB token", "PING :" + QByteArray(60000, 'x') + "\r\n", "PONG :" + QByteArray(504, 'x') + "\r\n"},
        {"normal ping", "PING :irc.test\r\n", "PONG :irc.test\r\n"},
        {"prefixed ping", ":irc.test PING :1234567890\r\n", "PONG :1234567890\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connectNow();
        socket.deliver(c.ping);
        EXPECT_EQ(socket.written(), c.pong);
        EXPECT_LE(socket.written().size(), 512);
    }
}

TEST_F(RegistrationFixture, LinesBehindAnAnswerThatWouldOverflowAreNotHandled)
{
    connectNow();
    // The socket already holds kMaxUnsentBytes, so the first PONG would pass the bound; that ends
    // the connection, and the second PING and the 001 are never handled.
    socket.setBytesToWrite(irc::IrcConnection::kMaxUnsentBytes);
    socket.deliver("PING :uno\r\nPING :dos\r\n:irc.test 001 pepe :tarde\r\n");
    EXPECT_TRUE(socket.written().isEmpty());
    // The first PING ended the connection; what came behind it died with it,
    // and no answer tries the closed socket (one box per PING otherwise).
    EXPECT_EQ(context.shown, QStringList{QStringLiteral("PING? PONG!")});
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_FALSE(state.IsConnected);
}

}  // namespace

namespace {

// Outgoing pacing: a burst goes at once, the rest follows in order at the
// steady rate, and urgent lines never wait behind it.
struct PacingFixture : ConnectionFixture {
    // The allowance is 3 lines at once, then one line every 500 ms; the 5 s advance lets the
    // charge from the three registration lines wear off first.
    void SetUp() override
    {
        connectNow();
        socket.clearSent();
        connection.sendQueue().setAllowance(3, 500);
        clock.advance(5000);  // registration's charge has worn off
        socket.clearSent();
    }
    // Sends "m<from>" up to "m<to−1>"; each send must be accepted even when the line is only
    // queued. Returns the lines in order.
    QStringList say(int from, int to)
    {
        QStringList expected;
        for (int i = from; i < to; ++i) {
            const QString line = QStringLiteral("PRIVMSG #sala :m") + QString::number(i);
            EXPECT_TRUE(connection.send(line));
            expected << line;
        }
        return expected;
    }
};

TEST_F(PacingFixture, ABurstGoesAtOnceAndTheRestFollowsInOrderAtTheSteadyRate)
{
    const QStringList all = say(0, 8);
    EXPECT_EQ(socket.sentLines(), all.mid(0, 3));
    EXPECT_EQ(connection.sendQueue().waiting(), 5u);
    struct Step { int advanceMs; int sent; };
    // Trace: at 0 ms 3 sent and 5 waiting; at 499 ms still 3; at 500 ms 4; at 1000 ms 5; at 2000
    // ms 7; much later all 8.
    for (const Step& s : {Step{499, 3}, Step{1, 4}, Step{500, 5}, Step{1000, 7}, Step{10000, 8}}) {
        clock.advance(s.advanceMs);
        EXPECT_EQ(socket.sentLines().size(), s.sent) << "after " << clock.elapsedMs() << " ms";
    }
    EXPECT_EQ(socket.sentLines(), all);
    // Quiet time restores the whole allowance.
    socket.clearSent();
    // After the quiet time three lines again go out at once, none queued.
    EXPECT_EQ(say(8, 11).size(), 3);
    EXPECT_EQ(socket.sentLines().size(), 3);
}

TEST_F(PacingFixture, PongAndQuitNeverWaitBehindABacklog)
{
    // 3 lines go out and 17 wait; PONG and QUIT are written at once, ahead of the 17, which makes
    // the 5 lines sent so far.
    say(0, 20);
    EXPECT_TRUE(connection.send(QStringLiteral("PONG :irc.example.net")));
    EXPECT_TRUE(connection.send(QStringLiteral("QUIT :adios")));
    const QStringList sent = socket.sentLines();
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[3], QStringLiteral("PONG :irc.example.net"));
    EXPECT_EQ(sent[4], QStringLiteral("QUIT :adios"));
}

TEST_F(PacingFixture, WaitingLinesNeverReachTheNextConnection)
{
    say(0, 10);
    socket.clearSent();
    // The reconnect drops the 7 lines still waiting, and the new registration's three lines go out
    // at once.
    connectNow();  // a new server: its registration comes first and alone
    // The new server counts from nothing: registration is not held back by
    // what the old connection sent.
    EXPECT_EQ(socket.sentLines().size(), 3) << socket.sentLines().join(u'|').toStdString();
    clock.advance(60000);
    for (const QString& l : socket.sentLines())
        EXPECT_FALSE(l.startsWith(QStringLiteral("PRIVMSG"))) << l.toStdString();
}

TEST_F(PacingFixture, AnEndlessBacklogIsCappedWithOneNotice)
{
    console.clear();
    // 3 go at once, kMaxWaiting fill the queue, and exactly the last 50 are refused (send returns
    // false), with one console notice and no box.
    const int total = 3 + int(irc::SendQueue::kMaxWaiting) + 50;
    int refused = 0;
    for (int i = 0; i < total; ++i)
        refused += connection.send(QStringLiteral("PRIVMSG #sala :x")) ? 0 : 1;
    EXPECT_EQ(refused, 50);
    EXPECT_EQ(console.size(), 1);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(PacingFixture, AWriteFailingLaterDropsTheRestQuietly)
{
    // 3 out and 3 waiting; the waiting lines' writes fail later, the queue empties, and no box is
    // shown for them.
    say(0, 6);
    socket.setWriteResult(false);
    clock.advance(60000);
    EXPECT_EQ(connection.sendQueue().waiting(), 0u);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(PacingFixture, AWaitingLineThatWouldOverflowTheSocketEndsTheConnection)
{
    say(0, 6);  // three go at once, three wait
    socket.clearSent();
    console.clear();
    // When the first waiting line's turn comes the socket already holds the bound, so the
    // connection ends just as it does for a direct send, and the queue is emptied.
    socket.setBytesToWrite(irc::IrcConnection::kMaxUnsentBytes);
    clock.advance(60000);
    EXPECT_TRUE(socket.written().isEmpty());
    EXPECT_EQ(connection.sendQueue().waiting(), 0u);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(console, QStringList{kUnreadOutput});
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_FALSE(state.IsConnected);
}

}  // namespace

// TLS: the socket checks the certificate; the connection asks the user and
// remembers a trusted fingerprint for that server only.
struct TlsFixture : ConnectionFixture {
    const QString print = QStringLiteral("AB:CD:EF");
    // Pins keyed "host:port", holding a fingerprint; the lookup gives an empty string when there
    // is no pin.
    QMap<QString, QString> pins;
    int trustCalls = 0;
    // What the save callback returns; false makes the save fail.
    bool trustSaves = true;

    TlsFixture()
    {
        state.UseTls = true;
        state.CurrentPort = 6697;
        connection.setCertificateTrust(
            [this](const QString& host, quint16 port) { return pins.value(host + u':' + QString::number(port)); },
            [this](const QString& host, quint16 port, const QString& fingerprint) {
                ++trustCalls;
                pins.insert(host + u':' + QString::number(port), fingerprint);
                return trustSaves;
            });
    }
};

TEST_F(TlsFixture, ConnectsEncryptedWithThePinOfThatServerOnly)
{
    // Pins for another host or another port are not used: no fingerprint is pinned. Once the exact
    // "host:port" is present it is pinned, and with UseTls off the socket is plain.
    pins.insert(QStringLiteral("otro.example.net:6697"), print);
    pins.insert(QStringLiteral("irc.example.net:7000"), print);
    ASSERT_TRUE(connection.ConnectarChat());
    EXPECT_TRUE(socket.encrypted());
    EXPECT_EQ(socket.pinnedFingerprint(), QString());

    pins.insert(QStringLiteral("irc.example.net:6697"), print);
    ASSERT_TRUE(connection.ConnectarChat());
    EXPECT_EQ(socket.pinnedFingerprint(), print);

    state.UseTls = false;
    ASSERT_TRUE(connection.ConnectarChat());
    EXPECT_FALSE(socket.encrypted());
}

TEST_F(TlsFixture, ARefusedCertificateIsExplainedAndTrustedOnlyWhenTheUserSaysYes)
{
    struct Case {
        const char* name;
        platform::BoxAnswer answer;
        bool trusted;
    };
    // Each answer gets a fresh refusal: one console line naming host:port, the reason and the
    // fingerprint, and one YesNo box. Yes stores the pin and reconnects once with it; No does
    // neither.
    for (const Case& c : {Case{"no", platform::BoxAnswer::No, false}, Case{"yes", platform::BoxAnswer::Yes, true}}) {
        SCOPED_TRACE(c.name);
        pins.clear();
        dialogs.boxes.clear();
        console.clear();
        errors = 0;
        dialogs.boxAnswers = {c.answer};
        ASSERT_TRUE(connection.ConnectarChat());
        // Read after the connect, so only a reconnect caused by the answer is counted.
        const int attempts = socket.connectCalls();
        socket.rejectCertificate(QStringLiteral("el certificado est\u00e1 firmado por s\u00ed mismo"), print);

        EXPECT_FALSE(state.IsConnected);
        EXPECT_EQ(errors, 1);
        ASSERT_EQ(console.size(), 1);
        EXPECT_TRUE(console[0].contains(QStringLiteral("irc.example.net:6697"))) << console[0].toStdString();
        EXPECT_TRUE(console[0].contains(QStringLiteral("firmado por s\u00ed mismo")));
        EXPECT_TRUE(console[0].contains(print));
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_EQ(dialogs.boxes[0].buttons, platform::BoxButtons::YesNo);
        EXPECT_TRUE(dialogs.boxes[0].text.contains(print));
        EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("irc.example.net:6697")));

        EXPECT_EQ(pins.contains(QStringLiteral("irc.example.net:6697")), c.trusted);
        EXPECT_EQ(socket.connectCalls(), attempts + (c.trusted ? 1 : 0));
        if (c.trusted) {
            EXPECT_TRUE(socket.encrypted());
            EXPECT_EQ(socket.pinnedFingerprint(), print);
        }
    }
}

TEST_F(TlsFixture, TrustThatCannotBeSavedIsSaidAndStillUsedForThisRun)
{
    // The save fails: the callback runs once, the console says so, and the retry still pins the
    // fingerprint.
    trustSaves = false;
    ASSERT_TRUE(connection.ConnectarChat());
    socket.rejectCertificate(QStringLiteral("caducado"), print);
    EXPECT_EQ(trustCalls, 1);
    EXPECT_TRUE(console.last().contains(QStringLiteral("No se pudo guardar"))) << console.last().toStdString();
    EXPECT_EQ(socket.pinnedFingerprint(), print);
}

// Boxes that stay open until the test answers them.
struct HeldDialogs final : platform::Dialogs {
    // Holds the answer callback; the box stays unanswered until the test calls it.
    std::function<void(platform::BoxAnswer)> pending;
    void messageBox(const platform::MessageBoxRequest&, std::function<void(platform::BoxAnswer)> onAnswer) override
    {
        pending = std::move(onAnswer);
    }
    void inputBox(const QString&, const QString&, const QString&, std::function<void(const QString&)>) override {}
    void openFile(const QString&, const QString&, std::function<void(const QString&)>) override {}
    void saveFile(const QString&, const QString&, const QString&, std::function<void(const QString&)>) override {}
    void beep() override {}
    void setClipboardText(const QString&) override {}
    QString clipboardText() const override { return {}; }
};

// The answer comes after the user connected to a plain server. The trust is stored under the
// refused connection's host and port, no new connect starts, and the socket still points at the
// new server.
TEST(TlsTrustAnswer, GivenAfterTheUserWentElsewhereItTrustsTheRightServerAndDoesNotReconnect)
{
    FakeSocket socket;
    FakeClock clock;
    HeldDialogs dialogs;
    irc::ConnectionState state;
    irc::IrcConnection connection{socket, clock, dialogs, state};
    QStringList trusted;
    connection.setCertificateTrust([](const QString&, quint16) { return QString(); },
                                   [&](const QString& host, quint16 port, const QString& print) {
                                       trusted.append(host + u':' + QString::number(port) + u'=' + print);
                                       return true;
                                   });
    state.CurrentServer = QStringLiteral("irc.example.net");
    state.CurrentPort = 6697;
    state.UseTls = true;
    ASSERT_TRUE(connection.ConnectarChat());
    socket.rejectCertificate(QStringLiteral("caducado"), QStringLiteral("AB:CD"));
    ASSERT_TRUE(dialogs.pending);

    // Meanwhile the user picked a plain server.
    state.CurrentServer = QStringLiteral("otro.example.net");
    state.CurrentPort = 6667;
    state.UseTls = false;
    ASSERT_TRUE(connection.ConnectarChat());
    const int attempts = socket.connectCalls();

    dialogs.pending(platform::BoxAnswer::Yes);
    EXPECT_EQ(trusted, QStringList{QStringLiteral("irc.example.net:6697=AB:CD")});
    EXPECT_EQ(socket.connectCalls(), attempts);
    EXPECT_EQ(socket.host(), QStringLiteral("otro.example.net"));
}
