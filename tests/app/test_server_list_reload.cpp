// The connection dialog follows "Quibra Irc.ini": every opening reads it again.
#include "common/FilesFolder.h"
#include "config/ServerList.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// Each test writes the server list file where the program reads it and deletes the file on
// teardown, so no test sees another test's file.
struct ServerListReload : ::testing::Test, test::ClientWorld<> {
    ~ServerListReload() override { QFile::remove(path()); }
    static QString path() { return filesPath(QString::fromLatin1(config::kServerListFileName)); }
    // Each write truncates the file. A failed open ends only this helper, through the ASSERT, and
    // fails the test.
    static void write(const QByteArray& content)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // Builds one area section: login host, port 6667, no profile address, and its rooms as
    // name:topic pairs joined by semicolons.
    static QByteArray area(const QByteArray& name, const QByteArray& host, const QByteArray& rooms)
    {
        return "[" + name + "]\r\nLOGINSERVER=" + host + "\r\nLOGINPORT=6667\r\nPERFILURL=NO DISPONIBLE\r\nROOMS=" +
               rooms + "\r\n";
    }
};

TEST_F(ServerListReload, EachOpeningShowsTheFileAsItIsNow)
{
    write(area("Norte", "norte.net", "sala:una") + area("Sur", "sur.net", "playa:arena"));
    config::FrmConexion* dialog = frm.openConexion();
    ASSERT_NE(dialog, nullptr);
    dialog->setTxtNick(QStringLiteral("pepe"));
    // Picking area 1, Sur, fills the rooms box with the part of each pair before the colon.
    dialog->List1_Click(1);
    ASSERT_EQ(dialog->List2(), QStringList{QStringLiteral("playa")});

    // Edited while the program runs: an area added in front, rooms and host of "Sur" changed.
    write(area("Este", "este.net", "alba:sol") + area("Norte", "norte.net", "sala:una") +
          area("Sur", "sur2.net", "playa:arena;duna:viento"));
    // Reopening returns the same hidden dialog, reads the file again and keeps the typed nick. Sur
    // is found again by its name at its new index, 2, with the host and the two rooms the file now
    // gives it.
    ASSERT_EQ(frm.openConexion(), dialog) << "the hidden dialog is shown again, with its boxes";
    EXPECT_EQ(dialog->List1(), (QStringList{QStringLiteral("Este"), QStringLiteral("Norte"), QStringLiteral("Sur")}));
    EXPECT_EQ(dialog->txtNick(), QStringLiteral("pepe"));
    // The chosen area stays chosen by its name, with what the file says of it now.
    EXPECT_EQ(dialog->selectedServer(), 2);
    EXPECT_EQ(dialog->List2(), (QStringList{QStringLiteral("playa"), QStringLiteral("duna")}));
    EXPECT_EQ(dialog->cmbServer(), QStringLiteral("sur2.net"));
    // Picking the second room connects to the new host and makes #duna the current channel.
    dialog->List2_Click(1);
    EXPECT_EQ(socket.host(), QStringLiteral("sur2.net"));
    EXPECT_EQ(session.connection.CurrentChannel, QStringLiteral("#duna"));

    // The chosen area gone: nothing of it is left in the boxes.
    write(area("Este", "este.net", "alba:sol"));
    // With Sur gone, the selection is -1 and the room and host boxes are emptied, with no message
    // to the user.
    frm.openConexion();
    EXPECT_EQ(dialog->List1(), QStringList{QStringLiteral("Este")});
    EXPECT_EQ(dialog->selectedServer(), -1);
    EXPECT_TRUE(dialog->List2().isEmpty());
    EXPECT_TRUE(dialog->cmbServer().isEmpty());
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxTexts().join(u'\n').toStdString();
}

TEST_F(ServerListReload, AFileBrokenMidSessionKeepsTheListAndTheChat)
{
    write(area("Norte", "norte.net", "sala:una"));
    config::FrmConexion* dialog = frm.openConexion();
    ASSERT_NE(dialog, nullptr);
    connectTo(QStringLiteral("irc://norte.net/sala?nick=pepe"));

    struct Case {
        const char* what;
        QByteArray content;  // null: the file is gone
    };
    const Case cases[] = {
        {"a key left empty", area("Norte", "norte.net", "sala:una") + "[Nueva]\r\nLOGINSERVER=\r\n"},
        {"the file removed", QByteArray()},
    };
    // For a section with an empty key and for a deleted file alike, the dialog keeps the list it
    // had. One message box names the file's path, and the connection stays up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.boxes.clear();
        if (c.content.isNull())
            QFile::remove(path());
        else
            write(c.content);
        EXPECT_EQ(frm.openConexion(), dialog);
        EXPECT_EQ(dialog->List1(), QStringList{QStringLiteral("Norte")});
        ASSERT_EQ(dialogs.boxes.size(), 1) << "told once, and the program goes on";
        EXPECT_TRUE(dialogs.boxes[0].text.contains(path()));
        EXPECT_TRUE(frm.isConnected());
    }
    // Mended: the next opening shows it.
    write(area("Norte", "norte.net", "sala:una") + area("Nueva", "nueva.net", "x:y"));
    // A file that reads well again replaces the kept list at the next opening.
    frm.openConexion();
    EXPECT_EQ(dialog->List1(), (QStringList{QStringLiteral("Norte"), QStringLiteral("Nueva")}));
}

}  // namespace
