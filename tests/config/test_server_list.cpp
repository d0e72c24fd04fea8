/*
 * Tests loading the server list. readServerList turns INI bytes into a ServerListLoad with the
 * listed ServerNames and one ServerEntry per section (host, port, profile address, rooms, TLS
 * flag), plus the fatal section, the count of skipped sections and the missing-file flag.
 * reportServerListProblems turns that result into message boxes and calls the quit callback only
 * for fatal problems, returning whether the program is to stop. The section helper writes a
 * complete section with defaults, so each case overrides only the key it tests.
 */
#include "config/ServerList.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quibra::config;
using quibra::platform::BoxIcon;

namespace {

// Every key is always written, so passing "" gives a key that is present but empty, not a missing
// key.
QByteArray section(const QByteArray& name, const QByteArray& host = "irc.example", const QByteArray& port = "6667",
                   const QByteArray& profile = "http://perfiles.example/", const QByteArray& rooms = "sala:Charla")
{
    return "[" + name + "]\r\nLOGINSERVER=" + host + "\r\nLOGINPORT=" + port + "\r\nPERFILURL=" + profile +
           "\r\nROOMS=" + rooms + "\r\n";
}

TEST(ServerList, ThreeSectionsInFileOrderWithTheirRooms)
{
    // The expectations for Dos show the host trimmed, the port read as a number and the profile
    // kept as text. Room items are split on ';' and then ':'; the name keeps its blanks, and the
    // description keeps its leading blank but loses the trailing one at the end of the value.
    const ServerListLoad load = readServerList(section("Uno") +
                                               section("Dos", " irc.dos.example ", "7000", "NO DISPONIBLE",
                                                       "b:Segunda;a:Primera; c : con blancos ") +
                                               section("Tres"));
    EXPECT_FALSE(load.fatal());
    EXPECT_EQ(load.ServerNames, (QStringList{"Uno", "Dos", "Tres"}));
    ASSERT_EQ(load.ServerList.size(), 3);
    const ServerEntry& dos = load.ServerList[1];
    EXPECT_EQ(dos.Host, QStringLiteral("irc.dos.example"));
    EXPECT_EQ(dos.Port, 7000);
    EXPECT_EQ(dos.ProfileUrl, QStringLiteral("NO DISPONIBLE"));
    EXPECT_EQ(dos.Rooms, (QList<RoomEntry>{{"b", "Segunda"}, {"a", "Primera"}, {" c ", " con blancos"}}));
}

struct RoomsCase {
    const char* name;
    QString rooms;
    QList<RoomEntry> expected;
};

TEST(ServerList, RoomsValue)
{
    // The rows show that only the first colon splits name from description, that items without a
    // colon and empty items are dropped, and that ":" alone still gives a room with an empty name
    // and description.
    const RoomsCase cases[] = {
        {"one item without separator", "sala:La sala", {{"sala", "La sala"}}},
        {"two colons keep the rest as description", "sala:hora: 10:30", {{"sala", "hora: 10:30"}}},
        {"items without a colon and empty items add nothing", "a;b:B;;c", {{"b", "B"}}},
        {"no colon at all gives no rooms", "solo;nombres", {}},
        {"empty name and description are kept", ":;x:", {{"", ""}, {"x", ""}}},
    };
    for (const RoomsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseRooms(c.rooms), c.expected);
    }
}

