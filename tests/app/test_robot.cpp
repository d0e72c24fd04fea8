// The robot: its file reader, the sending tick on a hand-advanced clock, and
// the lines it puts on the wire through the wired main window.
#include "app/Robot.h"
#include "common/Cp1252.h"
#include "support/ClientWorld.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace quibra;
using app::Robot;

namespace {

// Writes the bytes to a file named name inside dir and returns its path. It returns an empty
// string when the file cannot be opened or is written short. LoadRobotFile refuses an empty path,
// so a failed write shows up as a list that did not load.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name = QStringLiteral("robot.txt"))
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

TEST(RobotFields, SplitAtCommasAndLineEndsWithoutTheSignature)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList fields;
    };
    // A null string stands for an empty field. Qt compares null and empty strings as equal, so it
    // matches whichever one the reader returns.
    const QString e;
    // Line ends are CR, LF or CRLF, and a final one adds no entry, while a trailing comma does add
    // an empty field. The signature is cut out together with the blanks inside it, so "hola " plus
    // the signature plus "mundo" reads "hola mundo". Bytes that are not valid UTF-8 are read as
    // Windows-1252.
    const Case cases[] = {
        {"a comma splits a line", "Hola, que tal\r\nAdios", {"Hola", "que tal", "Adios"}},
        {"a final line end adds nothing", "uno\ndos\n", {"uno", "dos"}},
        {"an empty line is an empty entry", "uno\r\n\r\ndos\r\n", {"uno", e, "dos"}},
        {"two commas leave an empty field", "a,,b", {"a", e, "b"}},
        {"a comma at the end of a line", "a,\r\nb", {"a", e, "b"}},
        {"a lone CR ends a line too", "a\rb\r", {"a", "b"}},
        {"blanks around a field go", "  a  ,\tb \r\n", {"a", "b"}},
        {"the signature, any case, anywhere",
         "hola _.-+ zuv_tirabol_ridu +-._mundo,x_.-+ ZuV_Tirabol_RidU +-._y_.-+ ZUV_TIRABOL_RIDU +-._z",
         {"hola mundo", "xyz"}},
        {"a line of the signature only becomes empty", "_.-+ Zuv_TiraBol_Ridu +-._\r\nfin", {e, "fin"}},
        {"an empty file", "", {}},
        {"Windows-1252", "caf\xe9, \x80uro \x93ok\x94", {QStringLiteral("caf\u00e9"), QStringLiteral("\u20acuro \u201cok\u201d")}},
        {"UTF-8", "caf\xc3\xa9, ni\xc3\xb1o \xe2\x82\xac", {QStringLiteral("caf\u00e9"), QStringLiteral("ni\u00f1o \u20ac")}},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbfhola,adios", {"hola", "adios"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SCOPED_TRACE puts the case's label on any failure inside this pass of the loop.
        EXPECT_EQ(app::robotFields(c.bytes), c.fields);
    }
}

TEST(RobotFields, EveryWindows1252ByteComesBackUnchanged)
{
    // All the high bytes, the five undefined ones included; a blank at each
    // end would be trimmed, so the field starts and ends with a letter.
    QByteArray high;
    // These are 128 bytes, 0x80 to 0xFF. Together they are not valid UTF-8, so the run is decoded
    // as Windows-1252.
    for (int b = 0x80; b <= 0xFF; ++b)
        high += char(b);
    const QByteArray bytes = "x" + high + "x";
    const QStringList fields = app::robotFields(bytes);
    ASSERT_EQ(fields.size(), 1);
    // Re-encoding the single field must give the bytes back. That holds only if no byte, defined
    // or not, was lost or replaced in decoding.
    EXPECT_EQ(text::toCp1252(fields.first()), bytes);
}

