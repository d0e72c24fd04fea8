/*
 * Tests FrmConexion, the connection dialog, against FakeDialogs, which records message boxes, and
 * FakeSecretStore, a keyring with a `secrets` map and an `available` flag. The fixture writes a
 * server list, keeps settings in a temporary file, and builds the dialog with Actions callbacks
 * that append their names to `calls`. load() then runs Form_Load, and must come before any click.
 * Tests type into boxes through setters, click lists and buttons, and check the boxes, the shared
 * ConnectionState, the files and the order of the recorded calls.
 */
#include "config/FrmConexion.h"
#include "config/ListFile.h"
#include "support/FakeDialogs.h"
#include "support/FakeSecretStore.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quibra;
using config::FrmConexion;

namespace {

// Three networks in CRLF lines. Each section gives a server, a port, a profile address and rooms
// written "Name:Description" and split by ';'. Only "Segura" sets LOGINSSL=1. The "Otra Red"
// server has blanks around it, which the dialog is expected to trim.
const QByteArray kServers =
    "[Local]\r\nLOGINSERVER=127.0.0.1\r\nLOGINPORT=6667\r\nPERFILURL=NO DISPONIBLE\r\n"
    "ROOMS=Sala:Charla;amigos:Amigos\r\n"
    "[Otra Red]\r\nLOGINSERVER= irc.otra.example \r\nLOGINPORT=7000\r\nPERFILURL=http://perfil.example/\r\n"
    "ROOMS=Musica:Conciertos\r\n"
    "[Segura]\r\nLOGINSERVER=irc.segura.example\r\nLOGINPORT=6697\r\nLOGINSSL=1\r\nPERFILURL=NO DISPONIBLE\r\n"
    "ROOMS=Privada:Solo TLS\r\n";

// Members are built in declaration order, so `dir` exists before `settings` uses its path.
// `dialog` is declared last, so it is destroyed first, before the objects it was given.
struct ConexionFixture : ::testing::Test {
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    test::FakeSecretStore secrets;
    irc::ConnectionState connection;
    config::SettingsStore settings{dir.filePath(QStringLiteral("Quibra Irc.nt")), secrets};
    QStringList calls;
    std::unique_ptr<FrmConexion> dialog;

    // The server list is on disk before any test calls load().
    ConexionFixture() { write(QStringLiteral("Quibra Irc.ini"), kServers); }