TEST(ServerList, LoginSslAsksForTlsOnlyWhenItIsOne)
{
    const struct {
        QByteArray line;
        bool tls;
    } cases[] = {{"", false}, {"LOGINSSL=1\r\n", true}, {"LOGINSSL= 1 \r\n", true}, {"LOGINSSL=0\r\n", false},
                 {"LOGINSSL=si\r\n", false}, {"LOGINSSL=\r\n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.constData());
        const ServerListLoad load = readServerList(section("Uno") + c.line);
        ASSERT_FALSE(load.fatal());
        ASSERT_EQ(load.ServerList.size(), 1);
        EXPECT_EQ(load.ServerList[0].UseTls, c.tls);
    }
}

struct FatalCase {
    const char* name;
    QByteArray file;
    QString section;        // the section the boxes name
    int serversListed;      // names appended before the stop
};

TEST(ServerList, MissingOrEmptyKeyStopsTheLoad)
{
    // serversListed counts the failing section itself, so its name is listed before its keys are
    // checked: in the first row Uno and Dos give 2. The blank rooms value fails like an empty one,
    // and the lower-case key is matched, so Dos fails on a later key.
    const FatalCase cases[] = {
        {"empty profile address", section("Uno") + section("Dos", "h", "1", "") + section("Tres"), "Dos", 2},
        {"missing host", "[Uno]\r\nLOGINPORT=1\r\nPERFILURL=p\r\nROOMS=a:b\r\n", "Uno", 1},
        {"blank rooms value", section("Uno", "h", "1", "p", "   "), "Uno", 1},
        {"key written in lower case still counts", section("Uno") + "[Dos]\r\nloginserver=h\r\n", "Dos", 2},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ServerListLoad load = readServerList(c.file);
        EXPECT_TRUE(load.fatal());
        EXPECT_EQ(load.fatalSection, c.section);
        EXPECT_EQ(load.ServerNames.size(), c.serversListed);
    }
}

TEST(ServerList, BadPortKeepsTheHostAndSkipsTheRestOfThatServerOnly)
{
    // "puerto" is not a number, 70000 is refused and -1 is taken. For Uno and Dos only the host is
    // kept and the section's later keys are not read, which is why Uno's empty profile raises no
    // fatal error.
    const ServerListLoad load = readServerList(section("Uno", "h1", "puerto", "") + section("Dos", "h2", "70000") +
                                               section("Tres", "h3", "-1"));
    EXPECT_FALSE(load.fatal());  // the empty profile of Uno is never read
    ASSERT_EQ(load.ServerList.size(), 3);
    EXPECT_EQ(load.ServerList[0], (ServerEntry{{}, "h1", {}, 0}));
    EXPECT_EQ(load.ServerList[1], (ServerEntry{{}, "h2", {}, 0}));
    // -1 is stored as the port, and this section goes on to read its rooms, unlike the 70000 one.
    EXPECT_EQ(load.ServerList[2].Port, -1);
    EXPECT_EQ(load.ServerList[2].Rooms.size(), 1);
}

TEST(ServerList, MoreThanThirtySectionsLoadTheFirstThirtyAndTellOnce)
{
    QByteArray file;
    // 33 sections plus Rota; the first kServerSlots are loaded and the other 4 are only counted.
    // Rota's empty profile would be fatal if it were read.
    for (int i = 1; i <= 33; ++i)
        file += section("Area " + QByteArray::number(i));
    // A broken section past the table is never read.
    file += section("Rota", "h", "1", "");
    const ServerListLoad load = readServerList(file);
    EXPECT_FALSE(load.fatal());
    EXPECT_EQ(load.ServerNames.size(), kServerSlots);
    EXPECT_EQ(load.ServerNames.last(), QStringLiteral("Area 30"));
    EXPECT_EQ(load.skippedSections, 4);

    quibra::test::FakeDialogs dialogs;
    bool quit = false;
    // Skipped sections give a single box naming the limit of 30, a false return and no call to
    // quit.
    EXPECT_FALSE(reportServerListProblems(load, "x.ini", dialogs, [&] { quit = true; }));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("30")));
    EXPECT_FALSE(quit);
}

TEST(ServerList, FatalErrorShowsTwoBoxesThenQuits)
{
    // An empty profile address in the only section is fatal: two critical boxes in this order, the
    // first naming the section, and quit called exactly once.
    const ServerListLoad load = readServerList(section("Mi Red", "h", "1", ""));
    quibra::test::FakeDialogs dialogs;
    int quits = 0;
    EXPECT_TRUE(reportServerListProblems(load, "x.ini", dialogs, [&] { ++quits; }));
    ASSERT_EQ(dialogs.boxes.size(), 2);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Platicon a detectado un error en el archivo Platicon.INI\n"
                                                    "al intentar acceder a la secci\u00f3n Mi Red.\n\n"
                                                    "Compruebe el error y vuelva a iniciar el programa."));
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Error en archivo!"));
    EXPECT_EQ(dialogs.boxes[0].icon, BoxIcon::Critical);
    EXPECT_EQ(dialogs.boxes[1].text, QStringLiteral("Esta aplicaci\u00f3n no puede continuar y se cerrar\u00e1."));
    EXPECT_EQ(dialogs.boxes[1].title, QStringLiteral("Finalizando..."));
    EXPECT_EQ(dialogs.boxes[1].icon, BoxIcon::Critical);
    EXPECT_EQ(quits, 1);
}

TEST(ServerList, MissingFileIsFatalToo)
{
    QTemporaryDir dir;
    // The temporary folder is new, so the file is missing; that sets fileMissing and is reported
    // as fatal, with the path in the first box.
    const QString path = dir.filePath(QString::fromLatin1(kServerListFileName));
    const ServerListLoad load = readServerListFile(path);
    EXPECT_TRUE(load.fileMissing);
    quibra::test::FakeDialogs dialogs;
    int quits = 0;
    EXPECT_TRUE(reportServerListProblems(load, path, dialogs, [&] { ++quits; }));
    ASSERT_EQ(dialogs.boxes.size(), 2);
    EXPECT_TRUE(dialogs.boxes[0].text.contains(path));
    EXPECT_EQ(quits, 1);
}

TEST(ServerList, ReadsTheFileFromDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(kServerListFileName));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Raw Windows-1252 bytes; "\xf1" "a" is split because a hex escape would otherwise take the
    // hex digit 'a' as well. The section name and room name must come back decoded.
    f.write(section("Espa\xf1" "a", "h", "6667", "p", "ni\xf1os:Para ni\xf1os"));
    f.close();
    const ServerListLoad load = readServerListFile(path);
    EXPECT_EQ(load.ServerNames, QStringList{QStringLiteral("Espa\u00f1a")});
    EXPECT_EQ(load.ServerList[0].Rooms[0].Name, QStringLiteral("ni\u00f1os"));
}

}  // namespace
