/*
 * Checks how RoomWindows keeps its table of room windows and routes server events to them, using a
 * RecordingRoomHost and a factory lambda that hands out FakeHtmlView instances. Slot 0 always
 * stays empty. Each open() appends a slot, and the slot of a closed window stays behind as a null
 * entry. The tests drive lookup (find, findSlot, deliver), the fan-out calls (MsgComming,
 * NickClose, NickChange, ignora, messageToAll, NickComming) and Cierra_Todas, then check the
 * statements run in each view, the user lists and the lines sent to the host.
 */
#include "conversations/RecordingRoomHost.h"
#include "conversations/RoomWindows.h"
#include "support/FakeHtmlView.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace quibra;
using conversations::FrmRoom;
using conversations::RoomWindows;

namespace {

struct TableFixture : ::testing::Test {
    test::RecordingRoomHost host;
    // The factory passes ownership of each view away in a unique_ptr and keeps only a raw pointer
    // here. Index i is therefore the i-th window opened, not slot i: the first room opened sits in
    // slot 1 but is views[0].
    QList<test::FakeHtmlView*> views;  // in the order the windows opened
    // Declared after host and views, so both exist when this member's constructor runs and the
    // factory lambda can append through this.
    RoomWindows rooms{host, [this] {
                          auto view = std::make_unique<test::FakeHtmlView>();
                          views.append(view.get());
                          return view;
                      }};

