// The wired client's room list pop-up, its whois window and the way the main
// user list feeds the operator tools.
#include "app/FrmMain.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quibra;
using app::FrmMain;

namespace {

// Each test starts logged in as pepe in #sala, with ana and luis beside him; pepe is an operator
// because the names reply lists "@pepe". The rooms panel is shown, and two rooms are listed:
// #Musica with the topic Rock and #charla with none. Sent lines are cleared after login and again
// after the list replies, so tests see only their own traffic.
struct RoomListFixture : ::testing::Test, test::ClientWorld<> {
    RoomListFixture()
    {
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        receive(":irc.test 001 pepe :Bienvenido\r\n"
                ":pepe!~pepe@h JOIN :#sala\r\n"
                ":irc.test 353 pepe = #sala :@pepe ana luis\r\n"
                ":irc.test 366 pepe #sala :End of NAMES list\r\n");
        sent();
        socket.clearSent();
        frm.menu().showRoomsPanel();
        receive(":irc.test 322 pepe #Musica 3 :Rock\r\n:irc.test 322 pepe #charla 9 :\r\n");
        socket.clearSent();
    }
    app::RoomListMenu& rooms() { return frm.roomListMenu(); }
};

TEST_F(RoomListFixture, AReleaseOverANamedRowPicksItAndTheRightButtonAsksForThePopup)
{
    // released takes the row's name, its topic and whether the right button was used. It returns
    // true only for a right-button release over a named row, which asks for the pop-up. An empty
    // name picks nothing.
    EXPECT_FALSE(rooms().released(QString(), QStringLiteral("x"), true));
    EXPECT_EQ(rooms().SelectedRoom(), QString());
    // The row is picked without the hash and in lower case, so "Musica" becomes "musica". A
    // left-button release picks the row too but asks for no pop-up.
    EXPECT_FALSE(rooms().released(QStringLiteral("Musica"), QStringLiteral("Rock"), false));
    EXPECT_EQ(rooms().SelectedRoom(), QStringLiteral("musica"));
    EXPECT_EQ(rooms().SelectedRoomTopic(), QStringLiteral("Rock"));
    EXPECT_TRUE(rooms().released(QStringLiteral("Charla"), QString(), true));
    EXPECT_EQ(rooms().SelectedRoom(), QStringLiteral("charla"));
    EXPECT_EQ(rooms().SelectedRoomTopic(), QString());
}

TEST_F(RoomListFixture, InformacionShowsTheTopicUnderTheRoomsCaption)
{
    int shown = 0;
    QObject::connect(&rooms(), &app::RoomListMenu::informationRequested, [&] { ++shown; });
    EXPECT_EQ(rooms().infoCaption(), QString());
    rooms().released(QStringLiteral("Musica"), QStringLiteral("<b>Rock</b>"), true);
    // The caption is "Sala : " followed by the picked room. The topic is shown as given, markup
    // and all. Each call emits informationRequested and sends nothing.
    rooms().informacion();
    EXPECT_EQ(rooms().infoCaption(), QStringLiteral("Sala : musica"));
    EXPECT_EQ(rooms().infoText(), QStringLiteral("<b>Rock</b>"));
    // A room without a topic: an empty box.
    rooms().released(QStringLiteral("charla"), QString(), true);
    rooms().informacion();
    EXPECT_EQ(rooms().infoCaption(), QStringLiteral("Sala : charla"));
    EXPECT_EQ(rooms().infoText(), QString());
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(RoomListFixture, SalaPrincipalAndADoubleClickMoveTheMainRoom)
{
    struct Case {
        const char* name;
        std::function<void(app::RoomListMenu&)> act;
        QString room;  // empty: nothing happens
    };
    // Sala Principal and a double click both leave #sala and join the picked room. A double click
    // trims and lower-cases the name, so "  Charla " joins #charla. An empty or blank name does
    // nothing at all.
    const Case cases[] = {
        {"Sala Principal", [](app::RoomListMenu& r) {
             r.released(QStringLiteral("Musica"), QString(), true);
             r.mainRoom();
         }, "#musica"},
        {"double click", [](app::RoomListMenu& r) { r.doubleClicked(QStringLiteral("  Charla ")); }, "#charla"},
        {"double click on an empty area", [](app::RoomListMenu& r) { r.doubleClicked(QString()); }, ""},
        {"double click on a blank name", [](app::RoomListMenu& r) { r.doubleClicked(QStringLiteral("  ")); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world, because every successful case moves the main room and
        // would leave the next case starting somewhere else.
        test::ClientWorld<> world;
        world.connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        world.receive(":irc.test 001 pepe :Bienvenido\r\n:irc.test 353 pepe = #sala :@pepe ana\r\n");
        world.sent();
        world.socket.clearSent();
        world.frm.menu().showRoomsPanel();
        world.socket.clearSent();
        c.act(world.frm.roomListMenu());
        if (c.room.isEmpty()) {
            EXPECT_TRUE(world.sent().isEmpty());
            EXPECT_EQ(world.frm.rightPanel(), FrmMain::RightPanel::Rooms);
            EXPECT_EQ(world.frm.connection().CurrentChannel, QStringLiteral("#sala"));
            continue;
        }
        // The PART goes out before the JOIN. The main room then follows the new channel, the right
        // panel goes back to the users, and the nick list stays empty until the server's names
        // arrive.
        EXPECT_EQ(world.sent(), (QStringList{"PART #sala", "JOIN " + c.room}));
        EXPECT_EQ(world.frm.connection().CurrentChannel, c.room);
        EXPECT_EQ(world.frm.txtChannel(), c.room);
        // Desaparece: the user list is back, empty until the new names arrive.
        EXPECT_EQ(world.frm.rightPanel(), FrmMain::RightPanel::Users);
        EXPECT_TRUE(world.mainNicks().isEmpty());
    }
}

TEST_F(RoomListFixture, SalaSecundariaJoinsWithoutLeaving)
{
    rooms().released(QStringLiteral("Musica"), QString(), true);
    // A secondary room is joined without a PART, and the main room and the rooms panel stay as
    // they were.
    rooms().secondaryRoom();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("JOIN #musica")});
    EXPECT_EQ(frm.connection().CurrentChannel, QStringLiteral("#sala"));
    EXPECT_EQ(frm.rightPanel(), FrmMain::RightPanel::Rooms);
}

TEST_F(RoomListFixture, IntroduceNombreDeSalaJoinsTheTrimmedLowerCaseAnswer)
{
    struct Case {
        QString answer;  // null: cancelled
        QStringList lines;
    };
    const Case cases[] = {
        {"  Rock  ", {"JOIN #rock"}},
        {"charla", {"JOIN #charla"}},
        {"", {}},
        {"   ", {}},
        {QString(), {}},
    };
    // Each answer is trimmed and lower-cased before the hash is added. Empty, blank and cancelled
    // answers send nothing, yet the prompt is shown every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        socket.clearSent();
        dialogs.inputAnswers.push_back(c.answer);
        rooms().askRoomName();
        EXPECT_EQ(dialogs.inputPrompts.last(), QStringLiteral("Introduce el nombre de la sala."));
        EXPECT_EQ(sent(), c.lines);
    }
}

TEST_F(RoomListFixture, MostrarUsuariosBringsTheUserListBack)
{
    ASSERT_EQ(frm.rightPanel(), FrmMain::RightPanel::Rooms);
    rooms().showUsers();
    EXPECT_EQ(frm.rightPanel(), FrmMain::RightPanel::Users);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(RoomListFixture, AWhoisWithPrefixedRoomsListsCleanNamesThatJoinOnAClick)
{
    // The 319 reply lists the rooms with status prefixes and a trailing blank. List1 shows them
    // without prefix or hash but keeps their case, while a click joins the lower-cased name.
    receive(":irc.test 311 pepe ana ~ana host.virtual * :Ana Garcia\r\n"
            ":irc.test 312 pepe ana irc.test :Servidor de pruebas\r\n"
            ":irc.test 319 pepe ana :@#Sala +#musica #amigos \r\n"
            ":irc.test 318 pepe ana :End of WHOIS list\r\n");
    services::FrmWhois& whois = frm.frmWhois();
    // The caption ends with a blank and the host box starts with one, as the window builds them.
    EXPECT_EQ(whois.caption(), QStringLiteral("Quien es ana "));
    EXPECT_EQ(whois.List1(), (QStringList{"Sala", "musica", "amigos"}));
    EXPECT_EQ(whois.Text1(), QStringLiteral("Ana Garcia"));
    EXPECT_EQ(whois.Text3(), QStringLiteral("Servidor de pruebas"));
    EXPECT_EQ(whois.Text4(), QStringLiteral(" host.virtual"));
    whois.List1_Click(0);
    whois.List1_Click(1);
    EXPECT_EQ(sent(), (QStringList{"JOIN #sala", "JOIN #musica"}));
}

TEST_F(RoomListFixture, AClickInTheMainUserListFillsTheOperatorsUserBox)
{
    // Row 1 of the main user list is ana. listClicked copies the nick into both operator boxes,
    // and a row out of range changes nothing.
    ASSERT_EQ(mainNicks().value(1), QStringLiteral("ana"));
    frm.mainRoom().listClicked(1);
    EXPECT_EQ(frm.operador().Text1(), QStringLiteral("ana"));
    EXPECT_EQ(frm.operador().Text2(), QStringLiteral("ana"));
    frm.mainRoom().listClicked(99);
    EXPECT_EQ(frm.operador().Text1(), QStringLiteral("ana"));
    // The window opened now names the nick and the current room.
    frm.operador().show();
    EXPECT_EQ(frm.operador().Text3(), QStringLiteral("sala"));
    frm.operador().Banear_Click();
    EXPECT_EQ(sent(), QStringList{QStringLiteral("MODE #sala +b ana")});
}

TEST_F(RoomListFixture, SacarAfterTheServerMadeUsOperator)
{
    // The names reply listed "@pepe": we are an operator of the room.
    ASSERT_TRUE(frm.connection().IsOperator);
    // A right-button release on row 1 makes ana the selected nick. SacarA kicks first and bans
    // after, and it adds her to the operator window's second list. No message box appears, since
    // the server made us an operator.
    frm.mainRoom().listReleased(1, true);
    frm.operador().SacarA(frm.SelectedNick());
    EXPECT_EQ(sent(), (QStringList{"KICK #sala ana", "MODE #sala +b ana"}));
    EXPECT_EQ(frm.operador().List2(), QStringList{QStringLiteral("ana")});
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(RoomListFixture, PerfilOpensTheProfileAddressOnlyWhenTheServerHasOne)
{
    frm.mainRoom().listReleased(1, true);
    // With no profile address on the connection, the menu entry is off and using it opens nothing.
    // Once an address is set, the nick is appended to it and the result is handed to the desktop.
    // Nothing is sent to the server.
    ASSERT_FALSE(frm.mainRoom().profileAvailable());
    frm.mainRoom().popupProfile();
    EXPECT_TRUE(desktop.opened.isEmpty());
    frm.connection().ProfileUrl = QStringLiteral("http://perfiles.example.org/?nick=");
    EXPECT_TRUE(frm.mainRoom().profileAvailable());
    frm.mainRoom().popupProfile();
    EXPECT_EQ(desktop.opened, QStringList{QStringLiteral("http://perfiles.example.org/?nick=ana")});
    EXPECT_TRUE(sent().isEmpty());
}

}  // namespace
