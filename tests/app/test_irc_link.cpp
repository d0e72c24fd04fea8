/*
 * Table-driven checks of parseIrcLink: each accepted link must give the expected host, port, room,
 * nick and TLS flag, and each refused link must give no value and fill the error string. The
 * accepted cases show the defaults the parser applies. With no port, irc gets 6667 and ircs gets
 * 6697. A '#' is put before the room whether it was written bare, percent-encoded or as a
 * fragment. The scheme matches in any letter case.
 */
#include "app/IrcLink.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using quibra::app::parseIrcLink;

namespace {

// One accepted link and the fields it must parse to. tls defaults to false so plain irc cases can
// leave it out, and an empty nick means the link named none.
struct Good {
    const char* name;
    QString link;
    QString host;
    quint16 port;
    QString room;
    QString nick;
    bool tls = false;
};

TEST(IrcLink, AcceptedLinks)
{
    const Good cases[] = {
        {"full", "irc://127.0.0.1:6690/sala?nick=prueba", "127.0.0.1", 6690, "#sala", "prueba"},
        {"default port", "irc://irc.example.net/amigos", "irc.example.net", 6667, "#amigos", ""},
        {"hash written encoded", "irc://h/%23musica", "h", 6667, "#musica", ""},
        {"hash as fragment", "irc://h/#musica", "h", 6667, "#musica", ""},
        {"upper case scheme", "IRC://h/sala", "h", 6667, "#sala", ""},
        {"accented room", "irc://h/espa%C3%B1a", "h", 6667, QStringLiteral("#espa\u00f1a"), ""},
        {"tls takes its own default port", "ircs://h/sala", "h", 6697, "#sala", "", true},
        {"tls on a chosen port", "IRCS://h:7000/sala", "h", 7000, "#sala", "", true},
    };
    for (const Good& c : cases) {
        // Labels any failure with the case name, since every case runs in this one test.
        SCOPED_TRACE(c.name);
        QString error;
        const auto link = parseIrcLink(c.link, &error);
        // ASSERT rather than EXPECT stops this case before link is dereferenced when parsing
        // fails, and the parser's error text is printed.
        ASSERT_TRUE(link.has_value()) << error.toStdString();
        EXPECT_EQ(link->host, c.host);
        EXPECT_EQ(link->port, c.port);
        EXPECT_EQ(link->room, c.room);
        EXPECT_EQ(link->nick, c.nick);
        EXPECT_EQ(link->tls, c.tls);
    }
}

TEST(IrcLink, RefusedLinks)
{
    // Each entry breaks one rule: a wrong scheme, no host, no room or an empty room, port zero, a
    // percent-encoded line break, a space or comma in the room, a space or '#' in the nick, or
    // text that is not a link at all.
    const char* cases[] = {
        "http://h/sala",
        "irc:///sala",
        "irc://h",
        "irc://h/",
        "irc://h:0/sala",
        "irc://h/sala%0D%0AQUIT",
        "irc://h/sala%20otra",
        "irc://h/a,b",
        "irc://h/sala?nick=a%20b",
        "irc://h/sala?nick=%23canal",
        "no es un enlace",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        QString error;
        EXPECT_FALSE(parseIrcLink(QString::fromLatin1(c), &error).has_value());
        // A refusal must always come with an explanation in the error string.
        EXPECT_FALSE(error.isEmpty());
    }
}

}  // namespace
