// What the user types in a message box: commands are commands, and a message
// too long for one line goes out in several lines the server takes.
#include "app/FrmMain.h"
#include "compose/LineSplitter.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"
#include "support/RecordedBursts.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// Bold, colour and the CTCP delimiter that wraps an ACTION, as control characters.
const QString B(QChar(2));
const QString C(QChar(3));
const QString A(QChar(1));

// Strips colour codes, with their one- or two-digit foreground and optional background, and the
// single-byte style codes. This lets texts that were split and restyled differently be compared by
// what shows: C + "04rojo" + C reads "rojo".
QString visible(const QString& text)
{
    static const QRegularExpression codes(QStringLiteral("\\x03(\\d{1,2}(,\\d{1,2})?)?|[\\x02\\x0f\\x16\\x1d\\x1f]"));
    return QString(text).remove(codes);
}

// Logs in as pepe with a recorded welcome and joins #sala from host.example, whose length counts
// toward the relayed-line limit. The clock is moved a minute ahead and the sent lines are cleared,
// so tests see only their own traffic.
struct TypingFixture : ::testing::Test, test::ClientWorld<> {
    TypingFixture()
    {
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        // A real welcome; the join names the host the relayed lines below are measured with.
        socket.deliver(test::ngircdWelcome() + ":pepe!~pepe@host.example JOIN :#sala\r\n");
        clock.advance(60000);
        socket.clearSent();
    }
};

// Cycles through the words, with a blank after each, until the text reaches 2000 characters. It
// then cuts the text to exactly 2000, so it may end inside a word.
QString longText()
{
    // Words of many lengths, accents, an emoticon and a colour on the way.
    QString text;
    const QStringList words = {QStringLiteral("canci\u00f3n"), QStringLiteral("ni\u00f1o"), QStringLiteral("a"),
                               QStringLiteral("extraordinariamente"), QStringLiteral(":)"), QStringLiteral("sala"),
                               C + QStringLiteral("04rojo") + C, QStringLiteral("\u00bfqu\u00e9?")};
    for (int i = 0; text.size() < 2000; ++i)
        text += words[i % words.size()] + u' ';
    return text.left(2000);
}

TEST_F(TypingFixture, ALongMessageGoesOutWholeInLinesTheServerTakes)
{
    frm.composer().toggleBold(frm.settings());
    const QString typed = longText();
    const int shownBefore = view.statements.size();
    ASSERT_TRUE(frm.outgoing().cmdChat_Click(typed));
    const QStringList lines = sent();
    // More than three lines shows that the text was split.
    ASSERT_GT(lines.size(), 3);
    QString received;
    for (const QString& line : lines) {
        ASSERT_TRUE(line.startsWith(QStringLiteral("PRIVMSG #sala :"))) << line.toStdString();
        // As the server relays it to the others, with its end.
        const QString relayed = QStringLiteral(":pepe!~pepe@host.example ") + line + QStringLiteral("\r\n");
        EXPECT_LE(compose::utf8Length(relayed), 512) << line.toStdString();
        // 15 characters is the length of "PRIVMSG #sala :".
        const QString text = line.mid(15);
        EXPECT_TRUE(text.contains(B)) << "every line carries the style";
        received += text;
    }
    // Style codes may be repeated at the start of each line, so the joined lines are compared by
    // their visible text. The typed text is trimmed because it may end with a blank.
    EXPECT_EQ(visible(received), visible(typed).trimmed());
    // The user sees what was typed once.
    EXPECT_EQ(view.statements.size(), shownBefore + 1);
    // And a short one is still a single line, as it always was.
    socket.clearSent();
    frm.outgoing().cmdChat_Click(QStringLiteral("hola"));
    EXPECT_EQ(sent().size(), 1);
}

TEST_F(TypingFixture, ALongPrivateMessageIsSplitToo)
{
    frm.SendMsg(QString(1500, u'x'), QStringLiteral("ana"));
    const QStringList lines = sent();
    ASSERT_EQ(lines.size(), 4);
    QString text;
    for (const QString& line : lines) {
        ASSERT_TRUE(line.startsWith(QStringLiteral("PRIVMSG ana : "))) << line.toStdString();
        EXPECT_LE(compose::utf8Length(QStringLiteral(":pepe!~pepe@host.example ") + line) + 2, 512);
        // Each line carries a blank after the colon. Dropping the 14 characters of the command
        // must give back exactly the 1500 x.
        text += line.mid(14);
    }
    EXPECT_EQ(text, QString(1500, u'x'));
}

