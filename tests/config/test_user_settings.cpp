/*
 * Tests the settings file and the store built over it. formatSettings writes a UserSettings record
 * as seventeen key=value lines ending in CR LF; parseSettings reads such bytes into an existing
 * record and changes only the keys it finds, and LoadSettings and SaveSettings do the same through
 * a file path. SettingsStore holds one record for one path, keeps Password and CanalPass in a
 * secret store rather than in the file, and sends problems to a notice callback. FakeSecretStore
 * lets the tests switch the keyring off or hold back its read answers to model a late reply.
 */
#include "config/UserSettings.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quibra::config;

namespace {

// start is taken by value and parsed in place, so the fields the bytes do not set keep start's
// values and the caller's record is left untouched.
UserSettings parse(const QByteArray& bytes, UserSettings start = {})
{
    parseSettings(bytes, start);
    return start;
}

// Sets every field except Password, Flash and CanalPass, with non-ASCII decorations and single
// control characters, so a round trip also checks encoding.
UserSettings sample()
{
    UserSettings s;
    s.Nick = QStringLiteral("Pepe");
    s.Alterno = QStringLiteral("Pepe_");
    s.AdornoIzquierdo = QStringLiteral("\u00ab*");
    s.AdornoDerecho = QStringLiteral("*\u00bb");
    s.ColorIzquierdo = QStringLiteral("4");
    s.ColorDerecho = QStringLiteral("12");
    s.ColorCentral = 5;
    s.ColorFondo = -1;
    s.Bold = QString(QChar(2));
    s.Under = QString(QChar(31));
    s.Ital = QString(QChar(22));
    s.Contestadora = QStringLiteral("Hola (USUARIO), vuelvo a las (HORA).");
    s.Location = QStringLiteral("http://radio.example/stream");
    s.Canal = QStringLiteral("#sala");
    return s;
}

TEST(UserSettings, WritesTheSeventeenLinesInOrder)
{
    const QByteArray bytes = formatSettings(sample());
    const QList<QByteArray> lines = bytes.split('\n');
    // Splitting 17 lines that end in "\r\n" on '\n' gives 18 pieces, the last one empty, and
    // leaves '\r' at the end of each line.
    ASSERT_EQ(lines.size(), 18);  // 17 lines and the empty rest after the last line end
    const char* order[] = {"Nick=", "Password=", "Adorno Izquierdo=", "Adorno Derecho=", "Alterno=",
                           "Color Izquierdo=", "Color Derecho=", "Color Central=", "Color Fondo=", "Bold=",
                           "Under=", "Ital=", "Contestadora=", "Location=", "Flash=", "Canal=", "CanalPass="};
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_TRUE(lines[i].startsWith(order[i]));
        EXPECT_TRUE(lines[i].endsWith('\r'));
    }
    EXPECT_EQ(lines[0], QByteArray("Nick=Pepe\r"));
    // « is written as one Windows-1252 byte, not as UTF-8.
    EXPECT_EQ(lines[2], QByteArray("Adorno Izquierdo=\xab*\r"));  // Windows-1252
    EXPECT_EQ(lines[7], QByteArray("Color Central=5\r"));
    EXPECT_EQ(lines[9], QByteArray("Bold=\x02\r"));
    // Formatting and then parsing must give back the same record.
    EXPECT_EQ(parse(bytes), sample());
}

struct Case {
    const char* name;
    QByteArray file;
    // Each expected function edits a default record, so the comparison also shows that no other
    // field changed.
    std::function<void(UserSettings&)> expected;  // applied to an empty record
};

