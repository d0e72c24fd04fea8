// Staying connected: a lost connection is tried again on a back-off, the
// rooms are joined again, and every connection command of the user ends the
// waiting.
#include "app/FrmMain.h"
#include "common/FilesFolder.h"
#include "config/ServerList.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace quibra;
using app::Reconnector;

namespace {

// Joins the main room #sala and a room window #otra, with helpers to move time and to count status
// lines.
struct ReconnectWorld : ::testing::Test, test::ClientWorld<> {
    // In the main room and one room window, with someone there.
    void connectAndJoin()
    {
        connectTo(QStringLiteral("irc://irc.red:6690/sala?nick=pepe"));
        // The 001 welcome makes the connection count as established, and the names reply puts pepe
        // and ana in #otra.
        receive(QStringLiteral(":irc.red 001 pepe :Bienvenido\r\n"
                               ":pepe!u@h JOIN :#sala\r\n"
                               ":pepe!u@h JOIN :#otra\r\n"
                               ":irc.red 353 pepe = #otra :pepe ana\r\n"));
        clock.advance(1000);
        ASSERT_EQ(frm.openRoomWindows(), QStringList{QStringLiteral("otra")});
    }
    // Moves time on by `ms` and says whether a connection was started meanwhile.
    bool connectsWithin(qint64 ms)
    {
        // connectCalls counts connection starts on the fake socket. Any rise while time passes
        // means an attempt was started.
        const int before = socket.connectCalls();
        clock.advance(ms);
        return socket.connectCalls() > before;
    }
    int linesWith(const QString& needle) const
    {
        int n = 0;
        // Counts matching status lines, so a notice repeated for the same attempt shows up as more
        // than one.
        for (const QString& line : frm.status().lines())
            n += line.contains(needle) ? 1 : 0;
        return n;
    }
};

TEST_F(ReconnectWorld, ALostConnectionIsTriedAgainOnTheBackOffAndEachFailureIsTold)
{
    connectAndJoin();
    // A server close after the welcome is a loss and starts the waiting.
    socket.closeFromPeer();
    EXPECT_EQ(frm.reconnector().state(), Reconnector::State::Waiting);
    EXPECT_EQ(linesWith(QStringLiteral("Reintentando la conexion con irc.red:6690 en 2 segundos (intento 1)")), 1);

    struct Step {
        int attempt;
        int delaySeconds;
        QString error;
    };
    // The delay doubles from 2 s with each failure and stops at 60 s: 2, 4, 8, 16, 32, then 60,
    // 60, 60.
    const Step steps[] = {
        {1, 2, QStringLiteral("Conexion rechazada")},       {2, 4, QStringLiteral("Tiempo de espera agotado")},
        {3, 8, QStringLiteral("Servidor no encontrado")},   {4, 16, QStringLiteral("Conexion rechazada")},
        {5, 32, QStringLiteral("Error de red")},            {6, 60, QStringLiteral("Conexion rechazada")},
        {7, 60, QStringLiteral("Conexion rechazada")},      {8, 60, QStringLiteral("Conexion rechazada")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.attempt);
        EXPECT_EQ(frm.reconnector().attempt(), step.attempt);
        // One millisecond short of the delay nothing starts, and the next millisecond starts an
        // attempt.
        EXPECT_FALSE(connectsWithin(step.delaySeconds * 1000 - 1));
        EXPECT_TRUE(connectsWithin(1));
        EXPECT_EQ(socket.host(), QStringLiteral("irc.red"));
        EXPECT_EQ(socket.port(), 6690);
        EXPECT_EQ(frm.reconnector().state(), Reconnector::State::Attempting);
        view.statements.clear();
        // The error text appears unchanged in both the console line and the view.
        socket.failWith(step.error);
        const QString told = QStringLiteral("No se pudo conectar a irc.red:6690: ") + step.error;
        EXPECT_TRUE(consoleHas(QStringLiteral("<!> ") + told));
        EXPECT_TRUE(viewHas(told));
        // A failed attempt is not a new disconnection: no "Desconectado" each time.
        EXPECT_FALSE(view.statements.join(QString()).contains(QStringLiteral("Desconectado")));
        // Once attempt n fails, the status announces attempt n+1; for example, "(intento 2)..."
        // follows the first failure.
        EXPECT_EQ(linesWith(QStringLiteral("(intento %1)...").arg(step.attempt + 1)), 1);
    }
    // A server that took the connection and closed it before the welcome is a failure too.
    EXPECT_TRUE(connectsWithin(60000));
    socket.acceptConnection();
    socket.closeFromPeer();
    EXPECT_TRUE(consoleHas(QStringLiteral("<!> No se pudo conectar a irc.red:6690: El servidor cerro la conexion")));
    // Eight failed steps plus this ninth failure leave the tenth attempt next.
    EXPECT_EQ(frm.reconnector().attempt(), 10);
    // No box for any of it.
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxTexts().join(u'\n').toStdString();
}

TEST_F(ReconnectWorld, BackInTheRoomsOnceWelcomedAndTheBackOffStartsAfresh)
{
    connectAndJoin();
    // A network error followed by its close.
    socket.failWith(QStringLiteral("Error de red"));
    // The network's error and the close that follows it are one loss.
    socket.closeFromPeer();
    EXPECT_EQ(linesWith(QStringLiteral("Reintentando")), 1);
    EXPECT_TRUE(frm.reconnector().stateText().contains(QStringLiteral("(intento 1)")));
    ASSERT_TRUE(connectsWithin(2000));
    // While an attempt runs, no timer starts another, even over ten minutes.
    EXPECT_FALSE(connectsWithin(600000)) << "one attempt at a time, and none while it runs";
    EXPECT_EQ(frm.reconnector().stateText(), QStringLiteral("Reconectando (intento 1)..."));

    socket.clearSent();
    socket.acceptConnection();
    receive(QStringLiteral(":irc.red 001 pepe :Bienvenido de nuevo"));
    // The welcome ends the reconnecting: state Idle and no state text.
    EXPECT_EQ(frm.reconnector().state(), Reconnector::State::Idle);
    EXPECT_TRUE(frm.reconnector().stateText().isEmpty());
    clock.advance(1000);
    QStringList sent = socket.sentLines();
    // #otra is joined again, and the main room's JOIN is sent exactly once.
    EXPECT_TRUE(sent.contains(QStringLiteral("JOIN #otra")));
    EXPECT_EQ(sent.count(QStringLiteral("JOIN #sala")), 1);
    EXPECT_TRUE(consoleHas(QStringLiteral("<!> Reconectado a irc.red:6690.")));
    EXPECT_TRUE(consoleHas(QStringLiteral("<!> Volviendo a entrar en #sala, #otra.")));
    EXPECT_TRUE(viewHas(QStringLiteral("Reconectado a irc.red:6690.")));

    // The window is the same one, its list filled anew from the names reply.
    conversations::FrmRoom* otra = frm.roomWindows().find(QStringLiteral("otra"));
    ASSERT_NE(otra, nullptr);
    // The room's list is emptied on reconnect rather than kept with stale nicks.
    EXPECT_EQ(otra->users().count(), 0) << "who was there before the loss is not known";
    receive(QStringLiteral(":pepe!u@h JOIN :#sala\r\n:pepe!u@h JOIN :#otra\r\n"
                           ":irc.red 353 pepe = #otra :pepe luis\r\n"));
    // The JOIN echo for #otra reuses the existing window and opens no second one.
    EXPECT_EQ(frm.openRoomWindows(), QStringList{QStringLiteral("otra")});
    QStringList nicks = otra->users().nicks();
    nicks.sort();
    EXPECT_EQ(nicks, (QStringList{QStringLiteral("luis"), QStringLiteral("pepe")}));

    // A later loss starts from two seconds again.
    socket.closeFromPeer();
    // The back-off starts afresh at 2 s, not at the 60 s reached earlier.
    EXPECT_FALSE(connectsWithin(1999));
    EXPECT_TRUE(connectsWithin(1));
}

TEST_F(ReconnectWorld, EveryConnectionCommandOfTheUserEndsTheWaiting)
{
    // One area, for the connection dialog.
    QFile list(filesPath(QString::fromLatin1(config::kServerListFileName)));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write("[Area]\r\nLOGINSERVER=dialogo.net\r\nLOGINPORT=7000\r\nPERFILURL=NO DISPONIBLE\r\n"
               "ROOMS=charla:Para charlar\r\n");
    list.close();
    // Host the Zuv Ridu room command connects to.
    session.ZuvRiduServer = QStringLiteral("zuv.net");

    struct Case {
        const char* command;
        std::function<void()> run;
        // An empty host means the command does not connect.
        QString host;  // where it connects; empty: it does not
    };
    int quits = 0;
    const Case cases[] = {
        {"Conexion dialog",
         [&] {
             config::FrmConexion* dialog = frm.openConexion();
             ASSERT_NE(dialog, nullptr);
             dialog->List1_Click(0);
             dialog->List2_Click(0);
         },
         QStringLiteral("dialogo.net")},
        {"Reconectar Servidor", [&] { frm.ConnectarChat(); }, QStringLiteral("irc.red")},
        {"Sala Zuv Ridu", [&] { frm.menu().zuvRiduRoom(); }, QStringLiteral("zuv.net")},
        {"favourite", [&] { frm.Nuevo_Canal(QStringLiteral("#fav"), QStringLiteral("fav.net"), 6667); },
         QStringLiteral("fav.net")},
        {"link",
         [&] { frm.connectToLink(app::IrcLink{QStringLiteral("enlace.net"), 6667, QStringLiteral("#x"), {}}); },
         QStringLiteral("enlace.net")},
        {"Desconectar Servidor", [&] { frm.menu().disconnectServer(); }, QString()},
        {"closing", [&] { frm.menu().requestClose([&] { ++quits; }); }, QString()},
    };
    // Each command is tried twice: once while waiting for the timer and once while a reconnect
    // attempt is connecting.
    for (const bool attemptRunning : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.command) + (attemptRunning ? ", attempt running" : ", waiting"));
            // Each case starts again from a live connection that is then lost.
            connectAndJoin();
            socket.closeFromPeer();
            ASSERT_EQ(frm.reconnector().state(), Reconnector::State::Waiting);
            if (attemptRunning) {
                ASSERT_TRUE(connectsWithin(2000));
            }
            const int calls = socket.connectCalls();
            c.run();
            EXPECT_EQ(frm.reconnector().state(), Reconnector::State::Idle);
            // The dialog case is excused from the cancel line, for the reason in the streamed
            // note.
            EXPECT_TRUE(consoleHas(QStringLiteral("<!> Reconexion cancelada.")) || c.host == QStringLiteral("dialogo.net"))
                << "the dialog empties the console as it connects";
            if (c.host.isEmpty()) {
                // A command that does not connect starts no connection of its own.
                EXPECT_EQ(socket.connectCalls(), calls);
                // The attempt that was under way is dropped, not left to come up.
                EXPECT_EQ(socket.state(), test::FakeSocket::State::Closed);
            } else {
                EXPECT_EQ(socket.connectCalls(), calls + 1);
                EXPECT_EQ(socket.host(), c.host);
                // The user's own attempt failing is told, and not retried.
                socket.failWith(QStringLiteral("Conexion rechazada"));
                EXPECT_TRUE(consoleHas(QStringLiteral(": Conexion rechazada")));
            }
            // In every case no automatic attempt follows within ten minutes.
            EXPECT_FALSE(connectsWithin(600000));
        }
    }
    // The closing case runs once per pass of the outer loop, so the quit callback is called twice.
    EXPECT_EQ(quits, 2);
}

