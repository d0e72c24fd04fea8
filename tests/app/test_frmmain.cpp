/*
 * Drives the whole main window through a client world whose socket, clock, dialogs and keyring are
 * fakes. Most tests connect with connectTo, feed server text through socket.deliver or receive,
 * and check what went out with socket.sentLines. Timed work only happens when the fake clock is
 * advanced: the JOIN after the welcome, the settings written half a second after a nick change,
 * the QUIT delay before closing, and the queue of outgoing chat. Other checks read the status
 * console, the main view's statements and the boxes the fake dialogs collected. Each test starts
 * from a new world, so no state carries from one test to the next.
 */
#include "app/FrmMain.h"
#include "common/FilesFolder.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"
#include "support/RecordedBursts.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quibra;
using app::FrmMain;

namespace {

// Adds nothing to ClientWorld, so each test gets a fresh client.
struct FrmMainFixture : ::testing::Test, test::ClientWorld<> {};

TEST_F(FrmMainFixture, ALinkFillsTheBoxesAndConnects)
{
    // The link gives host, port, nick and room; the room is lower-cased with '#' added, and the
    // password box stays empty.
    connectTo(QStringLiteral("irc://127.0.0.1:6690/Sala?nick=prueba"));
    EXPECT_EQ(socket.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(socket.port(), 6690);
    EXPECT_EQ(frm.txtNick(), QStringLiteral("prueba"));
    EXPECT_EQ(frm.txtChannel(), QStringLiteral("#sala"));
    EXPECT_EQ(frm.TxtPass(), QString());
    EXPECT_TRUE(frm.isConnected());
    socket.deliver(":irc.test 001 prueba :Bienvenido\r\n");
    // JOIN goes out only after the welcome 001 and a second of fake time.
    clock.advance(1000);
    EXPECT_EQ(socket.sentLines().last(), QStringLiteral("JOIN #sala"));
}

TEST_F(FrmMainFixture, WithoutANickInTheLinkTheCurrentNickStays)
{
    session.connection.CurrentNick = QStringLiteral("guardado");
    connectTo(QStringLiteral("irc://h/sala"));
    // value(1) yields an empty string when fewer lines were sent, so a missing NICK fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(socket.sentLines().value(1), QStringLiteral("NICK guardado"));
}

TEST_F(FrmMainFixture, StatusConsoleShowsUnhandledLinesAndPongs)
{
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    // A welcome, a PING that must be answered with PONG, and numeric 999, which no handler takes
    // and the console shows with the server in angle brackets.
    socket.deliver(":irc.test 001 pepe :Bienvenido\r\nPING :abc\r\n:irc.test 999 pepe :raro\r\n");
    EXPECT_EQ(frm.status().lastLine(), QStringLiteral("<irc.test> 999 pepe :raro"));
    const auto& lines = frm.status().lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral(":Bienvenido")), lines.end());
    EXPECT_TRUE(socket.sentLines().contains(QStringLiteral("PONG :abc")));
}

TEST_F(FrmMainFixture, DisconnectNoticesReachTheMainViewAndConsole)
{
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    // A close by the peer and a socket error give different notices in the main view.
    socket.closeFromPeer();
    ASSERT_EQ(view.statements.size(), 1);
    EXPECT_TRUE(view.statements[0].contains(
        QStringLiteral("<center><font color=silver>\\{<b> pepe has sido desconectado.</b></font><font size=4 fase=arial "
                       "color=black></center>")));
    EXPECT_EQ(frm.status().lastLine(), QStringLiteral("<!> Desonectado al Servidor !"));

    view.statements.clear();
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    socket.failWith(QStringLiteral("reset"));
    ASSERT_EQ(view.statements.size(), 1);
    EXPECT_TRUE(view.statements[0].contains(QStringLiteral("<center><font color=silver><b>Desconectado</b>")));
    EXPECT_FALSE(frm.isConnected());
}

