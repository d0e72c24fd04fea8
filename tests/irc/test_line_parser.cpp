/*
 * Pins down, table by table, how parseLine splits a raw line into shape, nick, rest, command,
 * params, virtual address and room, and how processParam, processRest, IdentificaChannel,
 * QuikChannel, nickclean and stripNickPrefixes cut pieces out of those fields. Helpers are chained
 * on parser output the way a handler reads a line: params are peeled word by word with
 * processRest, and the last piece is read with processParam. A second group checks
 * numeric::StripColorCodes against a slow reference that blanks each pattern over the whole text,
 * on seeded random topics. It also checks that parseRoomListEntry removes the own nick.
 */
#include "display/Notices.h"
#include "irc/LineParser.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra::irc;

namespace {

struct LineCase {
    const char* name;
    QString line;
    // NoPrefix when the line does not start with a colon, the empty line included; NoBlank when
    // nothing follows the prefix; NoParams when the command has nothing after it; Full otherwise.
    ParsedLine::Shape shape;
    QString nick, rest, command, params, virtualIp, channel;
};

TEST(LineParser, SplitsEveryFieldOfALine)
{
    using S = ParsedLine::Shape;
    // Across the rows, a .virtual host is kept whole as the virtual address, and any other host is
    // cut to at most six characters. With no at sign in the prefix, the address is up to six
    // characters of the prefix, colon included, so ":irc.test" gives ":irc.t". The room is filled
    // only for JOIN and PART, from after the hash, and a JOIN without a hash gives back the whole
    // line.
    const LineCase cases[] = {
        {"room message", ":ana!~user@example.com PRIVMSG #sala :hola", S::Full, "ana",
         "PRIVMSG #sala :hola", "PRIVMSG", "#sala :hola", "exampl", ""},
        {"virtual host", ":ana!~ana@ab12k3.virtual PRIVMSG #sala :hola", S::Full, "ana",
         "PRIVMSG #sala :hola", "PRIVMSG", "#sala :hola", "ab12k3.virtual", ""},
        {"numeric from server", ":irc.test 001 pepe :Bienvenido a la red", S::Full, "irc.test",
         "001 pepe :Bienvenido a la red", "001", "pepe :Bienvenido a la red", ":irc.t", ""},
        {"join", ":ana!a@host.virtual JOIN :#Sala", S::Full, "ana", "JOIN :#Sala", "JOIN", ":#Sala",
         "host.virtual", "Sala"},
        {"part with reason", ":ana!a@h PART #sala :me voy", S::Full, "ana", "PART #sala :me voy", "PART",
         "#sala :me voy", "h", "sala :me voy"},
        {"join without hash", ":ana!a@h JOIN :sala", S::Full, "ana", "JOIN :sala", "JOIN", ":sala", "h",
         ":ana!a@h JOIN :sala"},
        {"bang after the first blank", ":srv NOTICE x :hi!there", S::Full, "srv", "NOTICE x :hi!there", "NOTICE",
         "x :hi!there", ":srv", ""},
        {"no prefix", "PING :irc.test", S::NoPrefix, "", "", "", "", "", ""},
        {"empty", "", S::NoPrefix, "", "", "", "", "", ""},
        {"lone colon", ":", S::NoBlank, "", "", "", "", "", ""},
        {"colon and word", ":servidor", S::NoBlank, "", "", "", "", "", ""},
        {"command without parameters", ":ana!a@h QUIT", S::NoParams, "ana", "QUIT", "", "", "", ""},
        {"blank right after colon", ": 001 x", S::Full, "", "001 x", "001", "x", ":", ""},
        {"double blank", ":a  B c", S::Full, "a", " B c", "", "B c", ":a", ""},
        // The virtual address is cut from the host alone, never past the prefix.
        {"own join from a short host", ":prueba!u@h JOIN :#sala", S::Full, "prueba", "JOIN :#sala", "JOIN", ":#sala",
         "h", "sala"},
        {"own nick change from a short host", ":prueba!u@h NICK :prueba2", S::Full, "prueba", "NICK :prueba2", "NICK",
         ":prueba2", "h", ""},
        {"host of exactly six", ":ana!a@abcdef PRIVMSG #sala :x", S::Full, "ana", "PRIVMSG #sala :x", "PRIVMSG",
         "#sala :x", "abcdef", ""},
        {"virtual only in the text", ":ana!a@host PRIVMSG #sala :soy virtual", S::Full, "ana",
         "PRIVMSG #sala :soy virtual", "PRIVMSG", "#sala :soy virtual", "host", ""},
        {"at sign only in the text", ":srv NOTICE x :a@b.virtual", S::Full, "srv", "NOTICE x :a@b.virtual", "NOTICE",
         "x :a@b.virtual", ":srv", ""},
        {"empty host", ":ana!a@ JOIN #sala", S::Full, "ana", "JOIN #sala", "JOIN", "#sala", "", "sala"},
    };
    for (const LineCase& c : cases) {
        // All rows share one loop, so the trace names the failing row in each message.
        SCOPED_TRACE(c.name);
        const ParsedLine p = parseLine(c.line);
        EXPECT_EQ(p.shape, c.shape);
        EXPECT_EQ(p.LineNick, c.nick);
        EXPECT_EQ(p.LineRest, c.rest);
        EXPECT_EQ(p.LineCommand, c.command);
        EXPECT_EQ(p.LineParams, c.params);
        EXPECT_EQ(p.LineVirtualIp, c.virtualIp);
        EXPECT_EQ(p.LineChannel, c.channel);
    }
}

TEST(LineParser, WorkedExampleOfAMessage)
{
    // LineParams here is "#sala :hola": processParam gives the first word "#sala", processRest
    // leaves ":hola", and processParam on that drops the colon, giving "hola".
    ParsedLine p = parseLine(QStringLiteral(":ana!~user@example.com PRIVMSG #sala :hola"));
    EXPECT_EQ(processParam(p.LineParams), QStringLiteral("#sala"));
    QString rest = processRest(p.LineParams);
    EXPECT_EQ(processParam(rest), QStringLiteral("hola"));
    EXPECT_EQ(IdentificaChannel(p.LineRest), QStringLiteral("sala"));
}

struct ParamCase {
    const char* name;
    QString input;
    QString param;
    QString rest;
};

TEST(LineParser, ProcessParamAndProcessRest)
{
    // processParam returns a part that starts with a colon whole, without that colon, and
    // otherwise returns the first word. processRest returns what follows the first blank, and
    // nothing for a part that starts with a colon. Empty input and a lone colon give empty results
    // from both.
    const ParamCase cases[] = {
        {"trailing", ":a b c", "a b c", ""},
        {"words", "a b c", "a", "b c"},
        {"one word", "abc", "abc", ""},
        {"leading blank", " abc", " abc", "abc"},
        {"empty", "", "", ""},
        {"lone colon", ":", "", ""},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString msg = c.input;
        EXPECT_EQ(processRest(msg), c.rest);
        EXPECT_EQ(processParam(msg), c.param);
    }
}

TEST(LineParser, ProcessParamLeavesTheTextAloneAndTheViewsEscapeIt)
{
    // Parsing hands the text on as sent; what reaches a view is escaped once.
    const QString msg = QStringLiteral(":<b>hola</b>");
    EXPECT_EQ(processParam(msg), QStringLiteral("<b>hola</b>"));
    // processParam leaves its argument as it was.
    EXPECT_EQ(msg, QStringLiteral(":<b>hola</b>"));
    const QString escaped = quibra::display::notices::escapeAngles(processParam(msg));
    EXPECT_EQ(escaped, QStringLiteral("&lt;b&gt;hola&lt;/b&gt;"));
    // The escaped text has no angle brackets left, so a second escapeAngles pass returns it
    // unchanged, and the ampersands of the entities are not escaped again.
    EXPECT_EQ(quibra::display::notices::escapeAngles(escaped), escaped);
}

TEST(LineParser, NamesReplyTrailingList)
{
    ParsedLine p = parseLine(QStringLiteral(":irc.test 353 pepe = #sala :@ana +luis pepe"));
    // LineParams is "pepe = #sala :@ana +luis pepe". Each processRest drops one word ("pepe", "=",
    // "#sala"), leaving ":@ana +luis pepe", whose colon processParam then removes.
    QString names = processRest(processRest(processRest(p.LineParams)));
    EXPECT_EQ(processParam(names), QStringLiteral("@ana +luis pepe"));
    EXPECT_EQ(IdentificaChannel(p.LineRest), QStringLiteral("sala"));
}

// identifica and quik hold the expected results of IdentificaChannel and QuikChannel; nullopt
// means no room was found, which is not the same as an empty name.
struct ChannelCase {
    const char* name;
    QString input;
    std::optional<QString> identifica;
    std::optional<QString> quik;
};

TEST(LineParser, RoomNamesFromHashToColonOrBlank)
{
    // IdentificaChannel runs from the hash to the colon and drops the blank before it, so "#sala
    // luis :fuera" gives "sala luis". QuikChannel also stops at the first blank, giving "sala".
    // Both need a colon that comes after the hash but not directly after it. With no hash they
    // start at the beginning of the text, and "# :x" yields an empty name rather than nullopt.
    const ChannelCase cases[] = {
        {"privmsg rest", "PRIVMSG #sala :hola", QStringLiteral("sala"), std::nullopt},
        {"kick params", "#sala luis :fuera", QStringLiteral("sala luis"), QStringLiteral("sala")},
        {"colon before hash", ":x #sala y", std::nullopt, std::nullopt},
        {"no colon", "#sala", std::nullopt, std::nullopt},
        {"no hash", "abc :d", QStringLiteral("abc"), QStringLiteral("abc")},
        {"hash right before colon", "#:", std::nullopt, std::nullopt},
        {"empty room", "# :x", QString(), QString()},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IdentificaChannel(c.input), c.identifica);
        EXPECT_EQ(QuikChannel(c.input), c.quik);
    }
}