    // An ASSERT failure here returns from this helper only; the test goes on, with the failure
    // recorded.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or unreadable file reads as an empty array.
    QByteArray read(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Each call replaces the previous dialog. The connect callback reads `connection` when it
    // runs, so the logged address and channel are the values the dialog set just before
    // connecting.
    FrmConexion& load()
    {
        // `record` turns a name into a callback that appends that name to `calls`.
        auto record = [this](const char* what) { return [this, what] { calls.append(QString::fromLatin1(what)); }; };
        FrmConexion::Actions actions;
        actions.Cierra_Todas = record("Cierra_Todas");
        actions.closeSocket = record("closeSocket");
        actions.setMainDocument = [this](const QString& html) { calls.append(QStringLiteral("document ") + html); };
        actions.clearLists = record("clearLists");
        actions.connect = [this] {
            calls.append(QStringLiteral("connect ") + connection.CurrentServer + QStringLiteral(":") +
                         QString::number(connection.CurrentPort) + QStringLiteral(" ") + connection.CurrentChannel);
        };
        actions.clearStatus = record("clearStatus");
        actions.muestrausers = record("muestrausers");
        actions.quit = record("quit");
        // dir.path() is the folder where the dialog finds its server list and Nicks.txt.
        dialog = std::make_unique<FrmConexion>(connection, settings, dialogs, secrets, actions, dir.path());
        dialog->Form_Load();
        return *dialog;
    }
};

// Settings are filled before load, so Form_Load copies them into the boxes. No Nicks.txt exists
// yet, and OK stays disabled until a room has been chosen.
TEST_F(ConexionFixture, LoadFillsBoxesAndListsWithoutBoxesOnFirstRun)
{
    settings.settings().Nick = QStringLiteral("Pepe");
    settings.settings().Alterno = QStringLiteral("Pepe_");
    settings.settings().Password = QStringLiteral("clave");
    FrmConexion& d = load();
    EXPECT_EQ(d.txtNick(), QStringLiteral("Pepe"));
    EXPECT_EQ(d.txtAlt(), QStringLiteral("Pepe_"));
    EXPECT_EQ(d.TxtPass(), QStringLiteral("clave"));  // filled after the nick, so it stays
    EXPECT_EQ(d.List1(), (QStringList{"Local", "Otra Red", "Segura"}));
    EXPECT_TRUE(d.Nicks().isEmpty());
    EXPECT_TRUE(dialogs.boxes.isEmpty());  // no "File Not Found" for a Nicks.txt never saved
    EXPECT_FALSE(d.cmdOkEnabled());
    EXPECT_TRUE(d.Command1Enabled());
}

// Choosing "Otra Red" lists only room names, without their descriptions, shows the trimmed server
// in both address boxes and copies the profile address and the trimmed nicks into `connection`.
TEST_F(ConexionFixture, ChoosingServerShowsItsRoomsAndAddresses)
{
    FrmConexion& d = load();
    d.setTxtNick(QStringLiteral("  Ana "));
    d.setTxtAlt(QStringLiteral(" Ana_ "));
    d.List1_Click(1);
    EXPECT_EQ(d.List2(), QStringList{QStringLiteral("Musica")});
    EXPECT_EQ(d.Text1(), QStringLiteral("irc.otra.example"));
    EXPECT_EQ(d.cmbServer(), QStringLiteral("irc.otra.example"));
    EXPECT_EQ(d.txtPort(), QStringLiteral("7000"));
    EXPECT_EQ(d.Text2(), QStringLiteral("http://perfil.example/"));
    EXPECT_EQ(connection.ProfileUrl, QStringLiteral("http://perfil.example/"));
    EXPECT_EQ(connection.CurrentNick, QStringLiteral("Ana"));
    EXPECT_EQ(connection.AlternateNick, QStringLiteral("Ana_"));
}

// The first room of "Local" is "Sala", and it connects as "#sala": lower-cased, with '#' added.
// `connection` gets the password trimmed, while settings keep the boxes untrimmed. The password
// goes to the keyring and not into the .nt file.
TEST_F(ConexionFixture, ChoosingRoomConnectsAndSavesTheBoxesAsTheyStand)
{
    FrmConexion& d = load();
    d.setTxtNick(QStringLiteral("Ana "));
    d.setTxtAlt(QStringLiteral("Ana_"));
    d.setTxtPass(QStringLiteral(" secreto "));
    d.List1_Click(0);
    d.List2_Click(0);
    // The expected order: windows closed, a status document shown, lists cleared, connect with the
    // address from the server list, then status cleared and the user list shown.
    EXPECT_EQ(calls, (QStringList{"Cierra_Todas",
                                  "document <font color=silver><b>Conectando [ sala ]</b></font></center><br>",
                                  "clearLists", "connect 127.0.0.1:6667 #sala", "clearStatus", "muestrausers"}));
    EXPECT_EQ(connection.CurrentChannel, QStringLiteral("#sala"));
    EXPECT_EQ(connection.CurrentPassword, QStringLiteral("secreto"));
    EXPECT_EQ(d.txtChannel(), QStringLiteral("#sala"));
    EXPECT_TRUE(d.cmdOkEnabled());
    EXPECT_EQ(settings.settings().Nick, QStringLiteral("Ana "));
    EXPECT_EQ(settings.settings().Password, QStringLiteral(" secreto "));
    EXPECT_EQ(secrets.secrets.value(QStringLiteral("Password")), QStringLiteral(" secreto "));
    const QByteArray file = read(QStringLiteral("Quibra Irc.nt"));
    EXPECT_TRUE(file.contains("Nick=Ana \r\n"));
    EXPECT_FALSE(file.contains("secreto"));
}

// Going back to "Local" clears UseTls, so the flag follows the chosen server on each connection.
TEST_F(ConexionFixture, TheChosenServerSaysWhetherTheConnectionUsesTls)
{
    FrmConexion& d = load();
    d.setTxtNick(QStringLiteral("Ana"));
    d.List1_Click(2);
    d.List2_Click(0);
    EXPECT_TRUE(connection.UseTls);
    EXPECT_EQ(connection.CurrentPort, 6697);
    d.List1_Click(0);
    d.List2_Click(0);
    EXPECT_FALSE(connection.UseTls);
}

// A connection is made first and IsConnected is set, so the second room choice is a change of
// room.
TEST_F(ConexionFixture, ChangingRoomClosesWindowsOnlyForAnotherServer)
{
    struct Case {
        const char* name;
        int server;
        QStringList expectedFirst;
    };
    const Case cases[] = {
        {"same server: reconnect, windows stay", 0, {"closeSocket"}},
        {"another server: windows close first", 1, {"Cierra_Todas", "closeSocket"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrmConexion& d = load();
        d.List1_Click(0);
        d.List2_Click(0);
        connection.IsConnected = true;
        calls.clear();
        d.List1_Click(c.server);
        d.List2_Click(0);
        EXPECT_EQ(calls.mid(0, c.expectedFirst.size()), c.expectedFirst);
        // Counting across every call shows that a reconnect to the same server calls Cierra_Todas
        // nowhere, not only not at the start.
        EXPECT_EQ(calls.count(QStringLiteral("Cierra_Todas")), c.expectedFirst.count(QStringLiteral("Cierra_Todas")));
        // `connection` and `calls` are reset, so the next case starts as a first run; its load()
        // replaces the dialog.
        connection = {};
        calls.clear();
    }
}

// Saving a nick writes the nick, 70 blanks and empty PASS markers, and disables the save button. A
// new dialog reads the entry back, and clicking it puts "Pepe" padded to 15 characters in the box,
// the trimmed nick in `connection` and the keyring password in the password box.
TEST_F(ConexionFixture, SavedNickKeepsItsPasswordInTheKeyring)
{
    FrmConexion& d = load();
    d.setTxtNick(QStringLiteral("Pepe"));
    d.setTxtPass(QStringLiteral("clave"));
    d.Command1_Click();
    ASSERT_EQ(d.Nicks().size(), 1);
    const QString entry = d.Nicks()[0];
    EXPECT_EQ(entry, QStringLiteral("Pepe") + QString(70, u' ') + QStringLiteral("[PASS][/PASS]"));
    EXPECT_FALSE(d.Command1Enabled());
    EXPECT_EQ(read(QStringLiteral("Nicks.txt")), config::formatListFile({entry}));  // no password in the file

    // A new loading of the dialog reads the file and the keyring again.
    dialog.reset();
    FrmConexion& again = load();
    EXPECT_EQ(again.Nicks(), QStringList{entry});
    EXPECT_TRUE(again.Command1Enabled());
    again.setTxtNick(QStringLiteral("otro"));
    again.Nicks_Click(0);
    EXPECT_EQ(again.txtNick(), QStringLiteral("Pepe") + QString(11, u' '));
    EXPECT_EQ(connection.CurrentNick, QStringLiteral("Pepe"));
    EXPECT_EQ(again.TxtPass(), QStringLiteral("clave"));
}

// The nick box gets the first 15 characters of the entry. "Ana" plus 70 blanks thus gives "Ana"
// and 12 blanks, and a 20-letter nick loses five letters. A shorter entry ("Luz") comes back
// whole. "antes" is typed first, so an empty password box shows that the click clears it when no
// password is found.
TEST_F(ConexionFixture, SavedNickChoices)
{
    struct Case {
        const char* name;
        QString entry;
        QString nickBox;
        QString passBox;
    };
    const QString gap(70, u' ');
    // XorScramble with kSavedNickPasswordKey builds a password in the scrambled form kept between
    // the markers.
    const QString oldPass = config::XorScramble(QStringLiteral("vieja"), config::kSavedNickPasswordKey);
    const Case cases[] = {
        {"twenty-character nick is cut to fifteen", QStringLiteral("abcdefghijklmnopqrst") + gap + "[PASS][/PASS]",
         "abcdefghijklmno", ""},
        {"no closing marker fills only the nick", QStringLiteral("Ana") + gap + "[PASS]" + oldPass,
         QStringLiteral("Ana") + QString(12, u' '), ""},
        {"no markers at all: the entry as it stands", QStringLiteral("Luz"), QStringLiteral("Luz"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own Nicks.txt before loading.
        ASSERT_TRUE(config::SaveList({c.entry}, dir.filePath(QStringLiteral("Nicks.txt")), dialogs));
        FrmConexion& d = load();
        d.setTxtPass(QStringLiteral("antes"));
        d.Nicks_Click(0);
        EXPECT_EQ(d.txtNick(), c.nickBox);
        EXPECT_EQ(d.TxtPass(), c.passBox);
    }
}

// Loading moves the scrambled password into the keyring under "SavedNick/" plus the nick. It
// empties the markers both in memory and on disk, and the nick click reads the password back from
// the keyring. The second entry already has empty markers.
TEST_F(ConexionFixture, OldScrambledPasswordMovesToTheKeyring)
{
    const QString gap(70, u' ');
    const QString old = QStringLiteral("Pepe") + gap + "[PASS]" +
                        config::XorScramble(QStringLiteral("vieja"), config::kSavedNickPasswordKey) + "[/PASS]";
    ASSERT_TRUE(config::SaveList({old, QStringLiteral("Ana") + gap + "[PASS][/PASS]"},
                                 dir.filePath(QStringLiteral("Nicks.txt")), dialogs));
    FrmConexion& d = load();
    EXPECT_EQ(secrets.secrets.value(QStringLiteral("SavedNick/Pepe")), QStringLiteral("vieja"));
    EXPECT_EQ(d.Nicks()[0], QStringLiteral("Pepe") + gap + "[PASS][/PASS]");
    QStringList onDisk;
    config::LoadList(onDisk, dir.filePath(QStringLiteral("Nicks.txt")), dialogs);
    EXPECT_EQ(onDisk, d.Nicks());
    d.Nicks_Click(0);
    EXPECT_EQ(d.TxtPass(), QStringLiteral("vieja"));
}

// With no keyring the entry is kept as it stands, and the nick click unscrambles the password from
// the file.
TEST_F(ConexionFixture, WithoutKeyringTheOldFileKeepsItsPassword)
{
    secrets.available = false;
    const QString old = QStringLiteral("Pepe") + QString(70, u' ') + "[PASS]" +
                        config::XorScramble(QStringLiteral("vieja"), config::kSavedNickPasswordKey) + "[/PASS]";
    ASSERT_TRUE(config::SaveList({old}, dir.filePath(QStringLiteral("Nicks.txt")), dialogs));
    FrmConexion& d = load();
    EXPECT_EQ(d.Nicks(), QStringList{old});
    d.Nicks_Click(0);
    EXPECT_EQ(d.TxtPass(), QStringLiteral("vieja"));
}

// setTxtNick acts as a change in the nick box: it empties the password box.
TEST_F(ConexionFixture, TypingInTheNickBoxEmptiesThePassword)
{
    FrmConexion& d = load();
    d.setTxtPass(QStringLiteral("clave"));
    d.setTxtNick(QStringLiteral("P"));
    EXPECT_TRUE(d.TxtPass().isEmpty());
}

// The added character XORed with kListLineKey gives 0x0A, a line feed. The nick is refused:
// nothing is saved, the save button stays enabled and exactly one message box is shown.
TEST_F(ConexionFixture, NickThatCannotBeStoredIsRefused)
{
    FrmConexion& d = load();
    d.setTxtNick(QStringLiteral("mal") + QChar(0x0A ^ config::kListLineKey));
    d.Command1_Click();
    EXPECT_TRUE(d.Nicks().isEmpty());
    EXPECT_TRUE(d.Command1Enabled());
    ASSERT_EQ(dialogs.boxes.size(), 1);
}

// txtPortAccepts is static, so no dialog is needed. Only digits and backspace (8) are let through.
TEST(ConexionPort, OnlyDigitsAndBackspace)
{
    struct Case {
        const char* name;
        QChar key;
        bool accepted;
    };
    const Case cases[] = {
        {"zero", u'0', true}, {"nine", u'9', true}, {"backspace", QChar(8), true},
        {"letter", u'a', false}, {"minus", u'-', false}, {"space", u' ', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrmConexion::txtPortAccepts(c.key), c.accepted);
    }
}

// A section without a port makes Form_Load return false. It shows two boxes and calls quit, and it
// does not read the saved nicks that were written. Only quit is set among the actions, and the
// dialog is built directly, without load().
TEST_F(ConexionFixture, BadServerListEndsTheProgramAndLoadsNothingElse)
{
    write(QStringLiteral("Quibra Irc.ini"), "[Rota]\r\nLOGINSERVER=h\r\n");
    ASSERT_TRUE(config::SaveList({QStringLiteral("Pepe")}, dir.filePath(QStringLiteral("Nicks.txt")), dialogs));
    FrmConexion::Actions none;
    bool quit = false;
    none.quit = [&] { quit = true; };
    FrmConexion d(connection, settings, dialogs, secrets, none, dir.path());
    EXPECT_FALSE(d.Form_Load());
    EXPECT_EQ(dialogs.boxes.size(), 2);
    EXPECT_TRUE(quit);
    EXPECT_TRUE(d.Nicks().isEmpty());
}

}  // namespace