TEST(RobotFields, ReplaceTextIgnoresCaseAndNeverLoops)
{
    struct Case {
        QString text, find, replacement, expected;
    };
    // Matching ignores case. The scan goes on after each inserted replacement, so replacing a with
    // aa in "aa" gives four letters and does not grow forever. An empty search text leaves the
    // text as it is. Removing "Hola" from "HOLA hola" leaves only the blank between them.
    const Case cases[] = {
        {"abcABC", "b", "x", "axcAxC"},
        {"aa", "a", "aa", "aaaa"},  // a replacement holding the text is not searched again
        {"sin cambio", "", "x", "sin cambio"},
        {"HOLA hola", "Hola", "", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(app::ReplaceText(c.text, c.find, c.replacement), c.expected);
    }
}

TEST(RobotFields, LoadAppendsAndMissingFilesAddNothing)
{
    QTemporaryDir dir;
    QStringList list{QStringLiteral("antes")};
    // An empty path and a missing file both return false and leave the list as it was. A file that
    // loads appends its fields after what the list already held.
    EXPECT_FALSE(app::LoadRobotFile(QString(), list));
    EXPECT_FALSE(app::LoadRobotFile(dir.filePath(QStringLiteral("no-existe.txt")), list));
    EXPECT_TRUE(app::LoadRobotFile(writeFile(dir, "a,b"), list));
    EXPECT_EQ(list, (QStringList{"antes", "a", "b"}));
}

// The robot with a hand-advanced clock and a connection the test switches.
struct RobotWalk : ::testing::Test {
    // Drives every robot delay; nothing fires until the test calls advance.
    test::FakeClock clock;
    test::FakeDialogs dialogs;
    QTemporaryDir dir;
    // The answer of the readiness callback; setting it to false makes each tick wait instead of
    // sending.
    bool ready = true;
    QStringList sent;
    QStringList notices;
    // The three callbacks are, in order, the readiness check, the sending of one line and the
    // notice to the user. robot is declared after the fields its lambdas reach through this, so
    // those fields exist when it is built and outlive it.
    Robot robot{clock, dialogs,
                {[this] { return ready; }, [this](const QString& line) { sent.append(line); },
                 [this](const QString& text) { notices.append(text); }}};

    // A failed write hands load an empty path.
    void load(const QByteArray& bytes) { robot.load(writeFile(dir, bytes)); }
};

TEST_F(RobotWalk, ConnectedSendsOneLinePerTickSkipsEmptyLinesAndStopsAfterTheLast)
{
    // Timeline: "uno" goes out at 1500 ms, and the empty line uses up the tick at 2500 ms without
    // sending. "dos" goes out at 3500 ms, which ends the run and clears the selection.
    load("uno\r\n\r\ndos");
    robot.iniciar();
    clock.advance(1499);
    EXPECT_TRUE(sent.isEmpty()) << "the first tick comes after 1500 ms";
    clock.advance(1);
    EXPECT_EQ(sent, QStringList{"uno"});
    EXPECT_EQ(robot.selected(), 0);
    clock.advance(999);
    EXPECT_EQ(sent.size(), 1) << "then one every 1000 ms";
    clock.advance(1);
    EXPECT_EQ(sent.size(), 1) << "the empty line takes its tick, nothing is sent";
    EXPECT_EQ(robot.selected(), 1);
    clock.advance(1000);
    EXPECT_EQ(sent, (QStringList{"uno", "dos"}));
    EXPECT_FALSE(robot.isRunning());
    EXPECT_EQ(robot.selected(), -1);
    clock.advance(10000);
    EXPECT_EQ(sent.size(), 2);

    // After the end, Iniciar starts again at the first line, now after 1000 ms.
    robot.iniciar();
    clock.advance(1000);
    EXPECT_EQ(sent, (QStringList{"uno", "dos", "uno"}));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(RobotWalk, DetenerKeepsThePlaceAndAPickedEntryIsWhereItGoesOn)
{
    load("a,b,c,d");
    robot.iniciar();
    // One tick sends "a". Stopping then keeps the place, so the next start sends "b".
    clock.advance(1500);
    robot.detener();
    EXPECT_FALSE(robot.isRunning());
    clock.advance(5000);
    EXPECT_EQ(sent, QStringList{"a"});
    robot.iniciar();
    clock.advance(1000);
    EXPECT_EQ(sent, (QStringList{"a", "b"}));
    robot.detener();
    // Picking entry 2 makes the next tick send entry 3, "d". That is the last entry, so the run
    // ends after it.
    robot.select(2);
    robot.iniciar();
    clock.advance(1000);
    EXPECT_EQ(sent, (QStringList{"a", "b", "d"})) << "the line after the picked one";
    EXPECT_FALSE(robot.isRunning());
}

TEST_F(RobotWalk, AnEmptyListStopsAtTheFirstTick)
{
    robot.iniciar();
    EXPECT_TRUE(robot.isRunning());
    clock.advance(1500);
    EXPECT_FALSE(robot.isRunning());
    EXPECT_TRUE(sent.isEmpty());

    // Limpiar while running: the next tick stops it.
    load("a,b");
    robot.iniciar();
    clock.advance(1000);
    // The list is emptied after "a" was sent. The tick that would have sent "b" finds nothing and
    // stops the robot.
    robot.limpiar();
    clock.advance(1000);
    EXPECT_FALSE(robot.isRunning());
    EXPECT_EQ(sent, QStringList{"a"});
}

TEST_F(RobotWalk, DisconnectedItWaitsAndGoesOnFromTheSamePlaceWhenConnected)
{
    load("a,b,c");
    ready = false;
    robot.iniciar();
    // This covers the first tick plus five more, all with the connection down. No line is used up,
    // and the notice is given only on the first waiting tick.
    clock.advance(1500 + 5 * 1000);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(robot.selected(), -1) << "nothing used up";
    EXPECT_TRUE(robot.isRunning());
    EXPECT_TRUE(robot.isWaiting());
    EXPECT_EQ(notices.size(), 1) << "told once, not at every tick";

    ready = true;
    clock.advance(1000);
    EXPECT_EQ(sent, QStringList{"a"});
    EXPECT_FALSE(robot.isWaiting());

    // Lost again in the middle: "b" waits for the connection too.
    ready = false;
    // Three ticks wait with "b" still next. Once the connection is back, the two following ticks
    // send "b" and "c", and the run ends.
    clock.advance(3000);
    ready = true;
    clock.advance(2000);
    EXPECT_EQ(sent, (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(robot.isRunning());

    // Detener while waiting ends the wait.
    ready = false;
    robot.iniciar();
    clock.advance(1000);
    EXPECT_TRUE(robot.isWaiting());
    // Stopping clears the waiting state as well as the running one.
    robot.detener();
    EXPECT_FALSE(robot.isWaiting());
}

TEST_F(RobotWalk, AbrirEmptiesTheListFirstEvenWhenCancelled)
{
    load("a,b");
    // The list is emptied before the file dialog opens, so a cancelled dialog still leaves it
    // empty. The fake records the dialog's title.
    robot.abrir();  // no answer scripted: cancelled
    EXPECT_TRUE(robot.lines().isEmpty());
    EXPECT_EQ(dialogs.fileTitles, QStringList{"Cargar Robot"});

    load("viejo");
    dialogs.fileAnswers.push_back(writeFile(dir, "x,y", QStringLiteral("otro.txt")));
    // The scripted file is loaded after the list is emptied, so "viejo" does not survive next to x
    // and y.
    robot.abrir();
    EXPECT_EQ(robot.lines(), (QStringList{"x", "y"}));
}

// The robot in the wired client: what reaches the socket.
struct RobotOnTheWire : test::ClientWorld<> {
    QTemporaryDir dir;

    // Connects to #sala as pepe and, unless welcome is false, feeds in the server's welcome and
    // the join. It then moves the clock on and clears the recorded traffic, so tests see only what
    // is sent afterwards.
    void connect(bool welcome = true)
    {
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        if (welcome)
            receive(QStringLiteral(":srv 001 pepe :Bienvenido\r\n:pepe!u@h JOIN :#sala"));
        clock.advance(1000);
        socket.clearSent();
    }
    // Keeps only the sent lines that contain PRIVMSG.
    QStringList privmsgs() const { return socket.sentLines().filter(QStringLiteral("PRIVMSG")); }
};

TEST(RobotWire, LinesGoOutAsTypedInTheMainRoomAndNeverCarryALineEnd)
{
    QString typed;
    {
        RobotOnTheWire w;
        w.frm.composer().toggleBold(w.frm.settings());
        w.frm.composer().chooseFore(5);
        w.connect();
        ASSERT_TRUE(w.frm.outgoing().cmdChat_Click(QStringLiteral("uno")));
        typed = w.privmsgs().value(0);
        ASSERT_TRUE(typed.startsWith(QStringLiteral("PRIVMSG #sala :")));
    }
    RobotOnTheWire w;
    w.frm.composer().toggleBold(w.frm.settings());
    w.frm.composer().chooseFore(5);
    w.connect();
    // The three lines end with a lone CR, a CRLF and an LF. The ticks at 1500, 2500 and 3500 ms
    // send all three.
    w.frm.robot().load(writeFile(w.dir, "uno\rdos\r\ntres\n"));
    w.frm.robot().iniciar();
    w.clock.advance(1500 + 2 * 1000);
    const QStringList lines = w.privmsgs();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.first(), typed) << "the user's styles, as for a line typed in the main room";
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
    }
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("tres")));
}

TEST(RobotWire, BeforeTheWelcomeItWaitsThenSendsTheFirstLine)
{
    RobotOnTheWire w;
    w.frm.robot().load(writeFile(w.dir, "uno,dos"));
    w.frm.robot().iniciar();
    // With no connection at all, the robot only waits and reports this in the console.
    w.clock.advance(3000);
    EXPECT_TRUE(w.consoleHas(QStringLiteral("Robot en espera")));
    w.connect(false);  // the socket is up, the server has not welcomed us yet
    // The socket is up but there is no welcome yet. Two more ticks still send nothing, so
    // readiness waits for the welcome.
    w.clock.advance(2000);
    EXPECT_TRUE(w.privmsgs().isEmpty());
    w.receive(QStringLiteral(":srv 001 pepe :Bienvenido\r\n:pepe!u@h JOIN :#sala"));
    // The first tick after the welcome sends the first line, since none was used up while waiting.
    w.clock.advance(1000);
    ASSERT_EQ(w.privmsgs().size(), 1);
    EXPECT_TRUE(w.privmsgs().first().contains(QStringLiteral("uno")));
}

}  // namespace