    TableFixture()
    {
        // Every test starts as a connected client whose own nick is yo; the names reply test
        // expects yo among the parsed nicks.
        host.state.CurrentNick = QStringLiteral("yo");
        host.state.IsConnected = true;
    }
    // Lets windows closed earlier go away, as the event loop would.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Takes the opening-order index into views, so statementsIn(1) is the window in slot 2 when
    // two rooms have been opened.
    int statementsIn(int view) const { return int(views.at(view)->statements.size()); }
};

TEST_F(TableFixture, SlotZeroNeverHoldsARoomAndEachRoomTakesTheNextSlot)
{
    // Before any open() the table has exactly one slot, and it holds null.
    EXPECT_EQ(rooms.slotCount(), 1);
    EXPECT_EQ(rooms.at(0), nullptr);
    QList<FrmRoom*> opened;
    QObject::connect(&rooms, &RoomWindows::opened, [&](FrmRoom* r) { opened.append(r); });

    // The name is stored in lower case: opening Amigos gives the caption Canal amigos and the
    // entry amigos in openRoomNames.
    FrmRoom* a = rooms.open(QStringLiteral("Amigos"));
    FrmRoom* b = rooms.open(QStringLiteral("musica"));

    EXPECT_EQ(rooms.slotCount(), 3);
    EXPECT_EQ(rooms.at(1), a);
    EXPECT_EQ(rooms.at(2), b);
    EXPECT_EQ(opened, (QList<FrmRoom*>{a, b}));
    EXPECT_EQ(a->caption(), QStringLiteral("Canal amigos"));
    EXPECT_EQ(&a->view(), views.at(0));
    EXPECT_EQ(rooms.openRoomNames(), (QStringList{"amigos", "musica"}));
}

TEST_F(TableFixture, FindingComparesTheCaptionInLowerCase)
{
    FrmRoom* a = rooms.open(QStringLiteral("amigos"));
    struct Case {
        const char* name;
        const char* room;
        bool found;
    };
    // The argument is lower-cased and then compared as a whole name. A leading hash or an extra
    // character misses, and so does the empty name; a miss gives null from find and -1 from
    // findSlot.
    const Case cases[] = {
        {"same spelling", "amigos", true},
        {"other letter case", "AMIGOS", true},
        {"with the hash it is another name", "#amigos", false},
        {"a longer name", "amigos2", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rooms.find(QString::fromLatin1(c.room)), c.found ? a : nullptr);
        EXPECT_EQ(rooms.findSlot(QString::fromLatin1(c.room)), c.found ? 1 : -1);
    }
}

TEST_F(TableFixture, AClosedWindowIsNeverMatchedAndReopeningTakesANewSlot)
{
    FrmRoom* first = rooms.open(QStringLiteral("amigos"));
    rooms.open(QStringLiteral("musica"));
    // close() does not delete the window right away; settle() runs the deferred delete so the
    // later checks see a freed slot.
    first->close();
    settle();

    EXPECT_EQ(rooms.find(QStringLiteral("amigos")), nullptr);
    EXPECT_EQ(rooms.at(1), nullptr);
    EXPECT_EQ(rooms.openRoomNames(), QStringList{"musica"});
    // deliver returns false when no open window has the name.
    EXPECT_FALSE(rooms.deliver(QStringLiteral("amigos"), QStringLiteral("hola")));

    // Reopening appends slot 3 instead of reusing the freed slot 1, so the count goes from 3 to 4.
    // openRoomNames follows slot order, giving musica (slot 2) before amigos (slot 3).
    FrmRoom* again = rooms.open(QStringLiteral("Amigos"));
    EXPECT_EQ(rooms.slotCount(), 4);
    EXPECT_EQ(rooms.findSlot(QStringLiteral("amigos")), 3);
    EXPECT_EQ(rooms.find(QStringLiteral("amigos")), again);
    EXPECT_EQ(rooms.at(1), nullptr);
    EXPECT_EQ(rooms.openRoomNames(), (QStringList{"musica", "amigos"}));
}

TEST_F(TableFixture, AMessageForAClosedRoomIsShownNowhere)
{
    FrmRoom* a = rooms.open(QStringLiteral("amigos"));
    rooms.open(QStringLiteral("musica"));
    // No settle() here: a closed window is skipped even before its deferred delete runs.
    a->close();

    // All three calls pass over the closed amigos window. NickClose prints nothing in musica
    // because ana is not in its user list, so only the broadcast lands there.
    rooms.MsgComming(QStringLiteral("amigos"), QStringLiteral("<b> ana :</B>  "), QStringLiteral("hola"));
    rooms.NickClose(QStringLiteral("ana"), QStringLiteral("adios"));
    rooms.messageToAll(QStringLiteral("<b>Desconectado</b>"));

    EXPECT_EQ(statementsIn(0), 0);
    EXPECT_EQ(statementsIn(1), 1);  // only the broadcast reached the open window
}

TEST_F(TableFixture, MessagesReachEveryWindowOfTheirRoom)
{
    rooms.open(QStringLiteral("amigos"));
    rooms.open(QStringLiteral("musica"));
    // Room names match without regard to letter case, so MUSICA reaches the second window only.
    // The view source holds the nick part followed directly by the text.
    rooms.MsgComming(QStringLiteral("MUSICA"), QStringLiteral("<b> ana :</B>  "), QStringLiteral("hola"));
    EXPECT_EQ(statementsIn(0), 0);
    ASSERT_EQ(statementsIn(1), 1);
    EXPECT_TRUE(views.at(1)->source.contains(QStringLiteral("ana :</B>  hola")));

    // deliver returns true once a matching open window has shown the text.
    EXPECT_TRUE(rooms.deliver(QStringLiteral("amigos"), QStringLiteral("tabla")));
    EXPECT_EQ(statementsIn(0), 1);
}

TEST_F(TableFixture, CierraTodasClosesEveryOpenWindowInSlotOrder)
{
    rooms.open(QStringLiteral("uno"));
    // dos is closed before Cierra_Todas runs, so it must get no PART line.
    rooms.open(QStringLiteral("dos"))->close();
    rooms.open(QStringLiteral("tres"));
    // Cleared so that only the lines sent by Cierra_Todas are compared.
    host.sent.clear();

    rooms.Cierra_Todas();

    // One PART per open window in slot order, uno then tres. The slot count stays at 4 even though
    // no room remains open.
    EXPECT_EQ(host.sent, (QStringList{"PART #uno :Zuv_Platicon [http://quibra.example.org Bye :D ]",
                                      "PART #tres :Zuv_Platicon [http://quibra.example.org Bye :D ]"}));
    EXPECT_TRUE(rooms.openRoomNames().isEmpty());
    EXPECT_EQ(rooms.slotCount(), 4);
}

TEST_F(TableFixture, ClosedWindowsGoAwayButTheirSlotsStay)
{
    // QPointer turns null once the window object is deleted, which shows when the deferred delete
    // has run.
    QPointer<FrmRoom> a = rooms.open(QStringLiteral("amigos"));
    a->close();
    EXPECT_FALSE(a.isNull());  // still on the stack of its own handler
    settle();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(rooms.slotCount(), 2);
}

TEST_F(TableFixture, EventsForEveryWindowReachOnlyThoseThatListTheNick)
{
    FrmRoom* a = rooms.open(QStringLiteral("amigos"));
    FrmRoom* b = rooms.open(QStringLiteral("musica"));
    // Each window has its own user list, and matching here is exact: ana leaves amigos only, with
    // one statement shown there.
    a->users().add(QStringLiteral("ana"));
    a->users().add(QStringLiteral("Bob"));
    b->users().add(QStringLiteral("bob"));

    rooms.NickClose(QStringLiteral("ana"), QStringLiteral("adios"));
    EXPECT_EQ(a->users().nicks(), QStringList{"Bob"});
    EXPECT_EQ(statementsIn(0), 1);
    EXPECT_EQ(statementsIn(1), 0);

    // NickChange compares nicks exactly: Bob in amigos stays as it is, while bob in musica becomes
    // roberto.
    rooms.NickChange(QStringLiteral("bob"), QStringLiteral("roberto"), QString(), QStringLiteral("ip"));
    EXPECT_EQ(a->users().nicks(), QStringList{"Bob"});
    EXPECT_EQ(b->users().nicks(), QStringList{"roberto"});

    // Ignore marks disregard letter case in room windows too.
    rooms.ignora(QStringLiteral("BOB"), QStringLiteral("+"));
    // In amigos, Bob matches BOB and gets the ignored icon. The musica entry is now roberto, so it
    // keeps kIconUser.
    EXPECT_EQ(a->users().at(0).icon, conversations::kIconIgnored);
    EXPECT_EQ(b->users().at(0).icon, conversations::kIconUser);
}

TEST_F(TableFixture, NamesReplyGoesToTheRoomsWindowAfterTheColon)
{
    FrmRoom* a = rooms.open(QStringLiteral("amigos"));
    FrmRoom* b = rooms.open(QStringLiteral("musica"));
    // NickComming takes the reply by reference and cuts it up to and including the first colon,
    // leaving @ana yo +bob. The @ and + prefixes are not kept in the stored nicks, and Text1 shows
    // the count, 3.
    QString names = QStringLiteral("yo = #amigos :@ana yo +bob");

    rooms.NickComming(QStringLiteral("AMIGOS"), names);

    EXPECT_EQ(names, QStringLiteral("@ana yo +bob"));
    EXPECT_EQ(a->users().nicks(), (QStringList{"ana", "yo", "bob"}));
    EXPECT_EQ(b->users().count(), 0);
    EXPECT_EQ(a->Text1(), QStringLiteral("3"));
}

TEST_F(TableFixture, NamesReplyStopsAtAnEmptyName)
{
    FrmRoom* a = rooms.open(QStringLiteral("amigos"));
    // The trailing space yields an empty name after bob; parsing stops there, so exactly two nicks
    // go in.
    QString names = QStringLiteral(":ana bob ");
    rooms.NickComming(QStringLiteral("amigos"), names);
    EXPECT_EQ(a->users().nicks(), (QStringList{"ana", "bob"}));
}

}  // namespace
