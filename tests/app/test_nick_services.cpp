// The main window's nick-change bar, the nick service's "Registrado" mark in
// the user list, and the founder identification through the command line.
#include "app/FrmMain.h"
#include "common/FilesFolder.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// A control character of code 3, placed around the nick in the service reply built below.
const QString K = QString(QChar(3));

struct NickServicesFixture : ::testing::Test, test::ClientWorld<> {
    // Leaves a connected session that has had the welcome, our JOIN and a names reply, with
    // nothing left counted as sent.
    void connectAsPepe()
    {
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        receive(QStringLiteral(":irc.test 001 pepe :Bienvenido\r\n"
                               ":pepe!u@h JOIN :#sala\r\n"
                               ":irc.test 353 pepe = #sala :pepe ana luis\r\n"));
        sent();  // the join that follows the welcome
        socket.clearSent();
    }
    QStringList nickLines()
    {
        QStringList lines;
        // Reads through sent(), the same path the tests use, and keeps only lines starting with
        // 'NICK'.
        for (const QString& l : sent())
            if (l.startsWith(QStringLiteral("NICK")))
                lines.append(l);
        return lines;
    }
};

// Every connect refills the bar's boxes: the nick from the link and the password from
// CurrentPassword. Anything typed since is discarded.
TEST_F(NickServicesFixture, EveryConnectionFillsTheBarWithTheCurrentNickAndPassword)
{
    session.connection.CurrentPassword = QStringLiteral("clave");
    connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
    EXPECT_EQ(frm.txtNick(), QStringLiteral("pepe"));
    EXPECT_EQ(frm.TxtPass(), QStringLiteral("clave"));
    frm.nickBar().nickTyped(QStringLiteral("otro"));
    connectTo(QStringLiteral("irc://h/sala?nick=luna"));
    EXPECT_EQ(frm.txtNick(), QStringLiteral("luna"));
    EXPECT_EQ(frm.TxtPass(), QStringLiteral("clave"));
}

// Without a connection, cambiar sends nothing, writes nothing to the console, keeps the bar open
// and leaves the current nick unchanged.
TEST_F(NickServicesFixture, CambiarWhileDisconnectedDoesNothing)
{
    frm.nickBar().show();
    frm.nickBar().nickTyped(QStringLiteral("pepa"));
    const qsizetype consoleLines = frm.status().lines().size();
    frm.nickBar().cambiar();
    EXPECT_TRUE(socket.sentLines().isEmpty());
    EXPECT_EQ(frm.status().lines().size(), consoleLines);
    EXPECT_TRUE(frm.nickBar().isShown());
    EXPECT_NE(session.connection.CurrentNick, QStringLiteral("pepa"));
}

// The NICK line carries the new nick and the password joined by colons. The old nick becomes the
// alternate and the current nick switches at once. The saved nick and password change only when a
// NICK line from our old nick confirms the change.
TEST_F(NickServicesFixture, ANickChangeIsSavedOnlyOnceTheServerConfirmsIt)
{
    connectAsPepe();
    frm.settings().Nick = QStringLiteral("pepe");
    frm.settings().Password = QStringLiteral("vieja");
    frm.nickBar().show();
    frm.nickBar().passTyped(QStringLiteral("x"));
    frm.nickBar().nickTyped(QStringLiteral("pepa"));
    EXPECT_EQ(frm.TxtPass(), QString());  // a new nick empties the password
    frm.nickBar().passTyped(QStringLiteral("clave"));
    frm.nickBar().cambiar();

    EXPECT_EQ(nickLines(), QStringList{"NICK :pepa:clave"});
    EXPECT_TRUE(consoleHas(QStringLiteral("<!> Changing nickname to pepa")));
    EXPECT_EQ(session.connection.AlternateNick, QStringLiteral("pepe"));
    EXPECT_EQ(session.connection.CurrentNick, QStringLiteral("pepa"));
    EXPECT_EQ(frm.membership().NewNick, QStringLiteral("pepa"));
    EXPECT_FALSE(frm.nickBar().isShown());
    // Not before the server says so.
    clock.advance(1000);
    EXPECT_EQ(frm.settings().Nick, QStringLiteral("pepe"));
    EXPECT_EQ(frm.settings().Password, QStringLiteral("vieja"));

    // Someone else becoming "pepa" first is not our confirmation.
    receive(QStringLiteral(":luis!u@h NICK :pepa"));
    clock.advance(1000);
    EXPECT_EQ(frm.settings().Nick, QStringLiteral("pepe"));

    receive(QStringLiteral(":pepe!u@h NICK :pepa"));
    clock.advance(1000);
    EXPECT_EQ(frm.settings().Nick, QStringLiteral("pepa"));
    EXPECT_EQ(frm.settings().Password, QStringLiteral("clave"));
    EXPECT_EQ(frm.txtNick(), QStringLiteral("pepa"));
    const conversations::UserList& list = frm.mainRoom().list();
    // Our entry moved to the end under the new nick.
    const int row = list.count() - 1;
    ASSERT_GE(row, 0);
    EXPECT_EQ(list.at(row).nick, QStringLiteral("pepa"));
    // Our own entry keeps its own-nick icon and color under the new name.
    EXPECT_EQ(list.at(row).icon, conversations::kIconOwn);
    EXPECT_EQ(list.at(row).color, conversations::kOwnNickColor);
}

