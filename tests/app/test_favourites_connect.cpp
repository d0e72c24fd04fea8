/*
 * Tests the favourites window inside a client world that has a fake socket and clock. Each test
 * deletes the favourites list file before and after it runs, and storeFavourites writes entries in
 * the list-file format before the window is shown. Clicking a good entry while connected makes a
 * second connect to the entry's server and port, empties the main nick list and fills the channel
 * box; after the new server's welcome, JOIN of that room is the last line sent. An entry whose
 * port is not a number leaves the running connection, its server and its room as they were.
 * Agrega_Click stores the room in use as an entry.
 */
#include "common/FilesFolder.h"
#include "config/ListFile.h"
#include "services/FrmFavoritos.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

struct FavouritesWorld : ::testing::Test, test::ClientWorld<> {
    FavouritesWorld() { QFile::remove(listPath()); }
    ~FavouritesWorld() override { QFile::remove(listPath()); }
    static QString listPath() { return filesPath(QString::fromLatin1(services::kFavouritesFileName)); }
    void storeFavourites(const QStringList& entries)
    {
        QFile file(listPath());
        // ASSERT_TRUE in a void helper only returns from the helper, so a failed open skips the
        // write and the test's own checks then fail.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(config::formatListFile(entries));
    }
};

TEST_F(FavouritesWorld, AClickWhileConnectedMovesToTheEntrysServerAndRoom)
{
    frm.settings().Nick = QStringLiteral("pepe");
    connectTo(QStringLiteral("irc://viejo.net:6690/antes?nick=pepe"));
    receive(QStringLiteral(":viejo.net 001 pepe :Hola\r\n:pepe!u@h JOIN :#antes\r\n"
                           ":viejo.net 353 pepe = #antes :pepe ana\r\n"));
    ASSERT_FALSE(mainNicks().isEmpty());

    storeFavourites({services::favouriteEntry(QStringLiteral("#nuevo"), QStringLiteral("nuevo.net"), 7000)});
    services::FrmFavoritos& fav = frm.favoritos();
    fav.show();
    // The window shows the room in use without its '#'.
    EXPECT_EQ(fav.Text1(), QStringLiteral("antes"));

    // Index 0 is the only stored entry.
    fav.lstCanales_Click(0);
    EXPECT_EQ(socket.connectCalls(), 2);
    EXPECT_EQ(socket.host(), QStringLiteral("nuevo.net"));
    EXPECT_EQ(socket.port(), 7000);
    EXPECT_TRUE(mainNicks().isEmpty());
    EXPECT_EQ(frm.txtChannel(), QStringLiteral("#nuevo"));
    // The window follows the room box.
    EXPECT_EQ(fav.Text1(), QStringLiteral("nuevo"));

    // The sent lines are cleared, so the NICK and JOIN checked below come from the new connection
    // only.
    socket.clearSent();
    socket.acceptConnection();
    receive(QStringLiteral(":nuevo.net 001 pepe :Hola"));
    clock.advance(1000);
    const QStringList sentNow = socket.sentLines();
    EXPECT_TRUE(sentNow.contains(QStringLiteral("NICK pepe")));
    ASSERT_FALSE(sentNow.isEmpty());
    EXPECT_EQ(sentNow.last(), QStringLiteral("JOIN #nuevo"));
}

TEST_F(FavouritesWorld, ABrokenEntryKeepsTheConnectionInUse)
{
    connectTo(QStringLiteral("irc://viejo.net:6690/antes?nick=pepe"));
    // The port is the word "siete", not a number.
    storeFavourites({QStringLiteral("nuevo<chan>#nuevo</chan><srv>nuevo.net</srv><port>siete</port>")});
    frm.favoritos().show();
    frm.favoritos().lstCanales_Click(0);
    EXPECT_EQ(socket.connectCalls(), 1);
    EXPECT_TRUE(frm.isConnected());
    EXPECT_EQ(frm.connection().CurrentServer, QStringLiteral("viejo.net"));
    EXPECT_EQ(frm.connection().CurrentChannel, QStringLiteral("#antes"));
}

TEST_F(FavouritesWorld, AgregaAddsTheRoomInUse)
{
    connectTo(QStringLiteral("irc://viejo.net:6690/antes?nick=pepe"));
    frm.favoritos().show();
    frm.favoritos().Agrega_Click();
    QStringList stored;
    config::readListFile(listPath(), stored);
    EXPECT_EQ(stored, QStringList{services::favouriteEntry(QStringLiteral("#antes"), QStringLiteral("viejo.net"), 6690)});
}

}  // namespace
