/*
 * Table-driven checks of the quibra::text helpers. They cover 1-based search and substring
 * functions that clamp rather than fail, blank trimming, and case-insensitive replacement. Each
 * row runs under SCOPED_TRACE with its name, so a failing expectation names the row that broke.
 */
#include "common/Text.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra::text;

namespace {

struct Instr {
    const char* name;
    QString haystack;
    QString needle;
    // The 1-based position to search from. The rows pin the edges: a start of 0, or one past the
    // end, yields 0.
    int start;
    int expected;
};

TEST(Text, Instr1FindsFromOneAndGivesZeroWhenAbsent)
{
    // An empty needle returns the start itself while the start lies inside the string. So "abc"
    // from 2 gives 2, but from 4, one past its length, gives 0.
    const Instr cases[] = {
        {"first", "abcabc", "b", 1, 2},
        {"from start", "abcabc", "b", 3, 5},
        {"absent", "abc", "x", 1, 0},
        {"empty haystack", "", "x", 1, 0},
        {"empty needle", "abc", "", 2, 2},
        {"empty needle past end", "abc", "", 4, 0},
        {"start zero", "abc", "a", 0, 0},
        {"start past end", "abc", "a", 9, 0},
        {"needle at end", "abc", "c", 3, 3},
        {"case matters", "ABC", "b", 1, 0},
    };
    for (const Instr& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(instr1(c.haystack, c.needle, c.start), c.expected);
    }
    // The Ci variant, called here without a start, ignores letter case, where instr1 does not (see
    // the last row).
    EXPECT_EQ(instr1Ci(QStringLiteral("ABC"), QStringLiteral("b")), 2);
}

struct Mid {
    const char* name;
    QString s;
    int start;
    int length;
    QString expected;
};

TEST(Text, Mid1LeftRightNeverReadPastTheEnd)
{
    // A length of -1 takes the rest of the string. A start below 1 or past the end gives an empty
    // result, and a length running past the end is cut at the end.
    const Mid cases[] = {
        {"middle", "abcdef", 2, 3, "bcd"},
        {"to end", "abcdef", 3, -1, "cdef"},
        {"too long", "abcdef", 5, 99, "ef"},
        {"start past end", "abc", 4, 1, ""},
        {"start zero", "abc", 0, 2, ""},
        {"zero length", "abc", 1, 0, ""},
        {"empty", "", 1, 3, ""},
    };
    for (const Mid& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mid1(c.s, c.start, c.length), c.expected);
    }
    EXPECT_EQ(left(QStringLiteral("abc"), 2), QStringLiteral("ab"));
    EXPECT_EQ(left(QStringLiteral("abc"), -1), QString());
    EXPECT_EQ(left(QStringLiteral("abc"), 9), QStringLiteral("abc"));
    EXPECT_EQ(right(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    EXPECT_EQ(right(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(right(QStringLiteral("abc"), 7), QStringLiteral("abc"));
}

TEST(Text, TrimSpacesRemovesOnlyBlanks)
{
    EXPECT_EQ(trimSpaces(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // Only spaces count as blanks, so tabs stay at both ends.
    EXPECT_EQ(trimSpaces(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(trimSpaces(QStringLiteral("   ")), QString());
}

TEST(Text, ReplaceCiIgnoresLetterCase)
{
    EXPECT_EQ(replaceCi(QStringLiteral("Script SCRIPT script"), QStringLiteral("script"), QStringLiteral("x")),
              QStringLiteral("x x x"));
    EXPECT_EQ(replaceCi(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
}

}  // namespace