TEST(LineParser, NickcleanDropsOnePrefix)
{
    // nickclean drops only the first '@' or '+', so "@+ana" keeps "+ana". stripNickPrefixes drops
    // every leading mark, so a nick made only of marks becomes empty. hadPrefix tells whether any
    // mark was removed.
    EXPECT_EQ(nickclean(QStringLiteral("@+ana")).nick, QStringLiteral("+ana"));
    EXPECT_TRUE(nickclean(QStringLiteral("@+ana")).hadPrefix);
    EXPECT_EQ(nickclean(QStringLiteral("+luis")).nick, QStringLiteral("luis"));
    EXPECT_FALSE(nickclean(QStringLiteral("pepe")).hadPrefix);
    EXPECT_EQ(nickclean(QString()).nick, QString());
    EXPECT_EQ(stripNickPrefixes(QStringLiteral("@+ana")).nick, QStringLiteral("ana"));
    EXPECT_TRUE(stripNickPrefixes(QStringLiteral("+@+ana")).hadPrefix);
    EXPECT_FALSE(stripNickPrefixes(QStringLiteral("ana")).hadPrefix);
    EXPECT_EQ(stripNickPrefixes(QStringLiteral("@")).nick, QString());
}

// There are no expectations here: the test passes when every call returns. The lines include a
// lone NUL character, ten thousand characters with no blank, a prefix of five thousand blanks, and
// ten thousand hashes after a full prefix.
TEST(LineParser, HostileLinesNeverCrash)
{
    const QString hostile[] = {
        QString(QChar(0)),
        QStringLiteral(":") + QString(10000, u'x'),
        QStringLiteral(":") + QString(5000, u' ') + QStringLiteral("PRIVMSG"),
        QStringLiteral(":!@# JOIN PART :#"),
        QStringLiteral(":a!b@c ") + QString(10000, u'#'),
        QStringLiteral("::::"),
        QStringLiteral(": "),
    };
    for (const QString& line : hostile) {
        // The parser output goes on to the helpers the way a handler would pass it, so their
        // handling of odd fields is reached as well.
        ParsedLine p = parseLine(line);
        QString params = p.LineParams;
        processParam(params);
        processRest(params);
        IdentificaChannel(p.LineRest);
        QuikChannel(p.LineParams);
    }
}

}  // namespace