TEST_F(FrmMainFixture, ARepeatedRefusalOpensAFewBoxesAndTheRestGoesToTheConsole)
{
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    // holdBoxes keeps boxes open. Boxes open for refusals 0 to 2 (the last reads "Baneado 2"), and
    // refusals 3 to 49 go to the console, so its last line names 49.
    dialogs.holdBoxes = true;
    for (int i = 0; i < 50; ++i)
        socket.deliver(QByteArray(":irc.test 465 pepe :Baneado ") + QByteArray::number(i) + "\r\n");
    ASSERT_EQ(dialogs.boxes.size(), FrmMain::kMaxServerBoxes);
    EXPECT_EQ(dialogs.boxes.last().text, QStringLiteral("Baneado 2"));
    EXPECT_EQ(frm.status().lastLine(), QStringLiteral("<!> Mensaje de h: Baneado 49"));

    // A closed box makes room for the next one.
    dialogs.heldBoxes.front()(platform::BoxAnswer::Ok);
    dialogs.heldBoxes.pop_front();
    socket.deliver(":irc.test 482 pepe #sala :No eres operador\r\n");
    EXPECT_EQ(dialogs.boxes.size(), FrmMain::kMaxServerBoxes + 1);
    EXPECT_EQ(dialogs.boxes.last().title, QStringLiteral("Mensaje de Cliente"));
}

TEST_F(FrmMainFixture, TheRoomListTakesABoundedNumberOfRowsUntilItIsAskedAnew)
{
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    // With a limit of 100, 150 rows signal 100 times and the console tells "full" once; asking for
    // the list again lets rows through once more.
    frm.serverLists().setMaxRoomListRows(100);
    int rows = 0;
    QObject::connect(&frm.serverLists(), &app::ServerLists::roomListRow, [&] { ++rows; });
    QByteArray list;
    for (int i = 0; i < 150; ++i)
        list += ":irc.test 322 pepe #s" + QByteArray::number(i) + " 3 :tema\r\n";
    socket.deliver(list);
    EXPECT_EQ(rows, 100);
    int told = 0;
    for (const QString& l : frm.status().lines())
        told += l.startsWith(QStringLiteral("<!> Lista de salas llena")) ? 1 : 0;
    EXPECT_EQ(told, 1);

    frm.menu().showRoomsPanel();
    socket.deliver(":irc.test 322 pepe #otra 3 :tema\r\n");
    EXPECT_EQ(rows, 101);
}

TEST_F(FrmMainFixture, AFloodOfOwnNickChangesSavesTheSettingsOnceAfterwards)
{
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    const QString path = filesPath(QString::fromLatin1(config::kSettingsFileName));
    QFile::remove(path);
    // 201 own nick changes in one burst: the nick ends as "final", and nothing is saved until 500
    // ms have passed.
    QByteArray flood;
    for (int i = 0; i < 100; ++i)
        flood += ":pepe!u@h NICK :pepa\r\n:pepa!u@h NICK :pepe\r\n";
    flood += ":pepe!u@h NICK :final\r\n";
    socket.deliver(flood);
    EXPECT_EQ(session.connection.CurrentNick, QStringLiteral("final"));
    EXPECT_EQ(frm.txtNick(), QStringLiteral("final"));
    EXPECT_FALSE(QFile::exists(path));

    clock.advance(500);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The nick box as it stood before the last change, as every change stores it.
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.startsWith("Nick=pepe\r\n")) << saved.left(200).toStdString();
}

