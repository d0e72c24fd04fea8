/*
 * Checks the favourite-rooms window: storing the current room, removing entries, loading from the
 * list file and connecting on a click. The fixture builds the window over a RecordingServiceHost
 * and a new QTemporaryDir, so each test starts without Channels.ini. writeEntries and
 * storedEntries go through the config list-file format to prepare and inspect that file. Tests
 * drive the window as the interface would: show, then clicks, then closed, and a later show
 * reloads from disk.
 */
#include "config/ListFile.h"
#include "services/FrmFavoritos.h"
#include "support/QtPrinters.h"

#include "RecordingServiceHost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quibra;
using services::FrmFavoritos;

namespace {

// The run of 56 blanks that separates the shown caption from the markers in every stored entry.
const QString kGap(56, u' ');

struct FavoritosFixture : ::testing::Test {
    test::RecordingServiceHost host;
    QTemporaryDir dir;
    // Declared after dir, so the temporary directory already exists when the window is built with
    // its path.
    FrmFavoritos fav{host, dir.path()};

    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("Channels.ini")); }
    // The entries as stored lines, each scrambled with the list key, CR LF after each.
    void writeEntries(const QStringList& entries)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(config::formatListFile(entries));
    }
    QStringList storedEntries() const
    {
        QStringList entries;
        config::readListFile(path(), entries);
        return entries;
    }
    // CurrentPort is a qint16, so the port passes through quint16 first. For example, 65000 is
    // stored as 65000 - 65536 = -536, and the window is expected to write it back as 65000.
    void connectedTo(const QString& room, const QString& server, int port)
    {
        host.state.CurrentChannel = room;
        host.state.CurrentServer = server;
        host.state.CurrentPort = qint16(quint16(port));
    }
};

// Each Agrega writes to the file at once, without the window being closed. The caption is the room
// without '#', followed by the gap and then markers holding room, server and port.
TEST_F(FavoritosFixture, AgregaStoresTheCurrentRoomExactlyAndAtOnce)
{
    fav.show();
    connectedTo(QStringLiteral("#sala"), QStringLiteral("irc.example.net"), 6667);
    fav.Agrega_Click();
    // A port above 32767 is written as the port, not as a negative number.
    connectedTo(QStringLiteral("#otra"), QStringLiteral("10.0.0.2"), 65000);
    fav.Agrega_Click();

    const QStringList expected = {
        QStringLiteral("sala") + kGap + QStringLiteral("<chan>#sala</chan><srv>irc.example.net</srv><port>6667</port>"),
        QStringLiteral("otra") + kGap + QStringLiteral("<chan>#otra</chan><srv>10.0.0.2</srv><port>65000</port>"),
    };
    EXPECT_EQ(fav.lstCanales(), expected);

    // On disk: every byte of each line combined with the list key, CR LF after each.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray wanted;
    // Each character is taken as one Latin-1 byte, combined with config::kListLineKey by exclusive
    // or, and each line is followed by CR LF.
    for (const QString& entry : expected) {
        for (char c : entry.toLatin1())
            wanted += char(quint8(c) ^ config::kListLineKey);
        wanted += "\r\n";
    }
    EXPECT_EQ(file.readAll(), wanted);

    // The next load of the window reads them back unchanged.
    fav.closed();
    fav.show();
    EXPECT_EQ(fav.lstCanales(), expected);
    // No dialog appeared at any step.
    EXPECT_TRUE(host.fakeDialogs.boxes.isEmpty());
}

// Nothing is checked before storing: the empty room and server are written as they are, so the
// caption is empty and the line begins with the gap.
TEST_F(FavoritosFixture, AgregaWhileNotConnectedStoresTheValuesAsTheyAre)
{
    fav.show();
    host.state.CurrentChannel.clear();
    host.state.CurrentServer.clear();
    fav.Agrega_Click();
    EXPECT_EQ(fav.lstCanales(), QStringList{kGap + QStringLiteral("<chan></chan><srv></srv><port>6667</port>")});
    // Such an entry is kept but connects nowhere.
    fav.lstCanales_Click(0);
    EXPECT_TRUE(host.newChannels.isEmpty());
}

