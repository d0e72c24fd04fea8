/*
 * Tests FrmRoom, the window for one IRC room. Covered are its nick list, with icons and colours;
 * the join, part, kick, quit, nick-change and clone notices it renders; the style and colour codes
 * it attaches to outgoing lines; closing with a PART; and the list's pop-up actions. Each window
 * gets a RecordingRoomHost and owns a FakeHtmlView. Expected notices pass through
 * display::roomViewStatement and are compared as statements, so rendering itself is not
 * re-checked. Table tests build a fresh host and window per case, so nothing carries over between
 * cases.
 */
#include "conversations/FrmRoom.h"
#include "conversations/RecordingRoomHost.h"
#include "display/Renderer.h"
#include "support/FakeHtmlView.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;
using conversations::FrmRoom;

namespace {

// IRC control characters: 15 resets formatting and ends every notice, and 3 starts a colour code.
const QChar kReset(15);
const QChar kColor(3);
// Must equal kDefaultFarewellAddress, which the host uses unless a test sets `farewell`.
const QString kFarewell = QStringLiteral("http://quibra.example.org");

struct RoomFixture : ::testing::Test {
    test::RecordingRoomHost host;
    // The window takes ownership of the view. The raw pointer stays valid for the fixture's life
    // and lets tests inspect what was drawn. It is declared before `room`, so it exists when the
    // room is built.
    test::FakeHtmlView* view = new test::FakeHtmlView;
    FrmRoom room{host, QStringLiteral("Amigos"), std::unique_ptr<platform::HtmlView>(view)};

    // "yo" makes the own-nick cases recognisable. Together with the host's default socketUp, being
    // connected lets close() send a PART.
    RoomFixture()
    {
        host.state.CurrentNick = QStringLiteral("yo");
        host.state.IsConnected = true;
    }

