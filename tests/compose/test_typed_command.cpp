/*
 * Checks how a typed input line is sorted and turned into a request. parseTypedLine decides
 * whether a line is a command or text to post, and planCommand maps a command line, the window it
 * was typed in and a farewell text to an action, a target and a text. The first test uses only the
 * parser. The second runs both in order and plans only lines the parser marks as commands. Each
 * case is a table row, and SCOPED_TRACE labels any failure with the row's name.
 */
#include "compose/TypedCommand.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra::compose;
using Action = CommandPlan::Action;

namespace {

// The rows pin the leading-slash rule. A slash makes a command only when a word follows it at
// once, so "/ hola", "/:)" and a lone "/" are posted as they are. A doubled slash posts one slash,
// except before a picture code such as "//05", which keeps both.
TEST(TypedCommand, WhatIsACommandAndWhatIsText)
{
    // One table serves both kinds of line: `text` is compared with the command word for commands
    // and with the posted text otherwise.
    struct Case {
        const char* name;
        QString typed;
        bool command;
        QString text;  // posted text, or the command word
    };
    const Case cases[] = {
        {"plain text", "hola", false, "hola"},
        {"a command word", "/msg beto hola", true, "msg"},
        {"the word in any case", "/JOIN #pruebas", true, "join"},
        {"a command alone", "/part", true, "part"},
        {"a doubled slash posts one", "//me no es un comando", false, "/me no es un comando"},
        {"a picture code keeps both slashes", "//05 mira", false, "//05 mira"},
        {"a slash and a blank is text", "/ hola", false, "/ hola"},
        {"a slash and a smiley is text", "/:)", false, "/:)"},
        {"a slash alone is text", "/", false, "/"},
        {"a slash later in the line is text", "hola /msg", false, "hola /msg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsing is a pure function of the typed string, so each row needs no other state.
        const TypedLine line = parseTypedLine(c.typed);
        EXPECT_EQ(line.isCommand, c.command);
        // The command word is expected in lower case whatever was typed ("/JOIN" gives "join").
        // The unused field of TypedLine is not checked in either branch.
        EXPECT_EQ(c.command ? line.word : line.text, c.text);
    }
}

// Each row gives `here`, the window the line was typed in: a name starting with '#' for a room, a
// bare nick for a private window. /me, /part, /topic, /kick and /invite take their room or target
// from it.
TEST(TypedCommand, WhatEachCommandAsksFor)
{
    struct Case {
        const char* name;
        QString typed;
        QString here;
        Action action;
        QString target;
        QString text;
    };
    // The farewell text is passed into planCommand, and the "/quit alone" row expects it after
    // "QUIT :".
    const QString bye = QStringLiteral("Quibra Ravude [http://x Bye :D ]");
    // Usage rows carry the help line in `text` with an empty target, and Raw rows carry the whole
    // protocol line in `text`. /join adds '#' to each comma-separated name but not to the key, so
    // "#a,b clave" gives "JOIN #a,#b clave". With a first word lacking '#', /part treats the whole
    // rest as the reason for the current room.
    const Case cases[] = {
        {"/msg with text", "/msg beto hola privado", "#sala", Action::Message, "beto", "hola privado"},
        {"/msg keeps inner blanks", "/MSG beto  dos  blancos", "#sala", Action::Message, "beto", "dos  blancos"},
        {"/msg without text", "/msg beto", "#sala", Action::Usage, "", "Escribe: /msg nick texto"},
        {"/msg alone", "/msg", "#sala", Action::Usage, "", "Escribe: /msg nick texto"},
        {"/notice", "/notice ana ojo", "#sala", Action::Notice, "ana", "ojo"},
        {"/me in a room", "/me saluda a todos", "#sala", Action::Me, "#sala", "saluda a todos"},
        {"/me in a private window", "/me se rie", "ana", Action::Me, "ana", "se rie"},
        {"/me alone", "/me ", "#sala", Action::Usage, "", "Escribe: /me accion"},
        {"/query opens", "/query ana", "#sala", Action::OpenPrivate, "ana", ""},
        {"/query with text", "/query ana hola", "#sala", Action::OpenPrivate, "ana", "hola"},
        {"/join adds the #", "/join pruebas", "#sala", Action::Raw, "", "JOIN #pruebas"},
        {"/join several with a key", "/join #a,b clave", "#sala", Action::Raw, "", "JOIN #a,#b clave"},
        {"/join alone", "/join", "#sala", Action::Usage, "", "Escribe: /join #sala"},
        {"/part the room typed in", "/part", "#sala", Action::Raw, "", "PART #sala"},
        {"/part another room with a reason", "/part #otra me voy", "#sala", Action::Raw, "", "PART #otra :me voy"},
        {"/part with a reason", "/part hasta luego", "#sala", Action::Raw, "", "PART #sala :hasta luego"},
        {"/part in a private window", "/part", "ana", Action::Usage, "", "Escribe: /part #sala [motivo]"},
        {"/nick", "/nick pepito", "#sala", Action::Raw, "", "NICK pepito"},
        {"/quit with a reason", "/quit adios", "#sala", Action::Raw, "", "QUIT :adios"},
        {"/quit alone says farewell", "/quit", "#sala", Action::Raw, "", "QUIT :" + bye},
        {"/topic", "/topic nuevo tema", "#sala", Action::Raw, "", "TOPIC #sala :nuevo tema"},
        {"/topic asks", "/topic", "#sala", Action::Raw, "", "TOPIC #sala"},
        {"/kick", "/kick luis fuera", "#sala", Action::Raw, "", "KICK #sala luis :fuera"},
        {"/invite", "/invite luis", "#sala", Action::Raw, "", "INVITE luis #sala"},
        {"/whois", "/whois ana", "#sala", Action::Raw, "", "WHOIS ana"},
        {"/away", "/away comiendo", "#sala", Action::Raw, "", "AWAY :comiendo"},
        {"/away back", "/away", "#sala", Action::Raw, "", "AWAY"},
        {"/quote sends the line", "/quote PRIVMSG #x :y", "#sala", Action::Raw, "", "PRIVMSG #x :y"},
        {"a server command goes as typed", "/mode #sala +o ana", "#sala", Action::Raw, "", "mode #sala +o ana"},
        {"an unknown command", "/foo bar", "#sala", Action::Unknown, "", "foo"},
        {"a path is not a command", "/home/pepe", "#sala", Action::Unknown, "", "home/pepe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypedLine line = parseTypedLine(c.typed);
        // ASSERT, not EXPECT: a row that does not parse as a command returns from the test, so the
        // rows after it are not run.
        ASSERT_TRUE(line.isCommand);
        const CommandPlan plan = planCommand(line, c.here, bye);
        // Both actions are compared as int, so a mismatch prints as two numbers.
        EXPECT_EQ(int(plan.action), int(c.action));
        EXPECT_EQ(plan.target, c.target);
        EXPECT_EQ(plan.text, c.text);
    }
}

}  // namespace
