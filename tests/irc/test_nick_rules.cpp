/*
 * Tables for the nick helpers: guestNick builds a guest nick from a number within a length limit,
 * and fallbackNick picks the next nick after the server refuses one. advertisedNickLength reads
 * the nick length a server announces, and nickLengthLimit applies it from a ConnectionState.
 */
#include "irc/ConnectionState.h"
#include "irc/NickRules.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra::irc;

namespace {

TEST(NickRules, GuestNicksFitTheServer)
{
    struct Case {
        const char* name;
        int maxLength;
        quint32 number;
        QString expected;
    };
    // "Invitado" is cut to leave room for four digits, so 9 gives "Invit" plus "1234". The number
    // is zero-padded and only its last four digits are kept, and one letter always stays, so a
    // limit of 3 still gives "I1234".
    const Case cases[] = {
        {"the default length of 9 keeps the digits", 9, 1234, "Invit1234"},
        {"a server taking 30 gets the whole word", 30, 1234, "Invitado1234"},
        {"exactly twelve", 12, 56, "Invitado0056"},
        {"only the last four digits", 30, 987654, "Invitado7654"},
        {"never shorter than one letter and the digits", 3, 1234, "I1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(guestNick(c.maxLength, c.number), c.expected);
    }
}

TEST(NickRules, RefusedNicksFallBackWithinTheLength)
{
    struct Case {
        const char* name;
        QString base;
        int attempt;
        bool erroneous;
        int maxLength;
        QString expected;
    };
    // A maxLength of 0 sets no limit, and attempt 0 adds no digit. Within a limit the digit
    // replaces the end, as in "Invit123" plus "1". Erroneous nicks lose accents, blanks and
    // leading digits, and when nothing is left the guest word takes the attempt number.
    const Case cases[] = {
        {"in use: the base first", "pepa", 0, false, 0, "pepa"},
        {"in use: then a digit", "pepa", 2, false, 0, "pepa2"},
        {"in use on a server with a known length: the digit replaces a letter", "Invit1234", 1, false, 9, "Invit1231"},
        {"erroneous and long: cut, never lengthened", "Invitado1234", 0, true, 9, "Invitado1"},
        {"erroneous with a digit: still within the length", "pepe_el_grande", 3, true, 9, "pepe_el_3"},
        {"erroneous letters: accents dropped, blanks removed", QStringLiteral("Jos\u00e9 P\u00e9rez"), 0, true, 30,
         "JosePerez"},
        {"erroneous start: a nick may not begin with a digit", "9pepe", 0, true, 9, "pepe"},
        {"nothing usable left: a guest word", QStringLiteral("\u2603\u2603"), 1, true, 9, "Invitado1"},
        {"the nick alphabet's specials stay", "[pe]^pe|_", 0, true, 30, "[pe]^pe|_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fallbackNick(c.base, c.attempt, c.erroneous, c.maxLength), c.expected);
    }
}

TEST(NickRules, TheAdvertisedNickLengthIsRead)
{
    struct Case {
        const char* name;
        QString params;
        int expected;
    };
    // NICKLEN wins over MAXNICKLEN, text after the colon is not read, and values that are not
    // numbers, are negative or are too large give 0.
    const Case cases[] = {
        {"ngIRCd", "pepe RFC2812 IRCD=ngIRCd CHARSET=UTF-8 CASEMAPPING=ascii PREFIX=(qaohv)~&@%+ NICKLEN=30 "
                   ":are supported on this server", 30},
        {"NICKLEN wins over MAXNICKLEN", "pepe MAXNICKLEN=31 NICKLEN=30 :are supported", 30},
        {"MAXNICKLEN alone", "pepe MAXNICKLEN=16 :are supported", 16},
        {"absent", "pepe CHANTYPES=# :are supported", 0},
        {"after the trailing text it is prose", "pepe CHANTYPES=# :NICKLEN=4 is fun", 0},
        {"nonsense values", "pepe NICKLEN=abc NICKLEN=-3 NICKLEN=99999 :x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(advertisedNickLength(c.params), c.expected);
    }
    ConnectionState state;
    // A fresh ConnectionState gives 9.
    EXPECT_EQ(nickLengthLimit(state), 9);
    state.NickLength = 30;
    EXPECT_EQ(nickLengthLimit(state), 30);
}

}  // namespace
