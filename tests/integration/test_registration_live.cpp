// The registration window and the founder identification against a real
// ngIRCd, with scripted services: the services get the lines byte for byte,
// and the nick service's "RealName de " answer marks the nick in the user
// list, while the same text from anyone else does not.
#include "support/LiveClientWorld.h"
#include "support/NgircdServer.h"
#include "support/QtPrinters.h"
#include "support/RawIrcClient.h"
#include "support/ServicesPeer.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

using namespace quibra;
using test::waitFor;
using Box = services::FrmRegistrador::Box;

namespace {

const QString K = QString(QChar(3));

struct ServerFirst {
    test::NgircdServer server;
};

struct RegistrationLive : ::testing::Test, ServerFirst, test::LiveClientWorld<> {
    test::ServicesPeer nickService{QStringLiteral("nick")};
    test::ServicesPeer roomService{QStringLiteral("creg")};
    test::ServicesPeer roomBot{QStringLiteral("CHaN")};
    test::RawIrcClient ana{QStringLiteral("ana")};

    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        for (test::ServicesPeer* peer : {&nickService, &roomService, &roomBot})
            ASSERT_TRUE(peer->connectAndRegister(server.port()));
        ASSERT_TRUE(ana.connectAndRegister(server.port()));
        ana.sendLine(QStringLiteral("JOIN #sala"));
        ASSERT_FALSE(ana.waitForLine(QStringLiteral("JOIN")).isEmpty());
        // The services' answers are read in the rooms, not in private windows.
        session.options.AllowPrivateWindows = false;
        connectTo(app::IrcLink{QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("#sala"),
                               QStringLiteral("prueba")});
        ASSERT_TRUE(waitFor([&] { return mainNicks().contains(QStringLiteral("ana")) && mainNicks().contains(QStringLiteral("prueba")); }))
            << frm.status().text().toStdString();
    }

    QString stateOf(const QString& nick)
    {
        const conversations::UserList& list = frm.mainRoom().list();
        const int row = list.indexOf(nick);
        return row < 0 ? QStringLiteral("<none>") : list.at(row).state;
    }
};

TEST_F(RegistrationLive, TheNickServiceGetsTheLinesAndItsAnswerMarksTheNick)
{
    const QString answer = "RealName de " + K + "04prueba" + K + " esta registrado";
    nickService.answer(QStringLiteral("register "), {answer});

    // The same text from a user changes nothing.
    ana.sendLine(QStringLiteral("PRIVMSG prueba :") + answer);
    ASSERT_TRUE(waitFor([&] { return viewHas(QStringLiteral("intentando comunicacion privada")); }))
        << view.statements.join(u'\n').toStdString();
    EXPECT_EQ(stateOf(QStringLiteral("prueba")), QString());

    services::FrmRegistrador& window = frm.registrador();
    window.Form_Load();
    // Inside the text blanks stay as typed (ngIRCd drops those at a line's end).
    window.setBox(Box::Text1, QStringLiteral("prueba  @correo.es"));
    window.registrarClicked();
    ASSERT_TRUE(waitFor([&] { return stateOf(QStringLiteral("prueba")) == QStringLiteral("Registrado"); }))
        << frm.status().text().toStdString();
    EXPECT_EQ(stateOf(QStringLiteral("ana")), QString());

    window.setBox(Box::Text3, QStringLiteral("ABC123"));
    window.confirmaClicked();
    window.setBox(Box::Text2, QStringLiteral("nueva clave"));
    window.cambiarPassClicked();
    ASSERT_TRUE(nickService.waitForCount(3));
    EXPECT_EQ(nickService.received(),
              (QStringList{"register prueba  @correo.es", "confirm ABC123", "set password nueva clave"}));
    EXPECT_TRUE(nickService.receivedLines().first().startsWith(QStringLiteral(":prueba!")));
    EXPECT_TRUE(nickService.receivedLines().first().endsWith(QStringLiteral(" PRIVMSG nick :register prueba  @correo.es")))
        << nickService.receivedLines().first().toStdString();
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(RegistrationLive, RoomRegistrationAndFounderIdentificationReachTheirServices)
{
    services::FrmRegistrador& window = frm.registrador();
    window.Form_Load();
    window.setBox(Box::Text5, QStringLiteral("misala"));
    window.setBox(Box::Text6, QStringLiteral("clave"));
    window.setBox(Box::Text7, QStringLiteral("sesion"));
    window.setBox(Box::Text8, QStringLiteral("sala de amigos"));
    window.registrarSalaClicked();
    EXPECT_EQ(roomService.waitForText(QStringLiteral("registra")), QStringLiteral("registra  #misala clave sesion sala de amigos"));

    services::FrmIdentifica& dialog = frm.identifica();
    dialog.Form_Load();
    dialog.setText1(QStringLiteral("misala"));
    dialog.setText2(QStringLiteral("fundador"));
    dialog.identificarmeClicked();
    EXPECT_EQ(roomBot.waitForText(QStringLiteral("IDENTIFY")), QStringLiteral("IDENTIFY #misala fundador"));
}

}  // namespace

namespace {

// The nick bar against a server that knows nothing of "nick:password": with
// the password box empty the change goes through, and the new nick is kept.
TEST_F(RegistrationLive, TheNickBarRenamesUsWithoutAPassword)
{
    app::NickBar& bar = frm.nickBar();
    bar.show();
    bar.nickTyped(QStringLiteral("prueba2"));
    bar.cambiar();
    ASSERT_TRUE(waitFor([&] { return ana.hasLine(QStringLiteral(":prueba!")) && ana.hasLine(QStringLiteral("NICK :prueba2")); }))
        << frm.status().text().toStdString();
    ASSERT_TRUE(waitFor([&] { return mainNicks().contains(QStringLiteral("prueba2")); }));
    EXPECT_FALSE(mainNicks().contains(QStringLiteral("prueba")));
    EXPECT_EQ(session.connection.CurrentNick, QStringLiteral("prueba2"));
    EXPECT_EQ(frm.txtNick(), QStringLiteral("prueba2"));
    EXPECT_FALSE(bar.isShown());
}

}  // namespace
