/*
 * Checks the INI reader that the server list is built on. Each table row feeds raw bytes to
 * IniFile::fromBytes and compares the value looked up by section and key, with an empty string
 * standing for "not found". Two further tests check that headers are listed in file order and that
 * load reports a file that does not exist.
 */
#include "config/IniFile.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using quibra::config::IniFile;

namespace {

// One lookup case; file holds raw bytes, so encoding and line-end handling are exercised, and name
// is printed through SCOPED_TRACE when a row fails.
struct Case {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    QString expected;
};

TEST(IniFile, FindsValuesByTheServerListConventions)
{
    // 349 'x' characters, the expected result of the 400-character value in the last row: an
    // over-long value is cut, not refused.
    const QString long349(349, u'x');
    const Case cases[] = {
        {"plain value", "[Red]\r\nLOGINSERVER=irc.example\r\n", "Red", "LOGINSERVER", "irc.example"},
        {"section and key names ignore letter case", "[Red Uno]\r\nLoginServer=a\r\n", "red uno", "LOGINSERVER", "a"},
        {"value is everything after the first equals sign", "[s]\r\nROOMS=a=b:c=d\r\n", "s", "ROOMS", "a=b:c=d"},
        {"spaces of the value are left to the caller", "[s]\r\nk=  v  \r\n", "s", "k", "  v  "},
        {"blanks around the key name do not matter", "[s]\r\n  k  =v\r\n", "s", "k", "v"},
        {"first matching key wins", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
        {"first matching section wins even without the key", "[s]\r\na=1\r\n[S]\r\nk=2\r\n", "s", "k", ""},
        {"key of another section is not found", "[a]\r\nk=1\r\n[b]\r\nj=2\r\n", "b", "k", ""},
        {"missing section", "[a]\r\nk=1\r\n", "z", "k", ""},
        {"header with blanks around it", "  [s]  \r\nk=1\r\n", "s", "k", "1"},
        {"keys before any header belong to no section", "k=0\r\n[s]\r\nj=1\r\n", "s", "k", ""},
        {"line feeds alone end lines", "[s]\nk=1\nj=2\n", "s", "j", "2"},
        {"last line without a line end", "[s]\r\nk=fin", "s", "k", "fin"},
        {"Windows-1252 bytes", "[s]\r\nk=Caf\xe9 \x80\r\n", "s", "k", QStringLiteral("Caf\u00e9 \u20ac")},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[s]\r\nk=Caf\xC3\xA9\r\n", "s", "k", QStringLiteral("Caf\u00e9")},
        {"values cut at 349 characters", "[s]\r\nk=" + QByteArray(400, 'x') + "\r\n", "s", "k", long349},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IniFile::fromBytes(c.file).value(QString::fromLatin1(c.section), QString::fromLatin1(c.key)),
                  c.expected);
    }
}

TEST(IniFile, ListsEveryHeaderInFileOrder)
{
    // The comment line, the unclosed "[ no header" and the key line give no names; "Uno" is listed
    // twice and "[]" gives an empty name, so the list keeps repeats.
    const IniFile ini = IniFile::fromBytes("; nota\r\n[Uno]\r\nk=1\r\n[Dos]\r\n[ no header\r\n[Uno]\r\n[]\r\n");
    EXPECT_EQ(ini.sectionNames(), (QStringList{"Uno", "Dos", "Uno", ""}));
}

TEST(IniFile, MissingFileIsReported)
{
    QTemporaryDir dir;
    IniFile ini;
    // The path lies inside a fresh empty folder, so load must return false and leave the passed
    // object with no sections.
    EXPECT_FALSE(IniFile::load(dir.filePath(QStringLiteral("nada.ini")), ini));
    EXPECT_TRUE(ini.sectionNames().isEmpty());
}

}  // namespace
