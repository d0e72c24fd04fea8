// The operator tools: the lines each button sends, what the two lists keep,
// the kick-and-ban of the user list, and the command box's opening word.
#include "RecordingServiceHost.h"
#include "services/FrmOperador.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;
using services::FrmOperador;

namespace {

// In every test the host starts in "#sala", in operator mode and connected; frm is built from
// host, so host is declared first.
struct Operador : ::testing::Test {
    test::RecordingServiceHost host;
    FrmOperador frm{host};

    Operador()
    {
        host.state.CurrentChannel = QStringLiteral("#sala");
        host.state.IsOperator = true;
        host.socketUp = true;
    }
};

TEST_F(Operador, EachButtonSendsItsLineForTheCurrentRoom)
{
    // Each case builds its own host and window, so the sent lines and both lists start empty for
    // every case.
    struct Case {
        const char* name;
        QString user;
        void (FrmOperador::*click)();
        QString line;
        QStringList operators;
        QStringList bans;
    };
    // Operadores sends "+oooo" followed by the user and adds that user to List1, even an empty box
    // as an empty entry. Banear fills List2, while Expulsar and Invitar change neither list.
    const Case cases[] = {
        {"Operadores", "ana", &FrmOperador::Operadores_Click, "MODE #sala +oooo ana", {"ana"}, {}},
        {"Operadores, empty box", "", &FrmOperador::Operadores_Click, "MODE #sala +oooo ", {""}, {}},
        {"Banear", "ana", &FrmOperador::Banear_Click, "MODE #sala +b ana", {}, {"ana"}},
        {"Expulsar", "ana", &FrmOperador::Expulsar_Click, "KICK #sala ana", {}, {}},
        // The user box fills the invite box; the room is Text3 with a "#".
        {"Invitar", "ana", &FrmOperador::Invitar_Click, "INVITE ana #sala", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingServiceHost h;
        h.state.CurrentChannel = QStringLiteral("#sala");
        FrmOperador f(h);
        f.show();
        f.setText1(c.user);
        (f.*c.click)();
        EXPECT_EQ(h.sent, QStringList{c.line});
        EXPECT_EQ(f.List1(), c.operators);
        EXPECT_EQ(f.List2(), c.bans);
    }
}

TEST_F(Operador, LoadTakesTheRoomWithoutItsHashAndInviteUsesTheTypedRoom)
{
    frm.show();
    // On load, the current room fills Text3 without its leading "#".
    EXPECT_EQ(frm.Text3(), QStringLiteral("sala"));
    frm.setText1(QStringLiteral("ana"));
    // Typing the user in Text1 copies it into Text2, the invite box.
    EXPECT_EQ(frm.Text2(), QStringLiteral("ana"));
    frm.setText2(QStringLiteral("luis"));
    frm.setText3(QStringLiteral("otra"));
    // Invitar reads Text2 and Text3, not Text1 or the current room, and adds the "#" itself.
    frm.Invitar_Click();
    EXPECT_EQ(host.sent, QStringList{QStringLiteral("INVITE luis #otra")});
}

TEST_F(Operador, RemoverUndoesTheClickedEntryOnce)
{
    frm.show();
    // Each nick is both opped and banned, so List1 and List2 each hold ana, luis, eva in that
    // order.
    for (const char* nick : {"ana", "luis", "eva"}) {
        frm.setText1(QString::fromLatin1(nick));
        frm.Operadores_Click();
        frm.Banear_Click();
    }
    // Clearing here means the checks below see only the undo lines.
    host.sent.clear();

    // Nothing clicked yet: nothing to undo.
    frm.RemoverOperador_Click();
    frm.RemoverBan_Click();
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_FALSE(frm.remover2Enabled());

    // Clicking index 1 of List1 picks luis, and index 2 of List2 picks eva. Each Remover sends the
    // matching "-oooo" or "-b" line and drops that entry.
    frm.List1_Click(1);
    frm.RemoverOperador_Click();
    frm.List2_Click(2);
    EXPECT_TRUE(frm.remover2Enabled());
    frm.RemoverBan_Click();
    EXPECT_EQ(host.sent, (QStringList{"MODE #sala -oooo luis", "MODE #sala -b eva"}));
    EXPECT_EQ(frm.List1(), (QStringList{"ana", "eva"}));
    EXPECT_EQ(frm.List2(), (QStringList{"ana", "luis"}));

    // The undone entry is gone: a second click does not undo its neighbour.
    frm.RemoverOperador_Click();
    frm.RemoverBan_Click();
    EXPECT_EQ(host.sent.size(), 2);
    EXPECT_EQ(frm.List1().size(), 2);
}

TEST_F(Operador, RemoverOnAnEmptyEntryOrAnEmptyListDoesNothing)
{
    frm.show();
    // Clicking into an empty list selects nothing. Later, the clicked empty entry is not undone
    // either: no line is sent and the entry stays.
    frm.List1_Click(0);
    frm.RemoverOperador_Click();
    frm.Operadores_Click();  // an empty user: an empty entry
    frm.List1_Click(0);
    frm.RemoverOperador_Click();
    EXPECT_EQ(host.sent, QStringList{QStringLiteral("MODE #sala +oooo ")});
    EXPECT_EQ(frm.List1(), QStringList{QString()});
}

TEST_F(Operador, ClosingForgetsTheListsAndReopeningTakesTheRoomAgain)
{
    frm.show();
    frm.setText1(QStringLiteral("ana"));
    frm.Operadores_Click();
    frm.Banear_Click();
    // Closing unloads the window, so the next show clears both lists and the boxes and reads the
    // current room again.
    frm.close();
    EXPECT_FALSE(frm.isLoaded());
    host.state.CurrentChannel = QStringLiteral("#otra");
    frm.show();
    EXPECT_TRUE(frm.List1().isEmpty());
    EXPECT_TRUE(frm.List2().isEmpty());
    EXPECT_TRUE(frm.Text1().isEmpty());
    EXPECT_EQ(frm.Text3(), QStringLiteral("otra"));
}

TEST_F(Operador, LoadedOutOfSightTheWindowShowsTheRoomOfItsOpening)
{
    // A click in the user list loads the window; the user moves on before opening it.
    frm.setText1(QStringLiteral("ana"));
    // Setting Text1 loads the window without showing it.
    EXPECT_TRUE(frm.isLoaded());
    EXPECT_FALSE(frm.isShown());
    host.state.CurrentChannel = QStringLiteral("#otra");
    // The first show keeps the user already set but rereads the room, which has changed since the
    // load.
    frm.show();
    EXPECT_EQ(frm.Text1(), QStringLiteral("ana"));
    EXPECT_EQ(frm.Text3(), QStringLiteral("otra"));
    // Shown already: what the user typed stays.
    frm.setText3(QStringLiteral("tercera"));
    frm.show();
    EXPECT_EQ(frm.Text3(), QStringLiteral("tercera"));
}

// As the cases show, " Rica", " Rico" and " Dominicana" drop out of the kick line only in that
// exact letter case. "#sala" and the lower-case "#costa rica" go unchanged.
TEST_F(Operador, ExpulsaShortensTheLongCountryNamesInTheKickLineOnly)
{
    struct Case {
        QString room;
        QString line;
    };
    const Case cases[] = {
        {"#Costa Rica", "KICK #Costa ana"},
        {"#costa rica", "KICK #costa rica ana"},
        {"#Puerto Rico", "KICK #Puerto ana"},
        {"#Republica Dominicana", "KICK #Republica ana"},
        {"#Costa Rica y Puerto Rico", "KICK #Costa y Puerto ana"},
        {"#sala", "KICK #sala ana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room.toStdString());
        host.sent.clear();
        host.state.CurrentChannel = c.room;
        // The current room is passed in itself, so the check below confirms that Expulsa leaves
        // its argument unchanged.
        frm.Expulsa(host.state.CurrentChannel, QStringLiteral("ana"));
        EXPECT_EQ(host.sent, QStringList{c.line});
        // The current room is not renamed by a kick.
        EXPECT_EQ(host.state.CurrentChannel, c.room);
    }
}

TEST_F(Operador, SacarKicksThenBansAndKeepsTheBan)
{
    host.state.CurrentChannel = QStringLiteral("#Costa Rica");
    // SacarA kicks using the shortened name, then bans using the full name. It records the ban in
    // List2 without opening the window or showing any box.
    frm.SacarA(QStringLiteral("ana"));
    EXPECT_EQ(host.sent, (QStringList{"KICK #Costa ana", "MODE #Costa Rica +b ana"}));
    EXPECT_EQ(host.state.CurrentChannel, QStringLiteral("#Costa Rica"));
    EXPECT_EQ(frm.List2(), QStringList{QStringLiteral("ana")});
    EXPECT_TRUE(host.fakeDialogs.boxes.isEmpty());
    // Opening the window afterwards shows the ban, ready to be undone.
    frm.show();
    EXPECT_EQ(frm.List2(), QStringList{QStringLiteral("ana")});
    frm.List2_Click(0);
    frm.RemoverBan_Click();
    EXPECT_EQ(host.sent.last(), QStringLiteral("MODE #Costa Rica -b ana"));
}

TEST_F(Operador, SacarAsksForOperatorModeFirst)
{
    host.state.IsOperator = false;
    // Out of operator mode, SacarA shows one box with an Ok button and neither sends nor records
    // anything.
    frm.SacarA(QStringLiteral("ana"));
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.fakeDialogs.boxTexts(), QStringList{QStringLiteral("Debes Estar en Modo de Operador.")});
    EXPECT_EQ(host.fakeDialogs.boxes.value(0).buttons, platform::BoxButtons::Ok);
    EXPECT_TRUE(frm.List2().isEmpty());
}

TEST_F(Operador, TheCommandBoxWordOpensTheWindowOnlyWhenConnected)
{
    struct Case {
        const char* name;
        bool connected;
        QString text;
        bool opens;
    };
    const Case cases[] = {
        {"the word", true, "/SHoW OPER", true},
        {"inside other text", true, "xx /SHoW OPER yy", true},
        {"other letter case", true, "/show oper", false},
        {"disconnected", false, "/SHoW OPER", false},
        {"empty", true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingServiceHost h;
        h.socketUp = c.connected;
        FrmOperador f(h);
        int shown = 0;
        QObject::connect(&f, &FrmOperador::showRequested, [&] { ++shown; });
        // The window opens only when connected and the text contains "/SHoW OPER" in exactly that
        // case, anywhere in the text. Opening emits showRequested once and sends nothing to the
        // server.
        EXPECT_EQ(f.commandBoxFocused(c.text), c.opens);
        EXPECT_EQ(shown, c.opens ? 1 : 0);
        EXPECT_TRUE(h.sent.isEmpty());
    }
}

}  // namespace
