// The link finder and the mention test: tables of what readers type.
#include "display/LinkFinder.h"
#include "display/Mentions.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;

namespace {

const QString C = QString(QChar(3));  // colour
const QString B = QString(QChar(2));  // bold
const QString R = QString(QChar(15)); // reset

// The addresses found, each as "typed -> opened".
QStringList linksIn(const QString& text)
{
    QStringList out;
    for (const display::FoundLink& link : display::findLinks(text))
        out.append(text.mid(link.from, link.length) + QStringLiteral(" -> ") + link.address);
    return out;
}

TEST(LinkFinder, AddressesInText)
{
    struct Case {
        const char* what;
        QString text;
        QStringList links;
    };
    // Trailing sentence punctuation, closing quotes, apostrophes and brackets are left out of the
    // span. Parentheses that pair up inside the address are kept: in the case with its own
    // parentheses only the outer ")" and the "." fall outside. An address must start at a word
    // boundary and have a host, and inside another address only the first is found.
    const Case cases[] = {
        {"plain http", QStringLiteral("mira http://ejemplo.com ya"), {QStringLiteral("http://ejemplo.com -> http://ejemplo.com")}},
        {"https with path and query", QStringLiteral("https://a.org/b/c?x=1&y=2#z"),
         {QStringLiteral("https://a.org/b/c?x=1&y=2#z -> https://a.org/b/c?x=1&y=2#z")}},
        {"capitals", QStringLiteral("HTTP://A.ORG/X"), {QStringLiteral("HTTP://A.ORG/X -> HTTP://A.ORG/X")}},
        {"www. becomes http", QStringLiteral("en www.ejemplo.com.ar hay"),
         {QStringLiteral("www.ejemplo.com.ar -> http://www.ejemplo.com.ar")}},
        {"WWW in capitals", QStringLiteral("WWW.Ejemplo.COM"), {QStringLiteral("WWW.Ejemplo.COM -> http://WWW.Ejemplo.COM")}},
        {"sentence punctuation after it", QStringLiteral("ve a http://a.com/x. Luego, http://b.com/y, http://c.com!? y "
                                                         "http://d.com/z...: fin"),
         {QStringLiteral("http://a.com/x -> http://a.com/x"), QStringLiteral("http://b.com/y -> http://b.com/y"),
          QStringLiteral("http://c.com -> http://c.com"), QStringLiteral("http://d.com/z -> http://d.com/z")}},
        {"in parentheses", QStringLiteral("(ver http://a.com/x)"), {QStringLiteral("http://a.com/x -> http://a.com/x")}},
        {"its own parentheses kept", QStringLiteral("(http://es.wikipedia.org/wiki/Perro_(desambiguación))."),
         {QStringLiteral("http://es.wikipedia.org/wiki/Perro_(desambiguación) -> "
                         "http://es.wikipedia.org/wiki/Perro_(desambiguación)")}},
        {"brackets", QStringLiteral("[www.a.com]"), {QStringLiteral("www.a.com -> http://www.a.com")}},
        {"accented words around and inside", QStringLiteral("¿Viste http://a.com/año/canción? Está genial, ñandú"),
         {QStringLiteral("http://a.com/año/canción -> http://a.com/año/canción")}},
        {"Spanish quotes and exclamation", QStringLiteral("«www.a.com» ¡http://b.com!"),
         {QStringLiteral("www.a.com -> http://www.a.com"), QStringLiteral("http://b.com -> http://b.com")}},
        {"quotes and angle brackets end it", QStringLiteral("\"http://a.com/x\" <http://b.com>"),
         {QStringLiteral("http://a.com/x -> http://a.com/x"), QStringLiteral("http://b.com -> http://b.com")}},
        {"colour code before it", C + QStringLiteral("04http://a.com") + C + QStringLiteral(" y ") + C +
                                      QStringLiteral("4,12www.b.com"),
         {QStringLiteral("http://a.com -> http://a.com"), QStringLiteral("www.b.com -> http://www.b.com")}},
        {"colour code inside ends it", QStringLiteral("http://a.com/pa") + C + QStringLiteral("04th"),
         {QStringLiteral("http://a.com/pa -> http://a.com/pa")}},
        {"bold around it", B + QStringLiteral("http://a.com") + B + R, {QStringLiteral("http://a.com -> http://a.com")}},
        {"inside a word: none", QStringLiteral("xhttp://a.com awww.b.com 3www.c.com"), {}},
        {"part of another address: once", QStringLiteral("http://www.a.com ana@www.b.com"),
         {QStringLiteral("http://www.a.com -> http://www.a.com")}},
        {"no host: none", QStringLiteral("http:// https://. www. www.. http://-x"), {}},
        {"words that look close: none", QStringLiteral("http www http:/a.com wwwa.com"), {}},
        {"an apostrophe ends it", QStringLiteral("'http://a.com/x'"), {QStringLiteral("http://a.com/x -> http://a.com/x")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linksIn(c.text), c.links) << c.text.toStdString();
        // mayHoldLink must be true for every text that holds a link. It may also be true for texts
        // without one, so the check only runs in that direction.
        EXPECT_EQ(display::mayHoldLink(c.text) || c.links.isEmpty(), true);
    }
}

TEST(LinkFinder, ACheapTestLetsEveryAddressThrough)
{
    EXPECT_FALSE(display::mayHoldLink(QStringLiteral("hola a todos :) que tal")));
    EXPECT_TRUE(display::mayHoldLink(QStringLiteral("WwW.a.com")));
    EXPECT_TRUE(display::mayHoldLink(QStringLiteral("https://a")));
}

TEST(Mentions, TheOwnNickAsAWord)
{
    struct Case {
        const char* what;
        QString text;
        QString nick;
        bool named;
    };
    // A mention is the nick compared with IRC case folding, where {}|~ are the lower case of []\^.
    // It must be bounded by characters that cannot continue a nick, so letters (accented ones
    // included), digits and nick characters such as _ | - [ ] next to it make it not a word. Bold
    // and colour codes, even with colour digits, count as boundaries. A failed match does not stop
    // the search, as the second-occurrence case shows.
    const Case cases[] = {
        {"alone", QStringLiteral("ana"), QStringLiteral("ana"), true},
        {"other letter case", QStringLiteral("hola ANA, que tal"), QStringLiteral("Ana"), true},
        {"before a colon", QStringLiteral("ana: mira"), QStringLiteral("ana"), true},
        {"after punctuation", QStringLiteral("eh @ana!"), QStringLiteral("ana"), true},
        {"inside a word", QStringLiteral("mariana y anabel"), QStringLiteral("ana"), false},
        {"followed by a digit", QStringLiteral("ana2 ven"), QStringLiteral("ana"), false},
        {"followed by a nick character", QStringLiteral("ana_ ana| ana-x [ana]"), QStringLiteral("ana"), false},
        {"accented letters around", QStringLiteral("éana anaé"), QStringLiteral("ana"), false},
        {"accented words beside", QStringLiteral("¿ana? qué"), QStringLiteral("ana"), true},
        {"nick of IRC's special characters", QStringLiteral("hola [Tux]^ ya"), QStringLiteral("[tux]^"), true},
        {"IRC's letter case: {} are []'s small letters", QStringLiteral("hola {tux}~"), QStringLiteral("[TUX]^"), true},
        {"backslash and pipe", QStringLiteral("ok a\\b| ok"), QStringLiteral("A|B\\"), true},
        {"special nick inside a longer one", QStringLiteral("x[tux]"), QStringLiteral("[tux]"), false},
        {"bold around it", B + QStringLiteral("ana") + B, QStringLiteral("ana"), true},
        {"colour with digits before it", C + QStringLiteral("04,12ana") + C, QStringLiteral("ana"), true},
        {"second occurrence is the word", QStringLiteral("anamaria ana"), QStringLiteral("ana"), true},
        {"empty nick", QStringLiteral("hola"), QString(), false},
        {"longer than the text", QStringLiteral("an"), QStringLiteral("ana"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(display::mentionsNick(c.text, c.nick), c.named) << c.text.toStdString();
    }
}

TEST(Mentions, PlainMessageForANotification)
{
    // Codes and their colour digits are stripped, the line separator becomes a blank, and markup
    // such as <b> is kept as text.
    EXPECT_EQ(display::plainMessage(B + QStringLiteral("hola ") + C + QStringLiteral("04,12ana") + C + R +
                                        QString(QChar(0x2028)) + QStringLiteral("<b>"),
                                    100),
              QStringLiteral("hola ana <b>"));
    const QString longText = QString(150, u'x');
    // The limit counts UTF-16 units, so 150 ASCII characters are cut to exactly 100.
    EXPECT_EQ(display::plainMessage(longText, 100).size(), 100);
    // A character beyond the first plane is never cut in half.
    const QString emoji = QString(99, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(display::plainMessage(emoji, 100), QString(99, u'a'));
    EXPECT_EQ(display::plainMessage(emoji, 101), emoji);
}

}  // namespace