// The caption of a built entry is the room without '#'.
TEST_F(FavoritosFixture, TheListShowsTheRoomNameAndHidesTheMarkers)
{
    EXPECT_EQ(services::favouriteCaption(services::favouriteEntry(QStringLiteral("#sala"), QStringLiteral("h"), 6667)),
              QStringLiteral("sala"));
    // A hand-made line without markers is shown whole.
    EXPECT_EQ(services::favouriteCaption(QStringLiteral("solo texto")), QStringLiteral("solo texto"));
}

// Text1 is the room box without its '#'. text1Changed fires only when the value changes: two
// roomBoxChanged calls carrying one new value give a single signal.
TEST_F(FavoritosFixture, Text1FollowsTheRoomBox)
{
    host.roomBox = QStringLiteral("#inicio");
    fav.show();
    EXPECT_EQ(fav.Text1(), QStringLiteral("inicio"));
    int changes = 0;
    QObject::connect(&fav, &FrmFavoritos::text1Changed, [&changes] { ++changes; });
    host.roomBox = QStringLiteral("#nueva");
    fav.roomBoxChanged();
    fav.roomBoxChanged();
    EXPECT_EQ(fav.Text1(), QStringLiteral("nueva"));
    EXPECT_EQ(changes, 1);
}

TEST_F(FavoritosFixture, RemoverTakesTheClickedEntryAndSavesAtOnce)
{
    const QStringList entries = {
        services::favouriteEntry(QStringLiteral("#uno"), QStringLiteral("h1"), 6667),
        services::favouriteEntry(QStringLiteral("#dos"), QStringLiteral("h2"), 6668),
        services::favouriteEntry(QStringLiteral("#tres"), QStringLiteral("h3"), 6669),
    };
    // The entries go straight into the file before the window loads them.
    writeEntries(entries);
    fav.show();

    // Before any click, the first entry.
    fav.Remover_Click();
    EXPECT_EQ(storedEntries(), (QStringList{entries[1], entries[2]}));

    // After the first removal the list is dos, tres, so index 1 is tres. Removing it leaves dos
    // alone.
    fav.lstCanales_Click(1);
    fav.Remover_Click();
    EXPECT_EQ(fav.lstCanales(), QStringList{entries[1]});
    EXPECT_EQ(storedEntries(), QStringList{entries[1]});

    // The remembered entry is gone: nothing else is taken in its place.
    fav.Remover_Click();
    EXPECT_EQ(storedEntries(), QStringList{entries[1]});

    // A new load does not bring the removed entries back.
    fav.closed();
    fav.show();
    EXPECT_EQ(fav.lstCanales(), QStringList{entries[1]});
}

// A missing file loads as an empty list with no dialog. A directory under the file's name cannot
// be read as a file, so the load shows one box and the list stays empty.
TEST_F(FavoritosFixture, AMissingFileIsAnEmptyListAnUnreadableOneSaysSo)
{
    fav.show();
    EXPECT_TRUE(fav.lstCanales().isEmpty());
    EXPECT_TRUE(host.fakeDialogs.boxes.isEmpty());
    fav.closed();

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Channels.ini")));
    fav.show();
    EXPECT_TRUE(fav.lstCanales().isEmpty());
    ASSERT_EQ(host.fakeDialogs.boxes.size(), 1);
    EXPECT_EQ(host.fakeDialogs.boxes[0].text, QStringLiteral("File Not Found"));
    EXPECT_EQ(host.fakeDialogs.boxes[0].title, QStringLiteral("Error"));
}

