/*
 * Tests the scrambled list files. XorScramble maps each character to its Windows-1252 byte, XORs
 * that byte with a one-byte key and maps it back, and SaveList and LoadList write and read one
 * scrambled entry per line, reporting problems as FakeDialogs boxes. The fixture gives each test a
 * new temporary folder and a new dialog recorder, so the boxes a test counts come only from its
 * own calls. The two helpers read and write raw bytes, so the on-disk form is checked without
 * going through the code under test.
 */
#include "common/Cp1252.h"
#include "config/ListFile.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quibra::config;
using quibra::test::FakeDialogs;

namespace {

// Gives empty bytes when the file cannot be opened, so a missing file compares as empty content.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT here returns only from this helper; the calling test keeps running after the
// failure is recorded.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(XorScramble, WorksOnWindows1252ByteCodes)
{
    struct Case {
        const char* name;
        QString text;
        quint8 key;
        QByteArray expectedBytes;
    };
    // Example: 'A' (0x41) XOR 0x01 is 0x40, '@', and 'B' (0x42) gives 0x43, 'C'; "abc" XOR 0x20
    // gives "ABC". The euro and n-tilde rows show that the XOR acts on the Windows-1252 code, not
    // on the Unicode value.
    const Case cases[] = {
        {"ASCII", "AB", 0x01, "@C"},
        {"key zero changes nothing", "Hola", 0x00, "Hola"},
        {"euro sign is byte 0x80", QStringLiteral("\u20ac"), 0x01, "\x81"},
        {"n with tilde is byte 0xF1", QStringLiteral("\u00f1"), 0xFF, "\x0e"},
        {"every character keeps its place", "abc", 0x20, "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = XorScramble(c.text, c.key);
        // Each character must stay one character, so the output length equals the input length.
        EXPECT_EQ(out.size(), c.text.size());
        EXPECT_EQ(quibra::text::toCp1252(out), c.expectedBytes);
    }
}

TEST(XorScramble, TwiceWithTheSameKeyRestoresAll256Bytes)
{
    // All 256 byte values, control bytes included; XOR with one key is its own inverse, so
    // scrambling twice must return the decoded text unchanged.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = quibra::text::fromCp1252(all);
    for (int key : {0x00, 0x01, 0x5C, int(kListLineKey), 0xFF}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(XorScramble(XorScramble(text, quint8(key)), quint8(key)), text);
    }
}

struct ListFileFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Nicks.txt"));
    FakeDialogs dialogs;
};

TEST_F(ListFileFixture, SavedLinesAreScrambledEntriesEndedByCrLf)
{
    // The empty entry checks that an empty string is written as its own line and read back as its
    // own entry.
    const QStringList entries{QStringLiteral("Pepe"), QString(), QStringLiteral("Se\u00f1or #sala")};
    ASSERT_TRUE(SaveList(entries, path, dialogs));
    // The expected bytes are built here without XorScramble: Windows-1252 encoding, each byte
    // XORed with kListLineKey, then CR LF after every entry, the last one included.
    QByteArray expected;
    for (const QString& e : entries) {
        QByteArray line = quibra::text::toCp1252(e);
        for (char& b : line)
            b = char(quint8(b) ^ kListLineKey);
        expected += line + "\r\n";
    }
    EXPECT_EQ(fileBytes(path), expected);
    EXPECT_TRUE(dialogs.boxes.isEmpty());

    // The list already holds an item, which shows LoadList adds to what the caller has.
    QStringList back{QStringLiteral("ya estaba")};
    ASSERT_TRUE(LoadList(back, path, dialogs));
    EXPECT_EQ(back, QStringList{QStringLiteral("ya estaba")} + entries);  // appended, not cleared
}

TEST_F(ListFileFixture, SaveReplacesTheWholeFile)
{
    ASSERT_TRUE(SaveList({QStringLiteral("uno"), QStringLiteral("dos")}, path, dialogs));
    // The second save is shorter, so a leftover "dos" would mean the old file was not replaced as
    // a whole.
    ASSERT_TRUE(SaveList({QStringLiteral("tres")}, path, dialogs));
    QStringList back;
    LoadList(back, path, dialogs);
    EXPECT_EQ(back, QStringList{QStringLiteral("tres")});
}

TEST_F(ListFileFixture, ReadsLinesWithOrWithoutCarriageReturn)
{
    auto scrambled = [](const char* s) { return quibra::text::toCp1252(XorScramble(QString::fromLatin1(s), kListLineKey)); };
    // Mixes a CR LF end, a bare LF end and a last line with no end. readListFile is called
    // directly, so its ListRead result is checked without any dialog.
    writeBytes(path, scrambled("uno") + "\r\n" + scrambled("dos") + "\n" + scrambled("tres"));
    QStringList back;
    EXPECT_EQ(readListFile(path, back), ListRead::Ok);
    EXPECT_EQ(back, (QStringList{"uno", "dos", "tres"}));
}

TEST_F(ListFileFixture, MissingFileIsAnEmptyListWithoutABox)
{
    QStringList back;
    // A missing file counts as success with nothing added and no box, unlike the unreadable file
    // in the next test.
    EXPECT_TRUE(LoadList(back, path, dialogs));
    EXPECT_TRUE(back.isEmpty());
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(ListFileFixture, UnreadableFileSaysSo)
{
    // A folder in the file's place cannot be read as a file, whatever the rights.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Nicks.txt")));
    QStringList back;
    EXPECT_FALSE(LoadList(back, path, dialogs));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("File Not Found"));
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Error"));
}

TEST_F(ListFileFixture, EntryThatWouldBreakItsLineIsRefused)
{
    // The two characters whose scrambled byte is a line feed or a carriage return.
    const QString breaksLf(QChar(0x0A ^ kListLineKey));
    const QString breaksCr(QChar(0x0D ^ kListLineKey));
    for (const QString& bad : {breaksLf, breaksCr}) {
        SCOPED_TRACE(int(bad[0].unicode()));
        const QString entry = QStringLiteral("nick") + bad;
        EXPECT_FALSE(listEntryProblem(entry).isEmpty());
        // Good content is saved first and the boxes are cleared, so the refused save's single box
        // and the unchanged file can both be checked.
        ASSERT_TRUE(SaveList({QStringLiteral("viejo")}, path, dialogs));
        dialogs.boxes.clear();
        // The valid "nuevo" comes first, so the test shows that one bad entry stops the whole
        // save, not just its own line.
        EXPECT_FALSE(SaveList({QStringLiteral("nuevo"), entry}, path, dialogs));
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_TRUE(dialogs.boxes[0].text.contains(entry));
        QStringList back;
        LoadList(back, path, dialogs);
        EXPECT_EQ(back, QStringList{QStringLiteral("viejo")});  // old content kept whole
    }
    // An entry with brackets and slashes has no problem reported.
    EXPECT_TRUE(listEntryProblem(QStringLiteral("Pepe [PASS][/PASS]")).isEmpty());
}

TEST_F(ListFileFixture, WriteFailureShowsTheErrorBox)
{
    // The parent folders do not exist, so the save is expected to fail with one error box rather
    // than create them.
    const QString nowhere = dir.filePath(QStringLiteral("no/existe/Nicks.txt"));
    EXPECT_FALSE(SaveList({QStringLiteral("a")}, nowhere, dialogs));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("There has been a error!"));
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Error"));
}

}  // namespace