TEST_F(FrmMainFixture, ARecordedNgircdWelcomeAndJoinFillTheMainRoom)
{
    connectTo(QStringLiteral("irc://127.0.0.1/sala?nick=pepe"));
    receive(QString::fromUtf8(test::ngircdWelcome()));
    clock.advance(1000);
    // Asked for once after registering and once more at the end of the MOTD.
    EXPECT_EQ(socket.sentLines().count(QStringLiteral("JOIN #sala")), 2) << socket.sentLines().join(u'|').toStdString();
    EXPECT_TRUE(consoleHas(QStringLiteral("Bienvenido al servidor de pruebas")));

    receive(QString::fromUtf8(test::ngircdJoin()));
    EXPECT_EQ(session.connection.OwnUserHost, QStringLiteral("~pepe@127.0.0.1"));
    EXPECT_EQ(mainNicks(), (QStringList{"pepe", "ana"}));
    EXPECT_EQ(frm.mainRoom().list().at(0).color, conversations::kRedColor);
    EXPECT_EQ(frm.mainRoom().list().at(1).icon, conversations::kIconPrefixed);  // ana holds the room
    EXPECT_FALSE(session.connection.IsOperator);
    EXPECT_EQ(frm.mainRoom().caption(), QStringLiteral("[Quibra Ravude v .1][ sala ][ 2 ]"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

// The world is destroyed inside this block; the pending save still happens, within about a clock
// tick or at destruction.
TEST(FrmMainEnd, ANickChangeJustBeforeTheEndIsStillSaved)
{
    const QString path = filesPath(QString::fromLatin1(config::kSettingsFileName));
    {
        test::ClientWorld<> client;
        client.connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        QFile::remove(path);
        client.socket.deliver(":pepe!u@h NICK :pepa\r\n");
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(FrmMainFixture, ListRepliesSwitchTheSidePanel)
{
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    EXPECT_EQ(frm.rightPanel(), FrmMain::RightPanel::Users);
    socket.deliver(":irc.test 321 pepe Channel :Users  Name\r\n");
    EXPECT_EQ(frm.rightPanel(), FrmMain::RightPanel::Rooms);
}

TEST_F(FrmMainFixture, StatusConsoleKeepsTheNewestLines)
{
    app::StatusConsole console;
    console.setMaxLines(3);
    for (int i = 0; i < 5; ++i)
        console.append(QString::number(i));
    // With room for 3 lines, appending 0 to 4 keeps 2, 3 and 4, each ended by CRLF.
    EXPECT_EQ(console.text(), QStringLiteral("2\r\n3\r\n4\r\n"));
    EXPECT_EQ(console.lastLine(), QStringLiteral("4"));
}

TEST_F(FrmMainFixture, StatusConsoleCutsLongLines)
{
    const QString cut = QStringLiteral(" [...] (linea recortada)");
    struct Case {
        const char* name;
        qsizetype length;
        QString kept;
    };
    // Up to 2048 characters a line is kept whole; longer lines keep 2048 characters plus the cut
    // marker.
    const Case cases[] = {
        {"short", 10, QString(10, u'a')},
        {"at the limit", 2048, QString(2048, u'a')},
        {"one over", 2049, QString(2048, u'a') + cut},
        {"64 KiB", 64 * 1024, QString(2048, u'a') + cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::StatusConsole console;
        QStringList shown;
        QObject::connect(&console, &app::StatusConsole::appended, [&](const QString& line) { shown.append(line); });
        console.append(QString(c.length, u'a'));
        EXPECT_EQ(console.lastLine(), c.kept);
        EXPECT_EQ(shown, QStringList{c.kept});
    }

    // A long unhandled line from the server reaches the console cut.
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    socket.deliver(":irc.test 999 pepe :" + QByteArray(60000, 'x') + "\r\n");
    // The prefix "<irc.test> 999 pepe :" is 21 characters, so 2048 - 21 x's fit before the marker.
    EXPECT_EQ(frm.status().lastLine(), QStringLiteral("<irc.test> 999 pepe :") + QString(2048 - 21, u'x') + cut);
}

TEST_F(FrmMainFixture, SendingFromTheMessageBox)
{
    // IRC control codes: Ctrl-O resets formatting, Ctrl-B toggles bold, Ctrl-C starts a colour.
    const QString R = QString(QChar(15));
    const QString B = QString(QChar(2));
    const QString C = QString(QChar(3));
    // Disconnected: nothing happens and the box keeps its text.
    EXPECT_FALSE(frm.outgoing().cmdChat_Click(QStringLiteral("hola")));
    EXPECT_TRUE(dialogs.boxes.isEmpty());

    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    socket.clearSent();
    frm.composer().setOrnamentTexts(QStringLiteral("*"), QStringLiteral("*"));
    frm.outgoing().toggleBold();
    frm.composer().chooseFore(5);
    EXPECT_TRUE(frm.outgoing().cmdChat_Click(QStringLiteral("hola")));
    EXPECT_EQ(socket.sentLines(), QStringList{"PRIVMSG #sala :*" + R + B + C + "04hola" + R + R + "*" + R});
    // The local copy went to the main view, and the settings remember the choices.
    EXPECT_TRUE(view.statements.last().contains(QStringLiteral("color=Navy><b> pepe </font>")));
    EXPECT_EQ(frm.settings().Bold, B);
    EXPECT_EQ(frm.settings().ColorCentral, 5);
    EXPECT_EQ(frm.settings().AdornoIzquierdo, QStringLiteral("*"));

    // Several lines pasted at once: one message per line, never a raw line break.
    socket.clearSent();
    frm.outgoing().toggleBold();
    frm.composer().setOrnamentTexts(QString(), QString());
    frm.composer().chooseFore(17);
    // CRLF, LF and an empty line split the text into three messages, the empty line is dropped,
    // and "QUIT :adios" goes out inside a PRIVMSG.
    frm.outgoing().cmdChat_Click(QStringLiteral("uno\r\nQUIT :adios\n\ndos"));
    EXPECT_EQ(socket.sentLines(), (QStringList{"PRIVMSG #sala :" + R + "uno" + R + R + R,
                                               "PRIVMSG #sala :" + R + "QUIT :adios" + R + R + R,
                                               "PRIVMSG #sala :" + R + "dos" + R + R + R}));
}

TEST_F(FrmMainFixture, RandomModesAndWritingStyle)
{
    const QString R = QString(QChar(15));
    const QString C = QString(QChar(3));
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    socket.clearSent();
    frm.composer().setRandomMode(compose::MainComposer::RandomMode::Words);
    session.options.WritingStyle = 1;
    frm.outgoing().cmdChat_Click(QStringLiteral("a b"));
    // The colour codes are made before the writing style lower-cases everything.
    EXPECT_EQ(socket.sentLines(), QStringList{"PRIVMSG #sala :" + R + "A" + C + "02 B" + C + "03" + R + R + R});
}

TEST_F(FrmMainFixture, PrivateMessagesAndRawCommands)
{
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    socket.clearSent();
    // A message of only blanks sends nothing, "/msg s hola" becomes PRIVMSG, an empty raw command
    // sends nothing, and other raw text goes out as typed.
    frm.SendMsg(QStringLiteral("  hola  "), QStringLiteral(" ana "));
    frm.SendMsg(QStringLiteral("   "), QStringLiteral("ana"));
    frm.outgoing().cmdServer_Click(QStringLiteral("/msg s hola"));
    frm.outgoing().cmdServer_Click(QString());
    frm.outgoing().cmdServer_Click(QStringLiteral("join #otra"));
    EXPECT_EQ(socket.sentLines(), (QStringList{QStringLiteral("PRIVMSG ana : hola"), QStringLiteral("PRIVMSG s :hola"),
                                               QStringLiteral("join #otra")}));
}

TEST_F(FrmMainFixture, CloseConfirmation)
{
    int quits = 0;
    auto quit = [&] { ++quits; };
    // Not connected: one question, Yes ends at once.
    dialogs.boxAnswers = {platform::BoxAnswer::No, platform::BoxAnswer::Yes};
    frm.menu().requestClose(quit);
    EXPECT_EQ(quits, 0);
    frm.menu().requestClose(quit);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(dialogs.boxes.last().text, QStringLiteral("\u00bfDesea terminar la aplicacion?"));

    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    socket.clearSent();
    dialogs.boxAnswers = {platform::BoxAnswer::No};
    frm.menu().requestClose(quit);
    EXPECT_TRUE(socket.sentLines().isEmpty());
    EXPECT_TRUE(frm.isConnected());
    EXPECT_EQ(dialogs.boxes.last().text, QStringLiteral("\u00bf pepe deseas desconectar y salir?"));
    EXPECT_EQ(dialogs.boxes.last().title, QStringLiteral("Confirma Por Favor"));

    dialogs.boxAnswers = {platform::BoxAnswer::Yes};
    frm.menu().requestClose(quit);
    EXPECT_EQ(socket.sentLines(), QStringList{QStringLiteral("QUIT :Quibra Ravude [http://quibra.example.org Bye :D ]")});
    EXPECT_EQ(quits, 1);  // not before the QUIT line had its half second
    // The quit callback runs half a second after QUIT was sent.
    clock.advance(500);
    EXPECT_EQ(quits, 2);
}

TEST_F(FrmMainFixture, CanalesAsksForTheListEachTime)
{
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    socket.clearSent();
    frm.menu().showRoomsPanel();
    frm.menu().showRoomsPanel();
    EXPECT_EQ(socket.sentLines(), (QStringList{QStringLiteral("LIST"), QStringLiteral("LIST")}));
    EXPECT_EQ(frm.rightPanel(), FrmMain::RightPanel::Rooms);
}

TEST_F(FrmMainFixture, MenuCommandsForRoomsAndServer)
{
    // Disconnected: the room commands do nothing, "Sala Zuv Ridu" says why.
    frm.menu().reconnectChannel();
    frm.menu().disconnectServer();
    frm.menu().zuvRiduRoom();
    EXPECT_EQ(dialogs.boxTexts(), QStringList{QStringLiteral("Debes estar Conectado")});

    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    socket.clearSent();
    // The name typed is trimmed and lower-cased with '#' added, and the old room is left before
    // the new one is joined; the second, null answer cancels.
    dialogs.inputAnswers = {QStringLiteral("  MuSiCa "), QString()};
    frm.menu().goToRoom();
    frm.menu().goToRoom();  // cancelled: nothing
    EXPECT_EQ(socket.sentLines(), (QStringList{QStringLiteral("PART #sala"), QStringLiteral("JOIN #musica")}));
    EXPECT_EQ(session.connection.CurrentChannel, QStringLiteral("#musica"));
    EXPECT_EQ(dialogs.inputPrompts.value(0), QStringLiteral("Introduce el nombre del canal."));

    socket.clearSent();
    frm.menu().disconnectChannel();
    frm.menu().disconnectServer();
    EXPECT_EQ(socket.sentLines(), (QStringList{QStringLiteral("PART #musica"),
                                               QStringLiteral("QUIT :Quibra Ravude [http://quibra.example.org Bye :D ]")}));
    frm.menu().about();
    EXPECT_EQ(dialogs.boxes.last().title, QStringLiteral("Sobre Mi"));
    EXPECT_TRUE(dialogs.boxes.last().text.startsWith(QStringLiteral("Nombre de Aplicacion : Quibra Ravude\r\n")));
}

}  // namespace

namespace {

TEST_F(FrmMainFixture, ThePingAnswerOvertakesAChatBacklog)
{
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    // After the first second, 40 chat lines are queued. The PONG has to go out ahead of all of
    // them.
    clock.advance(1000);
    for (int i = 0; i < 40; ++i)
        frm.send(QStringLiteral("PRIVMSG #sala :linea ") + QString::number(i));
    socket.clearSent();
    socket.deliver("PING :irc.test\r\n");
    EXPECT_EQ(socket.sentLines(), QStringList{QStringLiteral("PONG :irc.test")});
    // The backlog still goes out, whole and in order.
    clock.advance(60000);
    const QStringList rest = socket.sentLines().mid(1);
    ASSERT_FALSE(rest.isEmpty());
    EXPECT_TRUE(rest.last().endsWith(QStringLiteral("linea 39")));
    // The number at the end of each line must rise, which proves the backlog kept its order.
    for (int i = 1; i < rest.size(); ++i)
        EXPECT_LT(rest[i - 1].section(' ', -1).toInt(), rest[i].section(' ', -1).toInt());
}

TEST_F(FrmMainFixture, ThePasswordShowsNowhere)
{
    const QString secret = QStringLiteral("cl4veSecreta");
    session.connection.CurrentPassword = secret;
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    socket.deliver(":irc.test 001 pepe :Bienvenido\r\n:irc.test 464 pepe :Password incorrect\r\n"
                   ":irc.test 433 * pepe :Nickname is already in use\r\nERROR :Closing link\r\n");
    socket.closeFromPeer();
    // It does go to the server, in the lines the server expects.
    EXPECT_TRUE(socket.sentLines().contains(QStringLiteral("PASS ") + secret));
    for (const QString& line : frm.status().lines())
        EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    for (const QString& s : view.statements)
        EXPECT_FALSE(s.contains(secret)) << s.toStdString();
    for (const auto& box : dialogs.boxes)
        EXPECT_FALSE(box.text.contains(secret));
}

}  // namespace

namespace {

TEST_F(FrmMainFixture, ALinkSessionNeverWipesTheSavedPassword)
{
    // The keyring holds a saved password. A connection from a link leaves the password box empty,
    // and the save after the nick change must not overwrite the stored value with that empty box.
    keyring.secrets.insert(QStringLiteral("Password"), QStringLiteral("guardada"));
    frm.Form_Load();
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    EXPECT_TRUE(frm.TxtPass().isEmpty());
    // Services rename us; the server confirms the own nick change.
    socket.deliver(":irc.test 001 pepe :Bienvenido\r\n:pepe!u@h NICK :Invitado-77\r\n");
    clock.advance(1000);  // the settings are written half a second later
    EXPECT_EQ(keyring.secrets.value(QStringLiteral("Password")), QStringLiteral("guardada"));
    EXPECT_EQ(frm.settings().Password, QStringLiteral("guardada"));
}

}  // namespace