// A 433 for the requested nick restores the old nick in the connection and in the bar. The test's
// last steps show that a rename not made through the bar is followed by the connection but is not
// saved to the settings.
TEST_F(NickServicesFixture, ARefusedChangeFallsBackToTheOldNick)
{
    connectAsPepe();
    frm.settings().Nick = QStringLiteral("pepe");
    frm.nickBar().show();
    frm.nickBar().nickTyped(QStringLiteral("ana"));
    frm.nickBar().cambiar();
    receive(QStringLiteral(":irc.test 433 pepe ana :Nickname is already in use"));
    EXPECT_EQ(session.connection.CurrentNick, QStringLiteral("pepe"));
    EXPECT_EQ(frm.txtNick(), QStringLiteral("pepe"));
    // Nothing else is tried on the user's behalf.
    EXPECT_EQ(nickLines(), QStringList{"NICK :ana"});
    // Our own lines are still recognised as ours.
    receive(QStringLiteral(":pepe!u@h NICK :pepito"));
    clock.advance(1000);
    EXPECT_EQ(session.connection.CurrentNick, QStringLiteral("pepito"));
    EXPECT_EQ(frm.settings().Nick, QStringLiteral("pepe"));
}

// Cancel hides the bar, puts back the current nick and password, and sends no NICK line.
TEST_F(NickServicesFixture, CancelarHidesTheBarAndPutsTheBoxesBack)
{
    session.connection.CurrentPassword = QStringLiteral("clave");
    connectAsPepe();
    frm.nickBar().show();
    frm.nickBar().nickTyped(QStringLiteral("otro"));
    frm.nickBar().cancel();
    EXPECT_FALSE(frm.nickBar().isShown());
    EXPECT_EQ(frm.txtNick(), QStringLiteral("pepe"));
    EXPECT_EQ(frm.TxtPass(), QStringLiteral("clave"));
    EXPECT_TRUE(nickLines().isEmpty());
}

// A RealName reply marks every entry with that nick as Registrado only when it comes from the
// service nick, in any letter case. The nick in the reply must match with exact case and be closed
// by its control character.
TEST_F(NickServicesFixture, OnlyTheNickServiceMarksANickRegistrado)
{
    struct Case {
        const char* name;
        QString line;
        QStringList states;  // pepe, ana, luis, ana
    };
    const QString reply = "RealName de " + K + "04ana" + K + " esta registrado";
    const Case cases[] = {
        {"the service marks every entry of that nick", ":nick!s@services PRIVMSG pepe :" + reply,
         {"", "Registrado", "", "Registrado"}},
        {"the service in other letter case", ":NiCK!s@services PRIVMSG pepe :" + reply,
         {"", "Registrado", "", "Registrado"}},
        {"anyone else writing the same changes nothing", ":luis!u@h PRIVMSG pepe :" + reply, {"", "", "", ""}},
        {"another service changes nothing", ":creg!s@services PRIVMSG pepe :" + reply, {"", "", "", ""}},
        {"the nick must match exactly",
         ":nick!s@services PRIVMSG pepe :RealName de " + K + "04ANA" + K + " esta registrado", {"", "", "", ""}},
        {"without its end nothing changes",
         ":nick!s@services PRIVMSG pepe :RealName de " + K + "04ana esta registrado", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.options.AllowPrivateWindows = false;
        // Every case reconnects, which leaves the list as pepe, ana and luis. A second ana is then
        // added by hand so that both entries for that nick are checked.
        connectAsPepe();
        conversations::UserList& list = frm.mainRoom().list();
        list.add(QStringLiteral("ana"));
        receive(c.line);
        QStringList states;
        for (int row = 0; row < list.count(); ++row)
            states.append(list.at(row).state);
        EXPECT_EQ(list.nicks(), (QStringList{"pepe", "ana", "luis", "ana"}));
        EXPECT_EQ(states, c.states);
    }
}

// The main form is loaded first. The dialog's third field gets its default, and identifying sends
// IDENTIFY with the room and password as a PRIVMSG to that nick, emptying the command box once.
TEST_F(NickServicesFixture, FounderIdentificationGoesThroughTheCommandLineAndIsRememberedWithTheKeyring)
{
    frm.Form_Load();
    connectAsPepe();
    int emptied = 0;
    QObject::connect(&frm, &app::FrmMain::commandBoxEmptied, [&] { ++emptied; });
    services::FrmIdentifica& dialog = frm.identifica();
    dialog.Form_Load();
    EXPECT_EQ(dialog.Text3(), QStringLiteral("CHaN"));
    dialog.setText1(QStringLiteral("misala"));
    dialog.setText2(QStringLiteral("fundador"));
    dialog.identificarmeClicked();
    EXPECT_EQ(sent(), QStringList{"PRIVMSG CHaN :IDENTIFY #misala fundador"});
    EXPECT_EQ(emptied, 1);

    // The file holds the room; the password is in the keyring only.
    QFile file(filesPath(QString::fromLatin1(config::kSettingsFileName)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The settings file uses CRLF line ends. The room is stored under Canal and the password is
    // kept out of the file.
    EXPECT_TRUE(bytes.contains("\r\nCanal=misala\r\n"));
    EXPECT_FALSE(bytes.contains("fundador"));
    EXPECT_EQ(keyring.secrets.value(QStringLiteral("CanalPass")), QStringLiteral("fundador"));

    // Opened again, even with a keyring slow to answer.
    dialog.setText1(QString());
    dialog.setText2(QString());
    // With keyring reads held back, Form_Load must still fill both fields, so the password cannot
    // depend on a keyring reply arriving first.
    keyring.holdReads = true;
    dialog.Form_Load();
    EXPECT_EQ(dialog.Text1(), QStringLiteral("misala"));
    EXPECT_EQ(dialog.Text2(), QStringLiteral("fundador"));
    keyring.holdReads = false;
}

}  // namespace