#include "irc/NumericReplies.h"

#include <QRandomGenerator>

namespace {

// Each pattern blanked in turn over the whole text: a blank left by one
// pattern may complete a later one.
QString blankPatternsInTurn(QString text)
{
    // c is the control character that starts most patterns.
    const QString c(QChar(3));
    // Numbers run from 0 to 15 inclusive, and each gets its own pass over all eight patterns, so
    // the order is set by i first and by place in the list second.
    for (int i = 0; i <= 15; ++i) {
        const QString n = QString::number(i);
        // Below 10, the first pattern writes the number with a leading zero after c; from 10 on,
        // the number already has two digits. A blank followed by a number is blanked too, so " 12"
        // becomes " 2" in pass 1 and a lone blank in pass 2.
        for (const QString& pattern : {i < 10 ? c + u'0' + n : c + n, c + QStringLiteral("1,") + n,
                                       QStringLiteral("["), QStringLiteral("]"), QString(QChar(2)),
                                       c + n + u',' + n, QStringLiteral(" ") + n, c + n})
            text.replace(pattern, QStringLiteral(" "));
    }
    return text;
}

// Topics made of the characters the patterns are built from, so that codes,
// numbers after blanks and chains of replacements occur often.
TEST(RoomTopicColors, StripAgreesWithBlankingEachPatternInTurn)
{
    // The mark appears three times in the alphabet, so it is drawn more often than any other
    // character; "a" and the ñ are letters no pattern matches.
    const QString alphabet = QStringLiteral("\x03\x02\x03\x03 0123456789,[]a\u00f1");
    // A fixed seed gives the same topics on every run, so a failing round can be found again by
    // its number.
    QRandomGenerator random(3221);
    for (int round = 0; round < 20000; ++round) {
        QString topic;
        // Lengths run from 0 to 13, so some topics are empty.
        const int length = int(random.bounded(14));
        for (int i = 0; i < length; ++i)
            topic += alphabet.at(int(random.bounded(int(alphabet.size()))));
        // ASSERT stops at the first mismatch instead of reporting up to 20000 of them.
        ASSERT_EQ(numeric::StripColorCodes(topic), blankPatternsInTurn(topic)) << "round " << round;
    }
    EXPECT_EQ(numeric::StripColorCodes(QStringLiteral("Sala de charla")), QStringLiteral("Sala de charla"));
}

// The own nick goes from the reply wherever it stands, in any letter case.
TEST(RoomTopicColors, RoomListEntryDropsTheOwnNickInAnyLetterCase)
{
    struct Case {
        const char* name;
        QString nick;
        QString rest;
        QString room, users, topic;
    };
    // In the last row, "322 pepe" is matched as a whole with letter case ignored. So "322 Pepe" is
    // removed and "322 pepa" is kept, and the topic's blanks appear as "[", giving
    // "ver[[y[322[pepa".
    const Case cases[] = {
        {"plain", "pepe", "322 pepe #sala 12 :Bienvenidos", "sala", "12", "Bienvenidos"},
        {"other letter case", "Pepe", "322 PEPE #sala 3 :hola", "sala", "3", "hola"},
        {"accented nick", "\u00d1and\u00fa", "322 \u00f1AND\u00da #sala 3 :x", "sala", "3", "x"},
        {"nick again in the topic", "pepe", "322 pepe #sala 3 :ver 322 Pepe y 322 pepa", "sala", "3",
         "ver[[y[322[pepa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The command is passed apart from the rest, even though the rest still starts with it.
        const auto e = numeric::parseRoomListEntry(QStringLiteral("322"), c.nick, c.rest);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->room, c.room);
        EXPECT_EQ(e->users, c.users);
        EXPECT_EQ(e->topic, c.topic);
    }
}

}  // namespace