// The nicks from the connection dialog arrive trimmed of blanks, and a port above 32767 comes
// through as 40000. The clicked row becomes the selection, with its port shown in Text4.
TEST_F(FavoritosFixture, AClickConnectsWithTheConnectionDialogsNicks)
{
    writeEntries({services::favouriteEntry(QStringLiteral("#Sala"), QStringLiteral("irc.dos.net"), 40000)});
    host.conexionNick = QStringLiteral("  pepe ");
    host.conexionAlternate = QStringLiteral(" pepe_ ");
    fav.show();
    fav.lstCanales_Click(0);

    ASSERT_EQ(host.newChannels.size(), 1);
    EXPECT_EQ(host.newChannels[0].room, QStringLiteral("#Sala"));
    EXPECT_EQ(host.newChannels[0].server, QStringLiteral("irc.dos.net"));
    EXPECT_EQ(host.newChannels[0].port, 40000);
    EXPECT_EQ(host.state.CurrentNick, QStringLiteral("pepe"));
    EXPECT_EQ(host.state.AlternateNick, QStringLiteral("pepe_"));
    EXPECT_EQ(fav.selectedIndex(), 0);
    EXPECT_EQ(fav.Text4(), QStringLiteral("40000"));
}

// The broken entry is the second line, after a good one. Markers are matched case-sensitively, the
// room must not be blank, the server must not be empty, and the port must be a number from 1 to
// 65535. Any other entry leaves the connection state as it was.
TEST_F(FavoritosFixture, AMalformedEntryChangesNothing)
{
    struct Case {
        const char* what;
        QString entry;
    };
    const QString tail = QStringLiteral("<port>6667</port>");
    const Case cases[] = {
        {"no <chan>", QStringLiteral("sala") + kGap + QStringLiteral("#sala</chan><srv>h</srv>") + tail},
        {"no </chan>", QStringLiteral("sala") + kGap + QStringLiteral("<chan>#sala<srv>h</srv>") + tail},
        {"blank room", QStringLiteral("sala") + kGap + QStringLiteral("<chan>  </chan><srv>h</srv>") + tail},
        {"empty <srv>", QStringLiteral("sala") + kGap + QStringLiteral("<chan>#sala</chan><srv></srv>") + tail},
        {"markers in another case", QStringLiteral("<CHAN>#sala</CHAN><SRV>h</SRV><PORT>6667</PORT>")},
        {"no </port>", QStringLiteral("<chan>#sala</chan><srv>h</srv><port>6667")},
        {"port not a number", QStringLiteral("<chan>#sala</chan><srv>h</srv><port>seis</port>")},
        {"port 0", QStringLiteral("<chan>#sala</chan><srv>h</srv><port>0</port>")},
        {"port past 65535", QStringLiteral("<chan>#sala</chan><srv>h</srv><port>65536</port>")},
        {"negative port", QStringLiteral("<chan>#sala</chan><srv>h</srv><port>-7000</port>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host and directory for each case, so no case sees the file or state of another.
        test::RecordingServiceHost host;
        QTemporaryDir dir;
        {
            QFile file(QDir(dir.path()).filePath(QStringLiteral("Channels.ini")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(config::formatListFile({services::favouriteEntry(QStringLiteral("#buena"),
                                                                        QStringLiteral("h"), 6667),
                                               c.entry}));
        }
        host.state.CurrentChannel = QStringLiteral("#actual");
        host.state.CurrentServer = QStringLiteral("irc.actual");
        host.state.CurrentPort = 7000;
        host.state.CurrentNick = QStringLiteral("yo");
        host.conexionNick = QStringLiteral("otro");
        FrmFavoritos fav(host, dir.path());
        fav.show();
        // Index 1 is the broken entry.
        fav.lstCanales_Click(1);

        EXPECT_FALSE(services::parseFavourite(c.entry).has_value());
        EXPECT_TRUE(host.newChannels.isEmpty());
        EXPECT_EQ(host.state.CurrentChannel, QStringLiteral("#actual"));
        EXPECT_EQ(host.state.CurrentServer, QStringLiteral("irc.actual"));
        EXPECT_EQ(host.state.CurrentPort, 7000);
        EXPECT_EQ(host.state.CurrentNick, QStringLiteral("yo"));
        // Remembered all the same, so that "Remover" can take the broken line away.
        EXPECT_EQ(fav.selectedIndex(), 1);
        fav.Remover_Click();
        // Only the good entry is left.
        EXPECT_EQ(fav.lstCanales().size(), 1);
    }
}

}  // namespace