    // The statement New_msg runs for `html` with the host's settings.
    QString statementFor(const QString& html) const
    {
        // Mirrors the settings the window passes: font size and message separation come from the
        // host's options, and the base URLs match the host's "emo/" and "pic/".
        display::RenderSettings s;
        s.FontSize = host.opts.FontSize;
        s.SeparateMessages = host.opts.SeparateMessages;
        s.EmoticonBaseUrl = QStringLiteral("emo/");
        s.PictureBaseUrl = QStringLiteral("pic/");
        return display::roomViewStatement(html, s, display::ViewKind::Room);
    }
    QStringList statementsFor(const QStringList& htmls) const
    {
        QStringList out;
        for (const QString& h : htmls)
            out.append(statementFor(h));
        return out;
    }
    // Each nick gets the address "ip-" plus its name, so listed nicks never share an address and
    // no clone notices appear.
    void list(const QStringList& nicks, const QString& ip = QStringLiteral("ip"))
    {
        for (const QString& n : nicks)
            room.users().add(n, conversations::kIconUser, ip + QStringLiteral("-") + n);
    }
    QList<int> icons() const
    {
        QList<int> out;
        for (int i = 0; i < room.users().count(); ++i)
            out.append(room.users().at(i).icon);
        return out;
    }
};

// "Amigos" is lowercased for both the caption and the name. Text1 shows the user count, "0" for
// the empty list, and scrolling starts switched on.
TEST_F(RoomFixture, CaptionIsTheRoomInLowerCase)
{
    EXPECT_EQ(room.caption(), QStringLiteral("Canal amigos"));
    EXPECT_EQ(room.roomName(), QStringLiteral("amigos"));
    EXPECT_EQ(room.Text1(), QStringLiteral("0"));
    EXPECT_TRUE(room.RoomScroll());
    EXPECT_EQ(FrmRoom::countToolTip(), QStringLiteral("Usuarios en el canal/ Users in the channels"));
}

// Only one leading "@" or "+" is removed, and prefixFlag tells whether one was. So "@+x" keeps
// "+x", while "d@n" and the empty string leave the flag false.
TEST_F(RoomFixture, NickcleanDropsOneLeadingPrefixAndRemembersIt)
{
    struct Case {
        const char* name;
        const char* in;
        const char* out;
        bool flag;
    };
    const Case cases[] = {
        {"operator", "@ana", "ana", true},   {"voiced", "+bob", "bob", true},   {"only one prefix", "@+x", "+x", true},
        {"plain", "carla", "carla", false}, {"prefix inside", "d@n", "d@n", false}, {"empty", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(room.nickclean(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
        EXPECT_EQ(room.prefixFlag(), c.flag);
    }
}

// After each statement the view is scrolled to a very large y, meaning the bottom. Once scrolling
// is toggled off, new statements still arrive but the scroll count stays at 1.
TEST_F(RoomFixture, NewMsgRendersIntoTheWindowsViewAndFollowsItsScroll)
{
    room.New_msg(QStringLiteral("<b> ana :</B>  hola"));
    EXPECT_EQ(view->statements, QStringList{statementFor(QStringLiteral("<b> ana :</B>  hola"))});
    EXPECT_EQ(view->lastScroll, std::make_pair(0, 800000000));

    room.toggleScroll();
    EXPECT_FALSE(room.RoomScroll());
    room.New_msg(QStringLiteral("otra"));
    EXPECT_EQ(view->statements.size(), 2);
    EXPECT_EQ(view->scrolls, 1);
}

TEST_F(RoomFixture, NickJoin)
{
    struct Case {
        const char* name;
        QStringList before;
        const char* LLega;
        bool movement;
        QStringList ignored;
        QStringList after;
        QList<int> icons;
        QStringList notices;
    };
    // Every join notice ends in the reset character, so expected strings append it.
    const QString joined = QStringLiteral(" ] a Entrado a amigos.") + kReset;
    // Icons: 1 for an ordinary user, 4 for a prefixed nick, 3 for the own nick, and 2 for a nick
    // the host ignores regardless of letter case. A nick already listed is announced again but not
    // added twice. An empty list gains no one, yet the notice still shows.
    const Case cases[] = {
        {"a new nick is added with icon 1 and announced", {"x"}, "ana", true, {}, {"x", "ana"}, {1, 1},
         {"<font color=Silver> [ ana" + joined}},
        {"a join into an empty list adds nothing but is announced", {}, "ana", true, {}, {}, {},
         {"<font color=Silver> [ ana" + joined}},
        {"a listed nick is not added twice and is announced again", {"x", "ana"}, "ana", true, {}, {"x", "ana"},
         {1, 1}, {"<font color=Silver> [ ana" + joined}},
        {"a prefixed nick shows clean with icon 4", {"x"}, "@ana", true, {}, {"x", "ana"}, {1, 4},
         {"<font color=Silver> [ ana" + joined}},
        {"the own nick gets icon 3", {"x"}, "yo", true, {}, {"x", "yo"}, {1, 3},
         {"<font color=Silver> [ yo" + joined}},
        {"an ignored nick gets icon 2", {"x"}, "Ana", true, {"ana"}, {"x", "Ana"}, {1, 2},
         {"<font color=Silver> [ Ana" + joined}},
        {"without movement notices the list still changes", {"x"}, "ana", false, {}, {"x", "ana"}, {1, 1}, {}},
        {"angle brackets of a nick are escaped in the notice", {"x"}, "a<b>", true, {}, {"x", "a<b>"}, {1, 1},
         {"<font color=Silver> [ a&lt;b&gt;" + joined}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingRoomHost h;
        h.state.CurrentNick = QStringLiteral("yo");
        h.opts.ShowUserMovement = c.movement;
        h.ignored = c.ignored;
        auto* v = new test::FakeHtmlView;
        FrmRoom r(h, QStringLiteral("amigos"), std::unique_ptr<platform::HtmlView>(v));
        for (const QString& n : c.before)
            r.users().add(n, conversations::kIconUser, QStringLiteral("otra-") + n);

        // "ip-nueva" differs from every "otra-" address, so no clones are reported here.
        r.NickJoin(QString::fromLatin1(c.LLega), QStringLiteral("ip-nueva"));

        EXPECT_EQ(r.users().nicks(), c.after);
        QList<int> got;
        for (int i = 0; i < r.users().count(); ++i)
            got.append(r.users().at(i).icon);
        EXPECT_EQ(got, c.icons);
        EXPECT_EQ(v->statements, statementsFor(c.notices));
        EXPECT_EQ(r.Text1(), QString::number(c.after.size()));
    }
}

// The joining entry keeps the address it joined with. Only the current nick gets the own-nick
// colour, and others get the default.
TEST_F(RoomFixture, NickJoinKeepsTheAddressAndColoursTheOwnEntry)
{
    list({"x"});
    room.NickJoin(QStringLiteral("yo"), QStringLiteral("v-yo"));
    room.NickJoin(QStringLiteral("Zoe"), QStringLiteral("v-zoe"));
    EXPECT_EQ(room.users().at(1).virtualIp, QStringLiteral("v-yo"));
    EXPECT_EQ(room.users().at(1).color, conversations::kOwnNickColor);
    EXPECT_EQ(room.users().at(2).color, conversations::kDefaultColor);
}

// ana and eva share pepe's address "casa", while luis does not. Each clone line names the other
// nick in list order and pepe as received, with "@". The join notice shows the cleaned "pepe".
// Console lines use a different layout, with no blank after "[" and a closing "!".
TEST_F(RoomFixture, ClonesAreReportedOncePerOtherNickWithTheNickAsReceived)
{
    room.users().add(QStringLiteral("ana"), 1, QStringLiteral("casa"));
    room.users().add(QStringLiteral("luis"), 1, QStringLiteral("otra"));
    room.users().add(QStringLiteral("eva"), 1, QStringLiteral("casa"));

    room.NickJoin(QStringLiteral("@pepe"), QStringLiteral("casa"));

    EXPECT_EQ(view->statements,
              statementsFor({"<font color=Silver> [ pepe ] a Entrado a amigos." + QString(kReset),
                             "<font color=Silver> Clones [ @pepe | ana ]" + QString(kReset),
                             "<font color=Silver> Clones [ @pepe | eva ]" + QString(kReset)}));
    EXPECT_EQ(host.console, (QStringList{"<!> Clones [@pepe | ana ] !", "<!> Clones [@pepe | eva ] !"}));

    // A second join of the same nick checks again; movement off silences it.
    view->statements.clear();
    host.console.clear();
    // With movement notices off, both the view lines and the console lines are skipped.
    host.opts.ShowUserMovement = false;
    room.NickJoin(QStringLiteral("@pepe"), QStringLiteral("casa"));
    EXPECT_TRUE(view->statements.isEmpty());
    EXPECT_TRUE(host.console.isEmpty());
}

// Eight listed clones: five are named one per line, and the remaining three are summed up in a
// single "y 3 mas" line.
TEST_F(RoomFixture, ClonesBeyondFiveAreCountedInOneLine)
{
    for (int i = 0; i < 8; ++i)
        room.users().add(QStringLiteral("c%1").arg(i), 1, QStringLiteral("casa"));

    room.NickJoin(QStringLiteral("pepe"), QStringLiteral("casa"));

    QStringList shown{"<font color=Silver> [ pepe ] a Entrado a amigos." + QString(kReset)};
    QStringList console;
    for (int i = 0; i < 5; ++i) {
        shown.append(QStringLiteral("<font color=Silver> Clones [ pepe | c%1 ]").arg(i) + kReset);
        console.append(QStringLiteral("<!> Clones [pepe | c%1 ] !").arg(i));
    }
    // pepe itself joined the list too: the other three clones and nobody else.
    shown.append("<font color=Silver> Clones [ pepe | y 3 mas ]" + QString(kReset));
    console.append(QStringLiteral("<!> Clones [pepe | y 3 mas ] !"));
    EXPECT_EQ(view->statements, statementsFor(shown));
    EXPECT_EQ(host.console, console);
}

// The list holds "ana", "Ana", "bob", "ana". Removal takes the first entry equal in letter case,
// so "BOB" finds nothing. A nick not found leaves both the list and the view untouched. The quit
// reason is shown as given, with no second escaping. The part notice still shows the room even
// when another channel name is passed.
TEST_F(RoomFixture, LeavingEventsRemoveTheFirstExactEntryAndAnnounceOnlyThen)
{
    using Event = void (*)(FrmRoom&);
    struct Case {
        const char* name;
        Event event;
        bool movement;
        QStringList after;
        QString notice;  // empty: none
    };
    const QString r = QString(kReset);
    const Case cases[] = {
        {"part", [](FrmRoom& f) { f.NickPart(QStringLiteral("ana"), QStringLiteral("amigos")); }, true,
         {"Ana", "bob", "ana"}, "<font color=Silver> [ ana ] a Salido de amigos. " + r},
        {"part of an absent nick", [](FrmRoom& f) { f.NickPart(QStringLiteral("zoe"), QStringLiteral("amigos")); },
         true, {"ana", "Ana", "bob", "ana"}, {}},
        {"part in another letter case", [](FrmRoom& f) { f.NickPart(QStringLiteral("BOB"), QStringLiteral("amigos")); },
         true, {"ana", "Ana", "bob", "ana"}, {}},
        {"part without movement notices", [](FrmRoom& f) { f.NickPart(QStringLiteral("bob"), QStringLiteral("x")); },
         false, {"ana", "Ana", "ana"}, {}},
        {"kick", [](FrmRoom& f) { f.nickexpulsado(QStringLiteral("op"), QStringLiteral("bob"), QStringLiteral("amigos")); },
         true, {"ana", "Ana", "ana"}, "<font color=Silver> [ op ] a  Expulsado a  [ bob ] en amigos" + r},
        {"kick of an absent nick",
         [](FrmRoom& f) { f.nickexpulsado(QStringLiteral("op"), QStringLiteral("zoe"), QStringLiteral("amigos")); },
         true, {"ana", "Ana", "bob", "ana"}, {}},
        {"quit", [](FrmRoom& f) { f.NickClose(QStringLiteral("ana"), QStringLiteral("me voy")); }, true,
         {"Ana", "bob", "ana"}, "<font color=Silver> [ ana ] a cerrado su Cliente [ me voy ] " + r},
        {"quit of a nick this room never listed",
         [](FrmRoom& f) { f.NickClose(QStringLiteral("zoe"), QStringLiteral("adios")); }, true,
         {"ana", "Ana", "bob", "ana"}, {}},
        {"quit with an escaped reason stays as given",
         [](FrmRoom& f) { f.NickClose(QStringLiteral("bob"), QStringLiteral("&lt;b&gt;")); }, true,
         {"ana", "Ana", "ana"}, "<font color=Silver> [ bob ] a cerrado su Cliente [ &lt;b&gt; ] " + r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingRoomHost h;
        h.opts.ShowUserMovement = c.movement;
        auto* v = new test::FakeHtmlView;
        FrmRoom f(h, QStringLiteral("amigos"), std::unique_ptr<platform::HtmlView>(v));
        for (const char* n : {"ana", "Ana", "bob", "ana"})
            f.users().add(QString::fromLatin1(n));

        c.event(f);

        EXPECT_EQ(f.users().nicks(), c.after);
        // An empty expected notice stands for "no statement at all".
        EXPECT_EQ(v->statements, c.notice.isEmpty() ? QStringList() : statementsFor({c.notice}));
        EXPECT_EQ(f.Text1(), QString::number(c.after.size()));
    }
}

// A renamed entry is removed and added again at the end, with the new address. It gets icon 3 when
// the new nick is the one the user asked for, or when the own nick changes. The own-nick colour
// applies only when the new nick is the current one. An ignored new nick gets icon 2 and the
// ignored colour. A change of the own nick is passed to the host even when the list lacks it.
TEST_F(RoomFixture, NickChange)
{
    struct Case {
        const char* name;
        const char* Cambiante;
        const char* NickNuevo;
        const char* invitado;
        QStringList ignored;
        QStringList before;
        QStringList after;
        int icon;  // of the renamed entry
        int color;
        QStringList ownChanges;
        bool announced;
    };
    const QStringList all = {"yo", "ana", "bob"};
    const Case cases[] = {
        {"another user moves to the end with icon 1", "ana", "anita", "", {}, all, {"yo", "bob", "anita"}, 1,
         conversations::kDefaultColor, {}, true},
        {"the nick the user asked for gets icon 3", "ana", "nuevo", "nuevo", {}, all, {"yo", "bob", "nuevo"}, 3,
         conversations::kDefaultColor, {}, true},
        {"the own nick changing is saved and coloured when current", "yo", "yo", "", {}, all, {"ana", "bob", "yo"},
         3, conversations::kOwnNickColor, {"yo"}, true},
        {"the own nick changing away gets icon 3", "yo", "otro", "", {}, all, {"ana", "bob", "otro"}, 3,
         conversations::kDefaultColor, {"otro"}, true},
        {"an ignored new nick gets icon 2", "ana", "Troll", "", {"troll"}, all, {"yo", "bob", "Troll"}, 2,
         conversations::kIgnoredColor, {}, true},
        {"an absent nick changes nothing", "zoe", "zoe2", "", {}, all, all, -1, 0, {}, false},
        {"the own nick absent from the list is still saved", "yo", "yo2", "", {}, {"ana", "bob"}, {"ana", "bob"}, -1,
         0, {"yo2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingRoomHost h;
        h.state.CurrentNick = QStringLiteral("yo");
        h.ignored = c.ignored;
        auto* v = new test::FakeHtmlView;
        FrmRoom f(h, QStringLiteral("amigos"), std::unique_ptr<platform::HtmlView>(v));
        for (const QString& n : c.before)
            f.users().add(n, 1, QStringLiteral("old"));

        f.NickChange(QString::fromLatin1(c.Cambiante), QString::fromLatin1(c.NickNuevo),
                     QString::fromLatin1(c.invitado), QStringLiteral("nueva-ip"));

        EXPECT_EQ(f.users().nicks(), c.after);
        EXPECT_EQ(h.ownNickChanges, c.ownChanges);
        // An icon of −1 marks cases with no renamed entry to inspect.
        if (c.icon > 0) {
            const conversations::UserEntry& e = f.users().at(f.users().count() - 1);
            EXPECT_EQ(e.icon, c.icon);
            EXPECT_EQ(e.color, c.color);
            EXPECT_EQ(e.virtualIp, QStringLiteral("nueva-ip"));
        }
        const QString notice = QStringLiteral("<font color=Silver> [ ") + QString::fromLatin1(c.Cambiante) +
                               QStringLiteral(" ] a Cambiado su Nick por [ ") + QString::fromLatin1(c.NickNuevo) +
                               QStringLiteral(" ]. ") + kReset;
        EXPECT_EQ(v->statements, c.announced ? statementsFor({notice}) : QStringList());
    }
}

// Prefixed names get icon 4, and "yo" gets icon 3 with the own-nick colour; a names reply draws
// nothing. In later lines, nicks already present are skipped. Empty tokens from a doubled blank,
// and a bare "@" (empty once cleaned), add nobody, so only eva and then zoe join, for 8 in all.
TEST_F(RoomFixture, NamesReplyAddsEveryNameOnceWithItsIcon)
{
    list({"ya"});
    EXPECT_TRUE(room.addNames(QStringLiteral("@ana +bob yo carla @+dan")));
    EXPECT_EQ(room.users().nicks(), (QStringList{"ya", "ana", "bob", "yo", "carla", "dan"}));
    EXPECT_EQ(icons(), (QList<int>{1, 4, 4, 3, 1, 4}));
    EXPECT_EQ(room.users().at(3).color, conversations::kOwnNickColor);
    EXPECT_EQ(room.Text1(), QStringLiteral("6"));
    EXPECT_TRUE(view->statements.isEmpty());

    // A second reply line repeats nobody; a doubled blank does not cut the list.
    room.addNames(QStringLiteral("ana  eva"));
    EXPECT_EQ(room.users().nicks().mid(6), (QStringList{"eva"}));
    room.addNames(QStringLiteral("@ zoe ya"));
    EXPECT_EQ(room.users().nicks().mid(7), (QStringList{"zoe"}));
    EXPECT_EQ(room.users().count(), 8);
}

// Every seventh name carries "@", so index 7 ("@u7") is prefixed. The whole reply arrives as one
// rowsInserted signal. After the even nicks part, 10000 remain, and u19999 is found at 9999, so
// the lookup index has followed each removal.
TEST_F(RoomFixture, NamesReplyOfTwentyThousandNicksIsOneBatchWithHashedLookups)
{
    QStringList names;
    for (int i = 0; i < 20000; ++i)
        names.append((i % 7 == 0 ? QStringLiteral("@u") : QStringLiteral("u")) + QString::number(i));
    int insertions = 0;
    QObject::connect(&room.users(), &conversations::UserList::rowsInserted, [&](int, int) { ++insertions; });

    EXPECT_TRUE(room.addNames(names.join(u' ')));

    EXPECT_EQ(insertions, 1);
    EXPECT_EQ(room.Text1(), QStringLiteral("20000"));
    EXPECT_EQ(room.users().indexOf(QStringLiteral("u19999")), 19999);
    EXPECT_EQ(room.users().at(7).icon, conversations::kIconPrefixed);
    // Every departure finds its nick through the index, not a walk of the list.
    for (int i = 0; i < 20000; i += 2)
        room.NickPart(QStringLiteral("u") + QString::number(i), QStringLiteral("amigos"));
    EXPECT_EQ(room.users().count(), 10000);
    EXPECT_EQ(room.users().indexOf(QStringLiteral("u19999")), 9999);
}

// ignora finds "Ana" from "ana" or "ANA"; "-" restores the user icon and default colour, and other
// entries stay untouched.
TEST_F(RoomFixture, IgnoraMarksTheEntryWhateverItsLetterCase)
{
    list({"x", "Ana"});
    room.ignora(QStringLiteral("ana"), QStringLiteral("+"));
    EXPECT_EQ(room.users().at(1).icon, conversations::kIconIgnored);
    EXPECT_EQ(room.users().at(1).color, conversations::kIgnoredColor);
    room.ignora(QStringLiteral("ANA"), QStringLiteral("-"));
    EXPECT_EQ(room.users().at(1).icon, conversations::kIconUser);
    EXPECT_EQ(room.users().at(1).color, conversations::kDefaultColor);
    EXPECT_EQ(room.users().at(0).icon, conversations::kIconUser);
}

// Bold is character 2 and italic 22, while underline, never toggled, stays empty. Fore entry 5
// gives colour code "04", and back entry 12 gives "0,11". The channel is "#" plus the room. The
// text goes out untrimmed. The host's "[decorado]" rewrite of Says never reaches the box: a click
// leaves " hola " there.
TEST_F(RoomFixture, SendingUsesTheWindowsCodesAndRoom)
{
    room.toggleBold();
    room.toggleItalic();
    room.chooseForeColor(5);
    room.chooseBackColor(12);
    room.setText2(QStringLiteral(" hola "));

    room.sendClicked();
    EXPECT_EQ(room.Text2(), QStringLiteral(" hola "));  // a click leaves the text

    room.enterPressed();
    EXPECT_EQ(room.Text2(), QString());  // Enter empties the box

    ASSERT_EQ(host.roomMsgs.size(), 2);
    for (const auto& call : host.roomMsgs) {
        EXPECT_EQ(call.Says, QStringLiteral(" hola "));
        EXPECT_EQ(call.Canalillo, QStringLiteral("#amigos"));
        EXPECT_EQ(call.Negrita, QString(QChar(2)));
        EXPECT_EQ(call.Subrayada, QString());
        EXPECT_EQ(call.Italica, QString(QChar(22)));
        EXPECT_EQ(call.color1, kColor + QStringLiteral("04"));
        EXPECT_EQ(call.color2, kColor + QStringLiteral("0,11"));
    }
}

// Each button's caption shows its letter when off and "-" when on, and toggling twice returns both
// the caption and the code to the start.
TEST_F(RoomFixture, StyleButtonsToggleTheirCodeAndCaption)
{
    struct Case {
        const char* name;
        void (FrmRoom::*toggle)();
        QString (FrmRoom::*caption)() const;
        QString conversations::RoomStyleCodes::*code;
        const char* letter;
        QChar character;
    };
    const Case cases[] = {
        {"bold", &FrmRoom::toggleBold, &FrmRoom::boldCaption, &conversations::RoomStyleCodes::Bold, "N", QChar(2)},
        {"underline", &FrmRoom::toggleUnderline, &FrmRoom::underlineCaption,
         &conversations::RoomStyleCodes::Underline, "S", QChar(31)},
        {"italic", &FrmRoom::toggleItalic, &FrmRoom::italicCaption, &conversations::RoomStyleCodes::Italic, "I",
         QChar(22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((room.*c.caption)(), QString::fromLatin1(c.letter));
        (room.*c.toggle)();
        EXPECT_EQ((room.*c.caption)(), QStringLiteral("-"));
        EXPECT_EQ(room.styleCodes().*c.code, QString(c.character));
        (room.*c.toggle)();
        EXPECT_EQ((room.*c.caption)(), QString::fromLatin1(c.letter));
        EXPECT_EQ(room.styleCodes().*c.code, QString());
    }
}

// Entries 1 to 16 map to colour number entry − 1: two digits for the foreground, unpadded after
// "0," for the background. So entry 11 gives "10" and "0,10". Entry 17 clears the code, while
// entry 0, meaning no selection, keeps the previous one.
TEST_F(RoomFixture, PickerEntriesGiveTheirColourCodes)
{
    struct Case {
        const char* name;
        int entry;
        QString fore;
        QString back;
    };
    const Case cases[] = {
        {"first entry, white", 1, kColor + QStringLiteral("00"), kColor + QStringLiteral("0,0")},
        {"red", 5, kColor + QStringLiteral("04"), kColor + QStringLiteral("0,4")},
        {"two digits", 11, kColor + QStringLiteral("10"), kColor + QStringLiteral("0,10")},
        {"last swatch, gray", 16, kColor + QStringLiteral("15"), kColor + QStringLiteral("0,15")},
        {"entry 17 has no code", 17, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(conversations::roomForeColorCode(c.entry), c.fore);
        EXPECT_EQ(conversations::roomBackColorCode(c.entry), c.back);
        room.chooseForeColor(c.entry);
        room.chooseBackColor(c.entry);
        EXPECT_EQ(room.styleCodes().ForeColor, c.fore);
        EXPECT_EQ(room.styleCodes().BackColor, c.back);
    }
    // No selection keeps the choice.
    room.chooseForeColor(5);
    room.chooseForeColor(0);
    EXPECT_EQ(room.styleCodes().ForeColor, kColor + QStringLiteral("04"));
}

// A PART is sent only when the socket is up and the state says connected. Closing twice sends at
// most once and emits closed only once.
TEST_F(RoomFixture, ClosingSaysGoodbyeOnlyWhenConnected)
{
    struct Case {
        const char* name;
        bool socketUp;
        bool isConnected;
        QStringList sent;
    };
    const QString part = QStringLiteral("PART #amigos :Zuv_Platicon [") + kFarewell + QStringLiteral(" Bye :D ]");
    const Case cases[] = {
        {"connected", true, true, {part}},
        {"socket up but not registered as connected", true, false, {}},
        {"flag on but socket gone", false, true, {}},
        {"disconnected", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingRoomHost h;
        h.socketUp = c.socketUp;
        h.state.IsConnected = c.isConnected;
        FrmRoom f(h, QStringLiteral("Amigos"), std::make_unique<test::FakeHtmlView>());
        int closes = 0;
        QObject::connect(&f, &FrmRoom::closed, [&] { ++closes; });
        f.close();
        f.close();
        EXPECT_EQ(h.sent, c.sent);
        EXPECT_EQ(closes, 1);
        EXPECT_TRUE(f.isClosed());
    }
}

// The address between brackets is whatever the host's farewellAddress returns at close time.
TEST_F(RoomFixture, FarewellCarriesTheConfiguredAddress)
{
    host.farewell = QStringLiteral("https://chat.example.net/");
    room.close();
    EXPECT_EQ(host.sent, QStringList{"PART #amigos :Zuv_Platicon [https://chat.example.net/ Bye :D ]"});
}

// After closing, new messages are not drawn and Enter passes nothing to the host.
TEST_F(RoomFixture, AClosedWindowShowsAndSendsNothing)
{
    room.close();
    room.New_msg(QStringLiteral("tarde"));
    room.setText2(QStringLiteral("hola"));
    room.enterPressed();
    EXPECT_TRUE(view->statements.isEmpty());
    EXPECT_TRUE(host.roomMsgs.isEmpty());
}

// Clearing sets the view's source to empty once. Saving hands the host the window's own view.
TEST_F(RoomFixture, MenuEntriesClearAndSaveTheView)
{
    room.New_msg(QStringLiteral("algo"));
    room.clearView();
    EXPECT_EQ(view->source, QString());
    EXPECT_EQ(view->sets, 1);
    room.save();
    ASSERT_EQ(host.savedViews.size(), 1);
    EXPECT_EQ(host.savedViews.first(), view);
}

// listReleased returns whether the pop-up opens: a left release only selects, and a right release
// selects and opens it. The ignore caption follows the host's case-insensitive ignore check, so
// "Troll" offers "Designorar". An index outside the list changes nothing.
TEST_F(RoomFixture, ReleasingOverTheListSelectsANickAndOpensThePopupOnRightButton)
{
    list({"ana", "Troll"});
    host.ignored = {"troll"};

    EXPECT_FALSE(room.listReleased(0, false));
    EXPECT_EQ(host.selected, QStringLiteral("ana"));

    EXPECT_TRUE(room.listReleased(0, true));
    EXPECT_EQ(room.ignoreCaption(), QStringLiteral("Ignorar a: ana"));
    EXPECT_EQ(room.whoisCaption(), QStringLiteral("Quien es: ana"));

    EXPECT_TRUE(room.listReleased(1, true));
    EXPECT_EQ(host.selected, QStringLiteral("Troll"));
    EXPECT_EQ(room.ignoreCaption(), QStringLiteral("Designorar a: Troll"));

    // Nothing under the pointer: nothing changes and no pop-up.
    EXPECT_FALSE(room.listReleased(-1, true));
    EXPECT_FALSE(room.listReleased(5, true));
    EXPECT_EQ(host.selected, QStringLiteral("Troll"));
}

// mention appends the selected nick to the input, wrapped in coloured brackets. toggleIgnore
// alternates "+" and "-" through the host. copyNick puts the nick on the clipboard and clears the
// selection.
TEST_F(RoomFixture, PopupEntriesActOnTheSelectedNick)
{
    list({"ana"});
    room.listReleased(0, true);

    room.whois();
    EXPECT_EQ(host.sent, QStringList{"WHOIS ana"});

    room.setText2(QStringLiteral("hola"));
    room.mention();
    EXPECT_EQ(room.Text2(), QStringLiteral("hola") + kColor + "04 (]" + kColor + "07 ana " + kColor + "04[)" + kColor +
                                "01 ");

    room.toggleIgnore();
    EXPECT_EQ(host.ignoreCalls, QStringList{"+ana"});
    EXPECT_EQ(room.ignoreCaption(), QStringLiteral("Designorar a: ana"));
    room.toggleIgnore();
    EXPECT_EQ(host.ignoreCalls, (QStringList{"+ana", "-ana"}));
    EXPECT_EQ(room.ignoreCaption(), QStringLiteral("Ignorar a: ana"));

    room.copyNick();
    EXPECT_EQ(host.dialogBox.clipboard, QStringLiteral("ana"));
    EXPECT_EQ(host.selected, QString());
}

// A double-click past the list's end opens nothing. privateFree asks for a nick each time, and an
// empty answer opens no window.
TEST_F(RoomFixture, PrivateWindowsOpenFromTheListAndFromTheInputBox)
{
    list({"ana", "bob"});
    room.listDoubleClicked(1);
    room.listDoubleClicked(9);
    EXPECT_EQ(host.privates, QStringList{"bob"});

    host.dialogBox.inputAnswers = {QStringLiteral("carla"), QString()};
    room.privateFree();
    room.privateFree();
    EXPECT_EQ(host.dialogBox.inputPrompts,
              QStringList(2, QStringLiteral("Introduce Nick con quien quieres comunicarte.")));
    EXPECT_EQ(host.privates, (QStringList{"bob", "carla"}));
}

}  // namespace
