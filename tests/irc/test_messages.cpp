/*
 * Drives CommandDispatcher::processCommand with raw server lines against a RecordingContext and
 * compares every list the context records with what each case expects. Each case starts from a
 * fresh context in which the own nick is pepe and the main room is #sala. Its setup may switch
 * options, open rooms or ignore users, and only then is the dispatcher built. The routing table
 * covers room and private messages, notices, the memo service, CTCP actions and requests, the
 * capitals complaint, and the private-message options when private windows are off. A second test
 * follows the public flood check across several senders.
 */
#include "irc/CommandDispatcher.h"
#include "RecordingContext.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using quibra::irc::CommandDispatcher;
using quibra::irc::OptionSwitches;
using quibra::test::RecordingContext;

namespace {

// In the expectations, R closes main-view messages and actions, while room-view messages carry no
// R.
const QString R = QString(QChar(15));
// C01 comes before and after the sender's name in the table that shows a private when private
// windows are off.
const QString C01 = QString(QChar(3)) + QStringLiteral("01");

// Each list is compared with the same-named list on the context, and an empty list means nothing
// may be recorded there. So a case names only the outlets it expects, keeping the declared field
// order that designated initializers require.
struct Expect {
    // Entries pair a target and a text with "|": the room without its hash in roomViews, the
    // sender in privates and statusChecks, and "#room" in composed.
    QStringList mainView, roomViews, privates, composed, shown, alerts, memos, statusChecks, answered, ignored;
};

// Lines are processed in order by one dispatcher, so a case with two lines sees whatever the first
// one left behind.
struct Case {
    const char* name;
    std::function<void(RecordingContext&)> setup;
    QStringList lines;
    Expect expect;
};

// Keeps the defaults the loop sets.
void none(RecordingContext&) {}

const QString A = QString(QChar(1));  // CTCP mark
// What a CTCP ACTION from ana shows.
QString anaDoes(const QString& text)
{
    // Callers pass the text as the view shows it, already escaped where it had angle brackets; no
    // escaping is added here.
    return QStringLiteral("<font color='#800080'>* ana ") + text + R;
}

// Expected in the main view for each private while AlertPrivatesInChat keeps the value it has when
// no setup touches it.
const QString kPrivAlert = QStringLiteral("<font color=Gray> [<b><u>ana </u></b>] intentando comunicacion privada.  ") + R;

TEST(Messages, RoutingTable)
{
    // Room names are compared in lower case. A message to a name without a hash takes "PRIVMSG
    // sala" as its room. A private to the own nick matches in any letter case, and its text is
    // shown whole even when it holds command words. An alert comes only from MeMO in those exact
    // capitals with a new memo, and a user typing "MeMO!" in a room is a plain message.
    const Case cases[] = {
        {"room message in the main room", none, {":ana!a@h PRIVMSG #sala :hola <b>"},
         {.mainView = {"<b> ana :</B>  hola &lt;b&gt;" + R}}},
        {"main room compared in lower case", none, {":ana!a@h PRIVMSG #Sala :hola"},
         {.mainView = {"<b> ana :</B>  hola" + R}}},
        {"other room goes to its window", none, {":ana!a@h PRIVMSG #musica :hola"},
         {.roomViews = {"musica|<b> ana :</B>  hola"}}},
        {"hostile nick is escaped", none, {":<script>!a@h PRIVMSG #sala :x"},
         {.mainView = {"<b> &lt;script&gt; :</B>  x" + R}}},
        {"ignored sender is not shown", [](RecordingContext& c) { c.ignored = {"ANA"}; },
         {":ana!a@h PRIVMSG #sala :hola"}, {.ignored = {"ANA"}}},
        {"capital complaint once, to the main room, also for ignored users",
         [](RecordingContext& c) {
             c.opts.ComplainAboutCapitals = true;
             // The complaint is composed once for "#sala", the main room, even though the capitals
             // came in #musica and ana is ignored; nothing is shown, because ana is ignored.
             c.ignored = {"ana"};
         },
         {":ana!a@h PRIVMSG #musica :HOLA A TODOS"},
         {.composed = {"#sala|ana desactiva las mayusculas por favor. Gracias"}, .ignored = {"ana"}}},
        {"no complaint without capitals", [](RecordingContext& c) { c.opts.ComplainAboutCapitals = true; },
         {":ana!a@h PRIVMSG #sala :hola"}, {.mainView = {"<b> ana :</B>  hola" + R}}},
        {"no hash: the command is read as the room, which has no window", none, {":ana!a@h PRIVMSG sala :hola"},
         {.roomViews = {"PRIVMSG sala|<b> ana :</B>  hola"}}},
        {"private opens a conversation", none, {":ana!a@h PRIVMSG pepe :hola"},
         {.mainView = {kPrivAlert}, .privates = {"ana|hola"}}},
        {"private to the own nick in other capitals", none, {":ana!a@h PRIVMSG PePe :hola"},
         {.mainView = {kPrivAlert}, .privates = {"ana|hola"}}},
        {"private with PING JOIN QUIT shown whole", none, {":ana!a@h PRIVMSG pepe :PING JOIN QUIT PRIVMSG x"},
         {.mainView = {kPrivAlert}, .privates = {"ana|PING JOIN QUIT PRIVMSG x"}}},
        {"private alert in chat can be off", [](RecordingContext& c) { c.opts.AlertPrivatesInChat = false; },
         {":ana!a@h PRIVMSG pepe :hola"}, {.privates = {"ana|hola"}}},
        {"without windows: read in the main view",
         [](RecordingContext& c) {
             c.opts.AllowPrivateWindows = false;
             c.opts.ReadPrivatesInChat = true;
         },
         {":ana!a@h PRIVMSG pepe :hola"},
         {.mainView = {kPrivAlert, "<table border='1' width=100% bordercolor='Black'><tr><td>" + C01 + "ana " + C01 +
                                       " : hola</font></td></tr></table>"},
          .statusChecks = {"ana|hola"}}},
        {"without windows: read in the secondary rooms",
         [](RecordingContext& c) {
             c.opts.AllowPrivateWindows = false;
             c.opts.ReadPrivatesInChat = true;
             // With VerPriv at 1, the expectation shows the table in every open room instead of
             // the main view, which is why rooms are opened below.
             c.opts.VerPriv = 1;
             // Off, so the main view stays empty and the room views hold the whole result.
             c.opts.AlertPrivatesInChat = false;
             c.openRooms = {"musica", "amigos"};
         },
         {":ana!a@h PRIVMSG pepe :hola"},
         {.roomViews = {"musica|<table border='1' width=100% bordercolor='Black'><tr><td>" + C01 + "ana " + C01 +
                            " : hola</font></td></tr></table>",
                        "amigos|<table border='1' width=100% bordercolor='Black'><tr><td>" + C01 + "ana " + C01 +
                            " : hola</font></td></tr></table>"},
          .statusChecks = {"ana|hola"}}},
        {"without windows: publish to all rooms, never to #",
         [](RecordingContext& c) {
             c.opts.AllowPrivateWindows = false;
             c.opts.PublishPrivates = true;
             // With PubPriv at 2, the notice is composed for the main room and for every open
             // room.
             c.opts.PubPriv = 2;
             c.opts.AlertPrivatesInChat = false;
             // The empty room name yields no bare "#" target.
             c.openRooms = {"musica", ""};
         },
         {":ana!a@h PRIVMSG pepe :hola"},
         {.composed = {"#sala|[ana ] Te Comenta Por Privado :  hola", "#musica|[ana ] Te Comenta Por Privado :  hola"},
          .statusChecks = {"ana|hola"}}},
        {"without windows: the answering machine replies",
         [](RecordingContext& c) {
             c.opts.AllowPrivateWindows = false;
             // Without windows, the answering machine answers the sender once, and the text still
             // reaches statusChecks.
             c.opts.AnsweringMachineOn = true;
             c.opts.AlertPrivatesInChat = false;
         },
         {":ana!a@h PRIVMSG pepe :hola"}, {.statusChecks = {"ana|hola"}, .answered = {"ana"}}},
        {"with windows the answering machine is not asked",
         [](RecordingContext& c) { c.opts.AnsweringMachineOn = true; }, {":ana!a@h PRIVMSG pepe :hola"},
         {.mainView = {kPrivAlert}, .privates = {"ana|hola"}}},
        {"notice goes to the console", none, {":NiCK!s@h NOTICE pepe :Tu nick esta registrado"},
         {.shown = {"Tu nick esta registrado"}}},
        {"notice without colon", none, {":srv NOTICE pepe hola"}, {.shown = {"pepe hola"}}},
        {"IP_LOOKUP notice shows nothing", none, {":srv NOTICE pepe :*** IP_LOOKUP done"}, {}},
        {"memo service notice with a new memo raises an alert", none,
         {":MeMO!s@h PRIVMSG pepe :Tienes un nuevo memo, /msg MeMO READ 1"},
         {.alerts = {"MEMO|Nuevo Memo|"}, .memos = {"pepe :Tienes un nuevo memo, /msg MeMO READ 1"}}},
        {"memo service in other capitals, no alert, goes on", none, {":memo!s@h NOTICE pepe :Lista vacia"},
         {.shown = {"Lista vacia"}, .memos = {"@h NOTICE pepe :Lista vacia"}}},
        {"action in the main room", none, {":ana!a@h PRIVMSG #sala :" + A + "ACTION saluda a <todos>" + A},
         {.mainView = {anaDoes("saluda a &lt;todos&gt;")}}},
        {"action in another room goes to its window", none, {":ana!a@h PRIVMSG #musica :" + A + "ACTION baila" + A},
         {.roomViews = {"musica|" + anaDoes("baila")}}},
        {"action without the closing mark", none, {":ana!a@h PRIVMSG #sala :" + A + "ACTION baila"},
         {.mainView = {anaDoes("baila")}}},
        {"action from a hostile nick is escaped", none, {":<b>!a@h PRIVMSG #sala :" + A + "ACTION x" + A},
         {.mainView = {"<font color='#800080'>* &lt;b&gt; x" + R}}},
        {"action from an ignored sender is not shown", [](RecordingContext& c) { c.ignored = {"ana"}; },
         {":ana!a@h PRIVMSG #sala :" + A + "ACTION baila" + A}, {.ignored = {"ana"}}},
        {"the capital complaint reads the action's text, not the word ACTION",
         [](RecordingContext& c) { c.opts.ComplainAboutCapitals = true; },
         {":ana!a@h PRIVMSG #sala :" + A + "ACTION baila" + A, ":ana!a@h PRIVMSG #sala :" + A + "ACTION GRITA" + A},
         {.mainView = {anaDoes("baila"), anaDoes("GRITA")},
          .composed = {"#sala|ana desactiva las mayusculas por favor. Gracias"}}},
        {"private action goes to the private window", none, {":ana!a@h PRIVMSG pepe :" + A + "ACTION te saluda" + A},
         {.mainView = {kPrivAlert}, .privates = {"ana|" + anaDoes("te saluda")}}},
        {"private action without windows: shown, published and answered",
         [](RecordingContext& c) {
             // All four private options at once: the action is shown in a table in the main view,
             // and it is published, checked and answered as the plain text "* ana te saluda".
             c.opts.AllowPrivateWindows = false;
             c.opts.ReadPrivatesInChat = true;
             c.opts.PublishPrivates = true;
             c.opts.AnsweringMachineOn = true;
             c.opts.AlertPrivatesInChat = false;
         },
         {":ana!a@h PRIVMSG pepe :" + A + "ACTION te saluda" + A},
         {.mainView = {"<table border='1' width=100% bordercolor='Black'><tr><td>" + C01 + "ana " + C01 + " : " +
                       anaDoes("te saluda") + "</font></td></tr></table>"},
          .composed = {"#sala|[ana ] Te Comenta Por Privado :  * ana te saluda"},
          .statusChecks = {"ana|* ana te saluda"},
          .answered = {"ana"}}},
        {"CTCP requests are named in the console only, never answered",
         [](RecordingContext& c) {
             // The answering machine and the capitals complaint are on, yet CTCP requests reach
             // neither: nothing is answered and "VERSION" or "TIME" draw no complaint.
             c.opts.AllowPrivateWindows = false;
             c.opts.AnsweringMachineOn = true;
             c.opts.ComplainAboutCapitals = true;
         },
         {":ana!a@h PRIVMSG pepe :" + A + "VERSION" + A, ":ana!a@h PRIVMSG pepe :" + A + "PING 12345" + A,
          ":ana!a@h PRIVMSG #sala :" + A + "TIME" + A, ":ana!a@h PRIVMSG pepe :" + A + "FINGER"},
         {.shown = {"<!> CTCP VERSION de ana", "<!> CTCP PING de ana", "<!> CTCP TIME de ana",
                    "<!> CTCP FINGER de ana"}}},
        {"CTCP reply in a notice goes to the console", none,
         {":ana!a@h NOTICE pepe :" + A + "VERSION Otro Cliente 1.0" + A}, {.shown = {"<!> CTCP VERSION de ana"}}},
        {"a mark inside the text is no CTCP", none, {":ana!a@h PRIVMSG #sala :hola " + A + "VERSION" + A},
         {.mainView = {"<b> ana :</B>  hola " + A + "VERSION" + A + R}}},
        {"a user typing MeMO! is not the memo service", none,
         {":ana!a@h PRIVMSG #sala :MeMO!x /msg MeMO READ nuevo"},
         {.mainView = {"<b> ana :</B>  MeMO!x /msg MeMO READ nuevo" + R}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh context for each case, so nothing carries over from one case to the next.
        RecordingContext context;
        // Set before setup, so a case can change them.
        context.state.CurrentNick = QStringLiteral("pepe");
        context.state.CurrentChannel = QStringLiteral("#sala");
        // Setup runs before the dispatcher is built, so options and lists are in place from its
        // construction on.
        c.setup(context);
        CommandDispatcher dispatcher(context);
        for (const QString& line : c.lines)
            dispatcher.processCommand(line);
        EXPECT_EQ(context.mainView, c.expect.mainView);
        EXPECT_EQ(context.roomViews, c.expect.roomViews);
        EXPECT_EQ(context.privates, c.expect.privates);
        EXPECT_EQ(context.composed, c.expect.composed);
        EXPECT_EQ(context.shown, c.expect.shown);
        EXPECT_EQ(context.alerts, c.expect.alerts);
        EXPECT_EQ(context.memos, c.expect.memos);
        EXPECT_EQ(context.statusChecks, c.expect.statusChecks);
        EXPECT_EQ(context.answered, c.expect.answered);
        EXPECT_EQ(context.ignored, c.expect.ignored);
        // No case sends anything to the server; replies and complaints show up in answered and
        // composed instead.
        EXPECT_TRUE(context.sent.isEmpty());
    }
}

TEST(Messages, FloodCheckComparesEachSenderWithThemselves)
{
    RecordingContext context;
    context.state.CurrentNick = QStringLiteral("pepe");
    context.state.CurrentChannel = QStringLiteral("#sala");
    // With this on, a sender who repeats their own line, letter case ignored, is ignored, while
    // the same words from different senders do not count.
    context.opts.PublicAntiflood = true;
    CommandDispatcher dispatcher(context);
    dispatcher.processCommand(QStringLiteral(":ana!a@h PRIVMSG #sala :hola"));
    dispatcher.processCommand(QStringLiteral(":luis!a@h PRIVMSG #sala :HOLA"));
    EXPECT_TRUE(context.ignored.isEmpty());  // two people greeting is not a flood
    // This matches ana's own "hola" once case is ignored, and that repeat is enough to trigger the
    // ignore.
    dispatcher.processCommand(QStringLiteral(":ana!a@h PRIVMSG #sala :HoLa"));
    EXPECT_EQ(context.ignored, QStringList{QStringLiteral("ana")});
    EXPECT_EQ(context.mainView.last(),
              QStringLiteral("<font color=silver>Usuario [ ana ] has ignorado Por Hacer Flood</font>"));
    // Ignoring is local: no command goes out and nothing is composed for the room.
    EXPECT_TRUE(context.sent.isEmpty());
    EXPECT_TRUE(context.composed.isEmpty());
    // Now ignored: the next line is dropped.
    const qsizetype shown = context.mainView.size();
    dispatcher.processCommand(QStringLiteral(":ana!a@h PRIVMSG #sala :otra"));
    // Comparing sizes shows that no line at all was added.
    EXPECT_EQ(context.mainView.size(), shown);
}

}  // namespace
