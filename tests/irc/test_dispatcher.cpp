#include "irc/CommandDispatcher.h"
#include "RecordingContext.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using quibra::irc::CommandDispatcher;
using quibra::test::RecordingContext;

namespace {

struct Case {
    const char* name;
    QString line;
    QStringList sent;
    QStringList shown;
    int roomListShown = 0;
};

TEST(Dispatcher, WhatEachLineSendsAndShows)
{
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
        context.state.CurrentChannel = QStringLiteral("#sala");
        CommandDispatcher dispatcher(context);
        dispatcher.processCommand(c.line);
        EXPECT_EQ(context.sent, c.sent);
        EXPECT_EQ(context.shown, c.shown);
        EXPECT_EQ(context.roomListShown, c.roomListShown);
    }
}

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
