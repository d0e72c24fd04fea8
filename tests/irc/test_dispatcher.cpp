/*
 * Tests CommandDispatcher by feeding one raw line to processCommand and comparing what a
 * RecordingContext collected: lines sent, text shown, room-list switches and membership events.
 * Every case builds a fresh context and dispatcher, so no state carries from one line to the next.
 * Other tests check PONG replies and the static table() rows. PONG replies must fit one 512-byte
 * wire line and be cut only between characters. The table() rows must hold each word once and
 * include every membership word.
 */
#include "irc/CommandDispatcher.h"
#include "RecordingContext.h"
#include "support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using quibra::irc::CommandDispatcher;
using quibra::test::RecordingContext;

namespace {

// One input line and everything it should produce; roomListShown defaults to 0, so rows that leave
// it out expect no panel switch.
struct Case {
    const char* name;
    QString line;
    QStringList sent;
    QStringList shown;
    int roomListShown = 0;
};

TEST(Dispatcher, WhatEachLineSendsAndShows)
{
    // A PING with no prefix still pongs, but ERROR with no prefix shows nothing. A PING found
    // inside a chat line or a 005 parameter must not pong, and neither must LIST inside chat text
    // switch the panel.
    const Case cases[] = {
        {"server ping", "PING :irc.test", {"PONG :irc.test"}, {"PING? PONG!"}},
        {"prefixed ping", ":irc.test PING :tok", {"PONG :tok"}, {"PING? PONG!", "<irc.test> PING :tok"}},
        {"the letters inside a chat line do not pong", ":ana!a@h WALLOPS :PING x", {}, {"<ana> WALLOPS :PING x"}},
        {"casemapping in 005 does not pong", ":irc.test 005 pepe CASEMAPPING=ascii :are supported", {},
         {"CASEMAPPING=ascii :are supported"}},
        {"welcome is shown", ":irc.test 001 pepe :Bienvenido", {}, {":Bienvenido"}},
        {"end of motd joins", ":irc.test 376 pepe :End of MOTD", {"JOIN #sala"}, {":End of MOTD"}},
        {"topic is silent", ":irc.test 332 pepe #sala :tema", {}, {}},
        {"unknown numeric", ":irc.test 999 pepe :raro", {}, {"<irc.test> 999 pepe :raro"}},
        {"unknown command", ":ana!a@h WALLOPS :x", {}, {"<ana> WALLOPS :x"}},
        {"command without parameters", ":ana!a@h QUIT", {}, {"<ana> QUIT"}},
        {"lone colon", ":", {}, {"<> "}},
        {"no prefix is ignored", "ERROR :Closing link", {}, {}},
        {"empty line", "", {}, {}},
        {"list start switches the panel", ":irc.test 321 pepe Channel :Users Name", {}, {}, 1},
        {"list end switches and shows", ":irc.test 323 pepe :End of LIST", {}, {":End of LIST"}, 1},
        {"chat words do not switch the panel", ":ana!a@h WALLOPS :/LIST Channel :x", {},
         {"<ana> WALLOPS :/LIST Channel :x"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingContext context;
        // The end-of-MOTD case joins this channel, which is why its expected send is "JOIN #sala".
        context.state.CurrentChannel = QStringLiteral("#sala");
        CommandDispatcher dispatcher(context);
        dispatcher.processCommand(c.line);
        EXPECT_EQ(context.sent, c.sent);
        EXPECT_EQ(context.shown, c.shown);
        // Matching all three recordings means a line that does its job must also do nothing else.
        EXPECT_EQ(context.roomListShown, c.roomListShown);
    }
}

// A server may read no more than 512 bytes of a line, its CR LF included: a
// PONG must fit, cut between characters, and a normal one stays as it was.
TEST(Dispatcher, APongFitsOneLineOfTheWire)
{
    // 512 bytes minus 2 for CR LF minus 6 for "PONG :" leaves 504 bytes of token, all ASCII here.
    const QString a504(504, u'a');
    struct PongCase {
        const char* name;
        QString line;
        QString pong;
    };
    // With 503 a's, a two-byte ñ would reach 505 bytes, so it is dropped. With 501 a's, the
    // three-byte € lands exactly on 504 and stays while the x goes. A four-byte emoji after 502
    // a's would reach 506 and is dropped; after 500 a's it reaches 504 and is kept.
    const PongCase cases[] = {
        {"60 KB token", "PING :" + QString(60000, u'a'), "PONG :" + a504},
        {"60 KB token after a prefix", ":irc.test PING :" + QString(60000, u'a'), "PONG :" + a504},
        {"a token that just fits", "PING :" + a504, "PONG :" + a504},
        {"one byte too many", "PING :" + a504 + "b", "PONG :" + a504},
        {"two-byte letter across the cut", "PING :" + QString(503, u'a') + QString(10, u'\u00f1'),
         "PONG :" + QString(503, u'a')},
        {"three-byte sign ending at the cut", "PING :" + QString(501, u'a') + QStringLiteral("\u20acx"),
         "PONG :" + QString(501, u'a') + QStringLiteral("\u20ac")},
        {"four-byte character across the cut", "PING :" + QString(502, u'a') + QStringLiteral("\U0001F600\U0001F600"),
         "PONG :" + QString(502, u'a')},
        {"four-byte character ending at the cut",
         "PING :" + QString(500, u'a') + QStringLiteral("\U0001F600\U0001F600"),
         "PONG :" + QString(500, u'a') + QStringLiteral("\U0001F600")},
        {"normal ping with accents and blanks, byte for byte", QStringLiteral("PING :\u00f1and\u00fa 123  "),
         QStringLiteral("PONG :\u00f1and\u00fa 123  ")},
        {"normal ping without colon", "PING irc.test", "PONG irc.test"},
    };
    for (const PongCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingContext context;
        CommandDispatcher dispatcher(context);
        dispatcher.processCommand(c.line);
        // ASSERT ends this case before sent[0] is read when no reply, or more than one, was sent.
        ASSERT_EQ(context.sent.size(), 1);
        EXPECT_EQ(context.sent[0], c.pong);
        // The +2 counts the CR LF that follows the line on the wire.
        EXPECT_LE(context.sent[0].toUtf8().size() + 2, 512);
    }
}

// Fails on the second row of any repeated word and prints that word.
TEST(Dispatcher, TableHasNoDuplicateWords)
{
    QStringList words;
    for (const auto& row : CommandDispatcher::table()) {
        const QString w = QString::fromLatin1(row.word);
        EXPECT_FALSE(words.contains(w)) << w.toStdString();
        words.append(w);
    }
}

}  // namespace

namespace {

// Each membership line must reach the context as exactly one event string. The fields are joined
// by '|', and only the expected strings show which ones appear.
TEST(Dispatcher, MembershipLinesHaveTheirRowsInTheOneTable)
{
    QStringList words;
    for (const quibra::irc::DispatchRow& row : CommandDispatcher::table())
        words.append(QString::fromLatin1(row.word));
    // The numeric 353 is listed with the command words because names replies are membership lines
    // too.
    for (const char* word : {"JOIN", "PART", "KICK", "QUIT", "NICK", "MODE", "INVITE", "TOPIC", "353"})
        EXPECT_TRUE(words.contains(QString::fromLatin1(word))) << word;
    // Each word has one row.
    EXPECT_EQ(QSet<QString>(words.begin(), words.end()).size(), words.size());

    struct Line {
        const char* name;
        QString line;
        QString event;
    };
    // The join, kick and names events carry the room without its '#', while part keeps it. Names
    // lines are reported for other rooms as well as the current one.
    const Line lines[] = {
        {"join", ":ana!~a@host.example JOIN :#sala", "join|ana|sala|host.e|~a@host.example"},
        {"part with a reason", ":ana!a@h PART #sala :adios", "part|ana|#sala"},
        {"kick", ":ana!a@h KICK #sala luis :fuera", "kick|ana|sala|luis"},
        {"quit", ":ana!a@h QUIT :me voy", "quit|ana|me voy"},
        {"nick", ":ana!a@k3.virtual NICK :anita", "nick|ana|anita|k3.virtual"},
        {"names of the main room", ":irc 353 pepe = #sala :@pepe +ana luis", "names|sala|@pepe +ana luis"},
        {"names of another room", ":irc 353 pepe = #otra :bea", "names|otra|bea"},
        {"text stays as sent", ":<b>!a@h QUIT :<i>x</i>", "quit|<b>|<i>x</i>"},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.name);
        RecordingContext context;
        context.state.CurrentChannel = QStringLiteral("#sala");
        CommandDispatcher dispatcher(context);
        dispatcher.processCommand(l.line);
        // Comparing to a one-item list also fails when a line yields two events or none.
        EXPECT_EQ(context.membershipEvents, QStringList{l.event});
    }
}

}  // namespace