TEST(UserSettings, ReadingRules)
{
    const Case cases[] = {
        {"lower-case key, trailing spaces dropped, leading kept", "nick=  Ana   \r\n",
         [](UserSettings& s) { s.Nick = QStringLiteral("  Ana"); }},
        {"CanalPass does not set Canal", "CanalPass=secreto\r\n",
         [](UserSettings& s) { s.CanalPass = QStringLiteral("secreto"); }},
        {"a value holding another key sets only its own", "Nick=Flash=x\r\nContestadora=pon Nick=malo\r\n",
         [](UserSettings& s) {
             // Only the first '=' ends the key and keys are matched whole, so "Flash=" and "Nick="
             // inside values set nothing; likewise "CanalPass" in the earlier row is not taken as
             // Canal.
             s.Nick = QStringLiteral("Flash=x");
             s.Contestadora = QStringLiteral("pon Nick=malo");
         }},
        {"later line wins", "Nick=uno\r\nNick=dos\r\n", [](UserSettings& s) { s.Nick = QStringLiteral("dos"); }},
        {"bad colour number skips only that value", "Color Central=rojo\r\nColor Fondo=99999\r\nNick=sigue\r\n",
         [](UserSettings& s) { s.Nick = QStringLiteral("sigue"); }},
        {"numbers", "Color Central=7\r\nColor Fondo=-3\r\n",
         [](UserSettings& s) {
             // In the row above, "rojo" and 99999 are refused and those fields keep their defaults
             // while the next line is still read; here a negative Color Fondo is accepted.
             s.ColorCentral = 7;
             s.ColorFondo = -3;
         }},
        {"bare line feeds and any order", "Ital=\x16\nAlterno=b\n",
         [](UserSettings& s) {
             s.Ital = QString(QChar(22));
             s.Alterno = QStringLiteral("b");
         }},
        {"old multi-line reply: only the first line, the rest matched as keys",
         "Contestadora=linea uno\r\nlinea dos\r\nNick=x\r\n",
         [](UserSettings& s) {
             // "linea dos" has no '=', so it is not a key and is dropped; the reply keeps only its
             // first line.
             s.Contestadora = QStringLiteral("linea uno");
             s.Nick = QStringLiteral("x");
         }},
        {"continuation lines give back line breaks", "Contestadora=uno  \r\n=dos\r\n=\r\nNick=x\r\n",
         [](UserSettings& s) {
             // A line starting with '=' adds its text to the previous value after a CR LF, so
             // "=dos" and "=" give "uno  \r\ndos\r\n". The blanks after "uno" are kept here, while
             // a value with no continuation loses its trailing blanks, as in the first row.
             s.Contestadora = QStringLiteral("uno  \r\ndos\r\n");
             s.Nick = QStringLiteral("x");
         }},
        {"Windows-1252 bytes", "Nick=Mu\xf1" "eca\r\n", [](UserSettings& s) { s.Nick = QStringLiteral("Mu\u00f1eca"); }},
        {"unknown lines are ignored", "[cosas]\r\nfoo=bar\r\n", [](UserSettings&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserSettings expected;
        c.expected(expected);
        EXPECT_EQ(parse(c.file), expected);
    }
    // Keys that do not occur keep what they had.
    UserSettings before = sample();
    // Keys that are not in the bytes leave the existing values, here Alterno from sample().
    EXPECT_EQ(parse("Nick=Otro\r\n", before).Alterno, QStringLiteral("Pepe_"));
}

TEST(UserSettings, MultiLineValuesSurviveASaveAndALoad)
{
    UserSettings s = sample();
    // The CR LF breaks, the line that looks like a key and the empty line must all come back
    // inside Contestadora, not as separate settings.
    s.Contestadora = QStringLiteral("Hola (USUARIO)\r\nNick=no soy una clave\r\n\r\nAdios");
    UserSettings back;
    parseSettings(formatSettings(s), back);
    EXPECT_EQ(back, s);
    // Lone line feeds come back as CR LF.
    s.Contestadora = QStringLiteral("a\nb");
    parseSettings(formatSettings(s), back);
    // A bare LF comes back as CR LF, so this value does not survive a round trip exactly.
    EXPECT_EQ(back.Contestadora, QStringLiteral("a\r\nb"));
}

TEST(UserSettings, FileRoundTripCreatesTheFolder)
{
    QTemporaryDir dir;
    // The Files folder does not exist yet: loading must fail and leave a default record, and
    // saving must create the folder.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Files/Quibra Irc.nt"));
    UserSettings none;
    EXPECT_FALSE(LoadSettings(path, none));
    EXPECT_EQ(none, UserSettings());
    QString error;
    ASSERT_TRUE(SaveSettings(path, sample(), &error)) << error.toStdString();
    UserSettings back;
    ASSERT_TRUE(LoadSettings(path, back));
    EXPECT_EQ(back, sample());
}

TEST(UserSettings, AFailedWriteIsReported)
{
    QTemporaryDir dir;
    // A plain file named Files stands where the folder should be, so the save fails and the error
    // text must be filled in.
    QFile blocker(QDir(dir.path()).filePath(QStringLiteral("Files")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    QString error;
    EXPECT_FALSE(SaveSettings(QDir(dir.path()).filePath(QStringLiteral("Files/Quibra Irc.nt")), sample(), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace

#include "config/SettingsStore.h"
#include "support/FakeSecretStore.h"

namespace {

// Members are built in declaration order, so store, declared last, gets a path, keyring and notice
// list that already exist; each notice is appended to notices.
struct StoreFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("Files/Quibra Irc.nt"));
    quibra::test::FakeSecretStore keyring;
    QStringList notices;
    SettingsStore store{path, keyring, [this](const QString& n) { notices.append(n); }};

    QByteArray fileBytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(StoreFixture, PasswordsGoToTheKeyringAndTheFileKeepsEmptyKeys)
{
    store.settings().Nick = QStringLiteral("pepe");
    store.settings().Password = QStringLiteral("secreto");
    store.settings().CanalPass = QStringLiteral("fundador");
    ASSERT_TRUE(store.SaveSettings());
    const QByteArray bytes = fileBytes();
    // Both password keys are still written, but empty; CanalPass= is the file's last line.
    EXPECT_TRUE(bytes.contains("\r\nPassword=\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nCanalPass=\r\n"));
    EXPECT_FALSE(bytes.contains("secreto"));
    EXPECT_EQ(keyring.secrets.value(QStringLiteral("Password")), QStringLiteral("secreto"));

    // A second store on the same path and keyring, without a notice callback, gets both passwords
    // from the keyring and the nick from the file.
    SettingsStore again(path, keyring);
    again.LoadSettings();
    EXPECT_EQ(again.settings().Password, QStringLiteral("secreto"));
    EXPECT_EQ(again.settings().CanalPass, QStringLiteral("fundador"));
    EXPECT_EQ(again.settings().Nick, QStringLiteral("pepe"));
}

TEST_F(StoreFixture, ReadingTheFileAgainKeepsThePasswordsKnownThisRun)
{
    struct Case {
        const char* name;
        bool keyring;  // false: no keyring at all
    };
    for (const Case& c : {Case{"a keyring that answers later", true}, Case{"no keyring", false}}) {
        SCOPED_TRACE(c.name);
        // The first case saves with a keyring that then holds back its read answers; the second
        // has no keyring at all, so the passwords exist only in the running store.
        keyring.available = c.keyring;
        SettingsStore run(path, keyring);
        run.settings().Canal = QStringLiteral("misala");
        run.settings().CanalPass = QStringLiteral("fundador");
        run.settings().Password = QStringLiteral("secreto");
        run.SaveSettings();
        keyring.holdReads = true;
        // A dialog reads the file again and shows the room's password at once.
        run.LoadSettings();
        EXPECT_EQ(run.settings().Canal, QStringLiteral("misala"));
        EXPECT_EQ(run.settings().CanalPass, QStringLiteral("fundador"));
        EXPECT_EQ(run.settings().Password, QStringLiteral("secreto"));
        // The held answers are delivered after the first checks; CanalPass must still be
        // "fundador" afterwards.
        for (auto& answer : keyring.heldReads)
            answer();
        keyring.heldReads.clear();
        keyring.holdReads = false;
        EXPECT_EQ(run.settings().CanalPass, QStringLiteral("fundador"));
    }
}

TEST_F(StoreFixture, AClearPasswordInAnOldFileMovesToTheKeyring)
{
    UserSettings old;
    old.Nick = QStringLiteral("ana");
    old.Password = QStringLiteral("viejo");
    // The free function writes Password in clear, as an old file would hold it; loading through
    // the store must put it in the keyring and rewrite the file without it, keeping the other
    // fields.
    ASSERT_TRUE(quibra::config::SaveSettings(path, old));
    store.LoadSettings();
    EXPECT_EQ(store.settings().Password, QStringLiteral("viejo"));
    EXPECT_EQ(keyring.secrets.value(QStringLiteral("Password")), QStringLiteral("viejo"));
    // Out of the file at once, not at some later save.
    EXPECT_FALSE(fileBytes().contains("viejo"));
    EXPECT_TRUE(fileBytes().contains("\r\nPassword=\r\n"));
    EXPECT_TRUE(fileBytes().contains("ana"));
}

TEST_F(StoreFixture, AClearPasswordStaysInTheFileWhileNoKeyringHoldsIt)
{
    UserSettings old;
    old.Password = QStringLiteral("viejo");
    ASSERT_TRUE(quibra::config::SaveSettings(path, old));
    // With no keyring available, the clear password is read and also left in the file.
    keyring.available = false;
    store.LoadSettings();
    EXPECT_EQ(store.settings().Password, QStringLiteral("viejo"));
    // Removing it now would lose it.
    EXPECT_TRUE(fileBytes().contains("viejo"));
}

TEST_F(StoreFixture, WithoutAKeyringPasswordsLiveForTheRunAndTheUserIsToldOnce)
{
    // Two saves without a keyring give exactly one notice; the password never reaches the file,
    // and the record holds the latest value.
    keyring.available = false;
    store.settings().Password = QStringLiteral("secreto");
    store.SaveSettings();
    store.settings().Password = QStringLiteral("otro");
    store.SaveSettings();
    EXPECT_EQ(notices.size(), 1);
    EXPECT_FALSE(fileBytes().contains("secreto"));
    EXPECT_EQ(store.settings().Password, QStringLiteral("otro"));
    EXPECT_FALSE(store.keyringAvailable());
}

TEST_F(StoreFixture, AFailedWriteIsToldOnce)
{
    // A plain file named Files blocks the folder, so both saves fail, yet only one notice
    // containing "No se pudo guardar" is sent.
    QFile blocker(QDir(dir.path()).filePath(QStringLiteral("Files")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(store.SaveSettings());
    EXPECT_FALSE(store.SaveSettings());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("No se pudo guardar")));
}

}  // namespace
