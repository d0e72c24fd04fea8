/*
 * Drives the connection dialog through real widget input. The fixture writes a server list file
 * with two sections into a temporary folder, each section giving LOGINSERVER, LOGINPORT, PERFILURL
 * and ROOMS. It then builds FrmConexion over a ConnectionState, a SettingsStore and the test
 * dialogs and secret store, and runs Form_Load. Only after that does it wrap the loaded logic in a
 * ConexionView and show it. Each time the connect action fires it snapshots the connection's
 * fields into connects, so a test reads what the logic had set at that moment and how many times
 * it connected.
 */
#include "config/FrmConexion.h"
#include "support/FakeDialogs.h"
#include "support/FakeSecretStore.h"
#include "support/QtPrinters.h"
#include "ui/ConexionView.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quibra;
using config::FrmConexion;

namespace {

// One connect as the action saw it: copies of the ConnectionState fields, so later changes to
// connection leave the record as it was.
struct Connected {
    QString server;
    qint16 port = 0;
    QString channel;
    QString nick;
    QString alternate;
    QString password;
    QString profile;
};

struct ConexionDialogFixture : ::testing::Test {
    QTemporaryDir files;
    test::FakeDialogs dialogs;
    test::FakeSecretStore secrets;
    irc::ConnectionState connection;
    // Members are built in declaration order, so files and secrets already exist when this store
    // is given a path inside the temporary folder and the secret store.
    config::SettingsStore settings{files.filePath(QStringLiteral("Quibra Irc.nt")), secrets};
    QList<Connected> connects;
    std::unique_ptr<FrmConexion> logic;
    std::unique_ptr<ui::ConexionView> view;

    ConexionDialogFixture()
    {
        QFile f(files.filePath(QStringLiteral("Quibra Irc.ini")));
        if (f.open(QIODevice::WriteOnly))
            f.write("[Local]\r\nLOGINSERVER=127.0.0.1\r\nLOGINPORT=6667\r\nPERFILURL=NO DISPONIBLE\r\n"
                    "ROOMS=sala:Charla;amigos:Amigos\r\n"
                    "[Red Espa\xf1ola]\r\nLOGINSERVER=irc.example.es\r\nLOGINPORT=7000\r\n"
                    "PERFILURL=http://perfiles.example.es/\r\nROOMS=Musica:Conciertos;Cine:Peliculas\r\n");
        // Closing flushes the written bytes, so the list file is complete before Form_Load reads
        // it.
        f.close();
        FrmConexion::Actions actions;
        // Runs whenever the logic connects and reads connection at call time, after the logic has
        // filled in server, port, channel, nicks and password.
        actions.connect = [this] {
            const irc::ConnectionState& c = connection;
            connects.append({c.CurrentServer, c.CurrentPort, c.CurrentChannel, c.CurrentNick, c.AlternateNick,
                             c.CurrentPassword, c.ProfileUrl});
        };
        logic = std::make_unique<FrmConexion>(connection, settings, dialogs, secrets, actions, files.path());
        logic->Form_Load();
        view = std::make_unique<ui::ConexionView>(*logic);
        view->show();
    }

    static QStringList lines(QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out.append(l->item(i)->text());
        return out;
    }
    // Clicks the centre of the row's rectangle in the viewport, so the selection reaches the logic
    // by the same mouse path a user takes; row must be within the list.
    static void clickRow(QListWidget* l, int row)
    {
        const QRect r = l->visualItemRect(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Select-all then Delete clears the box, and each character then goes through the editor's key
    // handling, so the logic sees the edits as typed rather than as text set in one go.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
};

TEST_F(ConexionDialogFixture, ListsComeFromTheServerListFile)
{
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Quibra Ravude Conexion"));
    EXPECT_EQ(lines(view->List1()), (QStringList{"Local", QStringLiteral("Red Espa\u00f1ola")}));
    EXPECT_TRUE(lines(view->List2()).isEmpty());
    clickRow(view->List1(), 1);
    // The room list shows the part before each colon of ROOMS: Musica:Conciertos;Cine:Peliculas
    // gives Musica and Cine.
    EXPECT_EQ(lines(view->List2()), (QStringList{"Musica", "Cine"}));
    EXPECT_EQ(view->Text1()->text(), QStringLiteral("irc.example.es"));
    EXPECT_EQ(view->Text2()->text(), QStringLiteral("http://perfiles.example.es/"));
    EXPECT_FALSE(view->cmdOk()->isEnabled());
}

TEST_F(ConexionDialogFixture, ChoosingServerAndRoomConnectsWithTheTypedNick)
{
    type(view->txtNick(), QStringLiteral("Pepe"));
    type(view->txtAlt(), QStringLiteral("Pepe_2"));
    type(view->TxtPass(), QStringLiteral("clave"));
    clickRow(view->List1(), 1);
    clickRow(view->List2(), 0);
    ASSERT_EQ(connects.size(), 1);
    const Connected& c = connects[0];
    EXPECT_EQ(c.server, QStringLiteral("irc.example.es"));
    EXPECT_EQ(c.port, 7000);
    // The channel is the room name lower-cased behind a '#', so Musica becomes #musica, on the
    // section's port 7000.
    EXPECT_EQ(c.channel, QStringLiteral("#musica"));
    EXPECT_EQ(c.nick, QStringLiteral("Pepe"));
    EXPECT_EQ(c.alternate, QStringLiteral("Pepe_2"));
    EXPECT_EQ(c.password, QStringLiteral("clave"));
    EXPECT_EQ(c.profile, QStringLiteral("http://perfiles.example.es/"));
    EXPECT_FALSE(view->isVisible());  // connecting hides the dialog
    EXPECT_EQ(settings.settings().Nick, QStringLiteral("Pepe"));

    // The connect button does the same again with the boxes as they are.
    EXPECT_TRUE(view->cmdOk()->isEnabled());
    view->cmdOk()->click();
    EXPECT_EQ(connects.size(), 2);
}

TEST_F(ConexionDialogFixture, SavedNickFillsTheBoxes)
{
    type(view->txtNick(), QStringLiteral("Luna"));
    type(view->TxtPass(), QStringLiteral("estrella"));
    QTest::mouseClick(view->Command1(), Qt::LeftButton);
    // Saving the typed nick disables the save button and adds one entry to the saved list.
    EXPECT_FALSE(view->Command1()->isEnabled());
    ASSERT_EQ(view->Nicks()->count(), 1);

    type(view->txtNick(), QStringLiteral("Otro"));
    EXPECT_TRUE(view->TxtPass()->text().isEmpty());  // typing a nick empties the password
    clickRow(view->Nicks(), 0);
    // The saved nick comes back as Luna followed by 11 blanks, 15 characters in all, while the
    // saved password comes back unchanged.
    EXPECT_EQ(view->txtNick()->text(), QStringLiteral("Luna") + QString(11, u' '));
    EXPECT_EQ(view->TxtPass()->text(), QStringLiteral("estrella"));
}

}  // namespace
