/*
 * Tests LineFramer, which splits a byte stream into lines at LF and discards every CR byte. It
 * holds an unfinished tail as pending and counts each over-long line once as an overflow before
 * going on with the next line. The helper feeds a stream in fixed-size slices into one shared
 * Result, so results must not depend on where slices break.
 */
#include "irc/LineFramer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using quibra::irc::LineFramer;

namespace {

// Slices the input into chunk-sized pieces, the last one shorter, and can hand back the
// unterminated tail.
QList<QByteArray> frameInChunks(const QByteArray& bytes, qsizetype chunk, QByteArray* pending = nullptr)
{
    LineFramer framer;
    LineFramer::Result r;
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        framer.feed(QByteArrayView(bytes).sliced(at, std::min(chunk, bytes.size() - at)), r);
    if (pending)
        *pending = framer.pending();
    return r.lines;
}

TEST(LineFramer, EveryChunkingGivesTheSameLines)
{
    // Holds CRLF, a bare LF, an empty line, a CR in mid-line and a final "fin" with no LF.
    const QByteArray stream = ":a PRIVMSG #s :uno\r\n:b PRIVMSG #s :dos\n\n:c NOTICE x :tr\res\r\nfin";
    const QList<QByteArray> expected = {":a PRIVMSG #s :uno", ":b PRIVMSG #s :dos", "", ":c NOTICE x :tres"};
    // Trying every chunk size puts a slice boundary at every position, including between a CR and
    // its LF.
    for (qsizetype chunk = 1; chunk <= stream.size(); ++chunk) {
        SCOPED_TRACE(chunk);
        QByteArray pending;
        EXPECT_EQ(frameInChunks(stream, chunk, &pending), expected);
        EXPECT_EQ(pending, QByteArray("fin"));
    }
}

struct Case {
    const char* name;
    QByteArray bytes;
    QList<QByteArray> lines;
};

TEST(LineFramer, CarriageReturnsAndLineFeeds)
{
    const Case cases[] = {
        {"crlf then bare lf", "uno\r\ndos\n", {"uno", "dos"}},
        {"cr in the middle joins halves", "me\rdio\n", {"medio"}},
        {"bare cr ends nothing", "a\rb\r", {}},
        {"empty line", "\n", {""}},
        {"only crs", "\r\r\r\n", {""}},
        {"no line feed", "sin fin", {}},
        {"nul kept", QByteArray("a\0b\n", 4), {QByteArray("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is fed in a single slice; the fallback of 1 keeps the step positive for empty
        // input.
        EXPECT_EQ(frameInChunks(c.bytes, c.bytes.size() ? c.bytes.size() : 1), c.lines);
    }
}

TEST(LineFramer, AnEndlessLineIsDroppedOnceAndTheStreamGoesOn)
{
    // A limit of 16 is passed when the second 10 bytes arrive (20 > 16). The rest of that line, up
    // to the LF after "cola", is discarded, and "despues" comes through normally.
    LineFramer framer(16);
    LineFramer::Result r;
    framer.feed("antes\n", r);
    framer.feed(QByteArray(10, 'x'), r);
    framer.feed(QByteArray(10, 'y'), r);   // passes the limit: dropped
    framer.feed(QByteArray(100, 'z'), r);  // still the same line: no second notice
    EXPECT_EQ(r.overflows, 1);
    EXPECT_TRUE(framer.pending().isEmpty());
    framer.feed("cola\ndespues\n", r);
    EXPECT_EQ(r.lines, (QList<QByteArray>{"antes", "despues"}));
    EXPECT_EQ(r.overflows, 1);
}

TEST(LineFramer, ResetForgetsTheHalfLine)
{
    LineFramer framer;
    LineFramer::Result r;
    // Without reset this half line would be prefixed to the next line fed in.
    framer.feed(":viejo PRIVMSG #s :cort", r);
    framer.reset();
    framer.feed(":nuevo 001 x :hola\n", r);
    EXPECT_EQ(r.lines, (QList<QByteArray>{":nuevo 001 x :hola"}));
}

}  // namespace
