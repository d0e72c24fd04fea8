/*
 * Checks the conversion between wire bytes and QString. It covers a Windows-1252 codec that maps
 * each byte value and back, and decoding of received lines that prefers UTF-8 but falls back to
 * Windows-1252 for the whole line. It also covers encoding of sent lines as UTF-8, or Windows-1252
 * on request, with CR, LF and NUL turned into spaces.
 */
#include "common/Cp1252.h"
#include "common/WireText.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra::text;

namespace {

TEST(WireText, Cp1252RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 byte values must survive decoding and re-encoding unchanged. A character outside the
    // code page encodes as "?".
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
    EXPECT_EQ(fromCp1252("\x80\xf1"), QStringLiteral("\u20ac\u00f1"));
    EXPECT_EQ(toCp1252(QStringLiteral("\u4e2d")), QByteArray("?"));
}

struct Decode {
    const char* name;
    QByteArray bytes;
    QString expected;
};

TEST(WireText, ReceivedLinesAreUtf8WhenValidElseCp1252)
{
    // A line that fails UTF-8 validation, whether truncated or overlong, is read byte by byte as
    // Windows-1252 instead. NUL passes through in both cases.
    const Decode cases[] = {
        {"ascii", "hola", "hola"},
        {"utf-8", "ma\xc3\xb1\x61na", QStringLiteral("ma\u00f1ana")},
        {"cp1252 n tilde", "ma\xf1\x61na", QStringLiteral("ma\u00f1ana")},
        {"cp1252 euro", "\x80", QStringLiteral("\u20ac")},
        {"truncated utf-8", "\xc3", QStringLiteral("\u00c3")},
        {"overlong utf-8", "\xc0\xaf", QStringLiteral("\u00c0\u00af")},
        {"nul kept", QByteArray("a\0b", 3), QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b")},
    };
    for (const Decode& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeWireLine(c.bytes), c.expected);
    }
}

TEST(WireText, SentLinesAreUtf8AndCannotCarryLineBreaks)
{
    EXPECT_EQ(encodeWireLine(QStringLiteral("PRIVMSG #sala :a\u00f1o")), QByteArray("PRIVMSG #sala :a\xc3\xb1o"));
    // CR and LF each become one space, so the pair leaves two blanks and the second command stays
    // inside a single line.
    EXPECT_EQ(encodeWireLine(QStringLiteral("PRIVMSG #a :x\r\nQUIT :bye")), QByteArray("PRIVMSG #a :x  QUIT :bye"));
    EXPECT_EQ(encodeWireLine(QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b")), QByteArray("a b"));
    EXPECT_EQ(encodeWireLine(QStringLiteral("a\u00f1"), WireCharset::Cp1252), QByteArray("a\xf1"));
}

}  // namespace