TEST_F(TypingFixture, CommandsTypedInTheMainMessageBox)
{
    struct Case {
        const char* name;
        QString typed;
        QStringList lines;  // what goes out
        QString shown;      // what the main view shows, if anything
    };
    const Case cases[] = {
        {"/msg reaches only its target", "/msg beto hola privado", {"PRIVMSG beto :hola privado"}, "Privado a beto"},
        {"/msg without a text sends nothing", "/msg beto", {}, "Escribe: /msg nick texto"},
        {"/me is an action in the room", "/me saluda", {"PRIVMSG #sala :" + A + "ACTION saluda" + A}, "* pepe saluda"},
        {"/join", "/join #pruebas", {"JOIN #pruebas"}, ""},
        {"/nick", "/nick pepito", {"NICK pepito"}, ""},
        {"/part leaves the main room", "/part", {"PART #sala"}, ""},
        {"/quit says goodbye", "/quit adios", {"QUIT :adios"}, ""},
        {"an unknown command is told and not sent", "/hola a todos", {}, "No existe el comando /hola"},
        {"a doubled slash posts the text", "//hola", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        socket.clearSent();
        // The view is cleared so each case looks only at what it shows itself.
        view.source.clear();
        frm.outgoing().cmdChat_Click(c.typed);
        const QStringList lines = sent();
        // One of the two slashes is dropped and the rest is posted as text, styles included, so
        // only its visible end is checked.
        if (c.typed.startsWith(QStringLiteral("//"))) {
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(visible(lines.first()).endsWith(QStringLiteral(":/hola"))) << lines.first().toStdString();
            continue;
        }
        EXPECT_EQ(lines, c.lines);
        if (!c.shown.isEmpty()) {
            EXPECT_TRUE(view.source.contains(c.shown)) << view.source.toStdString();
        }
    }
}

TEST_F(TypingFixture, ANickChangeTheServerRefusesLeavesTheNickAsItWas)
{
    // After the server's 433 refusal, pepe stays the nick, no other nick is tried, and the main
    // view reports the refused one.
    frm.outgoing().cmdChat_Click(QStringLiteral("/nick ana"));
    socket.deliver(":irc 433 pepe ana :Nickname is already in use\r\n");
    // No other nick is tried on the user's behalf.
    EXPECT_EQ(sent(), QStringList{"NICK ana"});
    EXPECT_EQ(session.connection.CurrentNick, QStringLiteral("pepe"));
    EXPECT_EQ(frm.txtNick(), QStringLiteral("pepe"));
    EXPECT_TRUE(view.source.contains(QStringLiteral("conectar el nick ana ]")));
}

TEST_F(TypingFixture, CommandsTypedInRoomAndPrivateWindows)
{
    socket.deliver(":pepe!~pepe@host.example JOIN :#otra\r\n");
    conversations::FrmRoom* otra = frm.roomWindows().find(QStringLiteral("otra"));
    ASSERT_NE(otra, nullptr);
    // The test world's views are the fake HTML view, so the cast reaches the text the window
    // shows.
    auto& otraView = static_cast<test::FakeHtmlView&>(otra->view());
    socket.clearSent();
    otra->setText2(QStringLiteral("/me baila"));
    otra->enterPressed();
    otra->setText2(QStringLiteral("/msg ana psst"));
    otra->enterPressed();
    otra->setText2(QStringLiteral("/part"));
    otra->enterPressed();
    EXPECT_EQ(sent(), (QStringList{"PRIVMSG #otra :" + A + "ACTION baila" + A, "PRIVMSG ana :psst", "PART #otra"}));
    EXPECT_TRUE(otraView.source.contains(QStringLiteral("* pepe baila")));
    // Sending clears the room window's input box.
    EXPECT_TRUE(otra->Text2().isEmpty());

    frm.Abre_Privado(QStringLiteral("ana"));
    conversations::FrmPrivado* ana = frm.privateWindows().find(QStringLiteral("ana"));
    ASSERT_NE(ana, nullptr);
    auto& anaView = static_cast<test::FakeHtmlView&>(ana->view());
    socket.clearSent();
    ana->setText1(QStringLiteral("/me sonrie"));
    ana->sendClicked();
    ana->setText1(QStringLiteral("/whois ana"));
    ana->sendClicked();
    ana->setText1(QStringLiteral("//no es comando"));
    ana->sendClicked();
    // In the private window /whois becomes a WHOIS. A doubled slash posts the rest after the blank
    // that private lines carry after the colon.
    EXPECT_EQ(sent(), (QStringList{"PRIVMSG ana :" + A + "ACTION sonrie" + A, "WHOIS ana", "PRIVMSG ana : /no es comando"}));
    EXPECT_TRUE(anaView.source.contains(QStringLiteral("* pepe sonrie")));
}

}  // namespace