TEST_F(ReconnectWorld, LeavingOnPurposeIsNeverUndone)
{
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Desconectar Servidor", [&] { frm.menu().disconnectServer(); }},
        {"typed /quit", [&] { frm.outgoing().cmdServer_Click(QStringLiteral("/quit me voy")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        connectAndJoin();
        socket.clearSent();
        c.leave();
        // Compared case-insensitively, so any spelling of the quit command counts.
        ASSERT_TRUE(sent().value(0).startsWith(QStringLiteral("QUIT"), Qt::CaseInsensitive)) << sent().join(u'\n').toStdString();
        socket.closeFromPeer();
        // A close after a quit the user caused leaves the reconnector idle.
        EXPECT_EQ(frm.reconnector().state(), Reconnector::State::Idle);
        EXPECT_FALSE(connectsWithin(600000));
    }
}

TEST_F(ReconnectWorld, AUsersOwnAttemptThatNeverGetsInIsToldNotRetried)
{
    // A connection the user started, which fails before any welcome.
    frm.connectToLink(app::IrcLink{QStringLiteral("irc.red"), 6690, QStringLiteral("#sala"), QStringLiteral("pepe")});
    socket.failWith(QStringLiteral("Conexion rechazada"));
    EXPECT_TRUE(consoleHas(QStringLiteral("<!> No se pudo conectar a irc.red:6690: Conexion rechazada")));
    EXPECT_TRUE(viewHas(QStringLiteral("No se pudo conectar a irc.red:6690: Conexion rechazada")));
    EXPECT_FALSE(connectsWithin(600000));

    // Taken in and closed before the welcome (a server that refuses us): not retried either.
    connectTo(QStringLiteral("irc://irc.red:6690/sala?nick=pepe"));
    // An ERROR before any welcome, then the close: still not retried.
    receive(QStringLiteral("ERROR :Closing link (K-lined)"));
    socket.closeFromPeer();
    EXPECT_FALSE(connectsWithin(600000));
}

TEST_F(ReconnectWorld, ARefusedCertificateStopsTheAttempts)
{
    // The one queued box answer refuses the certificate when the user is asked.
    dialogs.boxAnswers.push_back(platform::BoxAnswer::No);
    connectTo(QStringLiteral("ircs://irc.red:6697/sala?nick=pepe"));
    receive(QStringLiteral(":irc.red 001 pepe :Bienvenido"));
    socket.closeFromPeer();
    // The reconnect attempt keeps the encryption of the ircs address.
    ASSERT_TRUE(connectsWithin(2000));
    EXPECT_TRUE(socket.encrypted());
    // The certificate is rejected with a reason and a fingerprint. The No answer then stops
    // further attempts.
    socket.rejectCertificate(QStringLiteral("el certificado ha caducado"), QStringLiteral("AB:CD"));
    EXPECT_TRUE(consoleHas(QStringLiteral("<!> Reconexion detenida")));
    EXPECT_EQ(dialogs.boxes.size(), 1) << "the user is asked once about the certificate";
    EXPECT_FALSE(connectsWithin(600000));
}

}  // namespace
