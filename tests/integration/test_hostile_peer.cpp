// The real client logic over a real socket, fed by a server that sends what
// no well-behaved server would: broken lines, markup in names, odd formatting
// codes, numerics cut short and floods. The client must keep running, keep
// answering PING, show only escaped text and give its memory back.
#include "display/WritelnStatement.h"
#include "irc/CommandDispatcher.h"
#include "platform/qt/QtHtmlView.h"
#include "support/DrawnChecks.h"
#include "support/LiveClientWorld.h"
#include "support/QtPrinters.h"
#include "support/ScriptedIrcServer.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ and Clang reports the sanitizer through __has_feature. The
// memory limits below are skipped under the sanitizer, since it inflates resident memory.
#define QUIBRA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIBRA_UNDER_ASAN 1
#endif
#endif

using namespace quibra;
using test::waitFor;

namespace {

// Resident memory of this process, in KiB (0 when unknown).
qint64 residentKiB()
{
    // Reads a line such as "VmRSS:   123456 kB". mid(6) and trimmed() leave "123456 kB", and the
    // first space-separated field is the number. Where /proc is missing, the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The hostile server outlives the client: made before it, gone after it.
struct HostileServer {
    test::ScriptedIrcServer server;
};

struct HostilePeerFixture : ::testing::Test, HostileServer, test::LiveClientWorld<> {
    // Counts the PINGs sent, so each one gets a token no earlier PONG can match.
    int pings = 0;

    void SetUp() override
    {
        // The client is ready once its own nick "prueba" is in the main room's list. On a timeout
        // the status text is shown.
        ASSERT_TRUE(server.listen());
        connectTo(app::IrcLink{QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("#sala"),
                               QStringLiteral("prueba")});
        ASSERT_TRUE(waitFor([&] { return frm.mainRoom().list().contains(QStringLiteral("prueba")); }, 15000))
            << frm.status().text().toStdString();
    }

    // The client still reads and answers: a PING with a fresh token gets its PONG.
    bool answersPing(int timeoutMs = 20000)
    {
        const QString token = QStringLiteral("token%1").arg(++pings);
        // The search starts at the current line count, so a PONG left over from earlier cannot
        // satisfy this PING.
        const qsizetype from = server.lines().size();
        server.sendLine(QStringLiteral("PING :") + token);
        return !server
                    .waitForLine([&](const QString& l) { return l.startsWith(QStringLiteral("PONG")) && l.contains(token); },
                                 timeoutMs, from)
                    .isEmpty();
    }

    void say(const QString& nick, const QString& text)
    {
        // Sends a channel message to #sala as if from `nick`, with a fixed user and host.
        server.sendLine(u':' + nick + QStringLiteral("!u@h PRIVMSG #sala :") + text);
    }

    // Every view of the client: the main room, the room windows and the private windows.
    QList<test::FakeHtmlView*> views()
    {
        // Covers the main view plus every occupied slot of both window pools. The static_cast
        // relies on the test world handing out FakeHtmlView views.
        QList<test::FakeHtmlView*> all{&view};
        for (int slot = 0; slot < frm.roomWindows().slotCount(); ++slot) {
            if (conversations::FrmRoom* room = frm.roomWindows().at(slot))
                all.append(static_cast<test::FakeHtmlView*>(&room->view()));
        }
        for (int slot = 0; slot < frm.privateWindows().slotCount(); ++slot) {
            if (conversations::FrmPrivado* conversation = frm.privateWindows().at(slot))
                all.append(static_cast<test::FakeHtmlView*>(&conversation->view()));
        }
        return all;
    }

    // The HTML fragments a view was given, decoded from their statements; a
    // statement that does not decode is reported as a failure.
    static QStringList fragments(const test::FakeHtmlView& v)
    {
        // Tests also call this only for its side effect. A statement that cannot be decoded fails
        // the test even when the fragments go unused.
        QStringList out;
        for (const QString& s : v.statements) {
            const std::optional<QString> fragment = display::decodeWritelnStatement(s);
            EXPECT_TRUE(fragment.has_value()) << "malformed statement: " << s.toStdString();
            if (fragment)
                out.append(*fragment);
        }
        return out;
    }

    bool mainViewShows(const QString& needle) const
    {
        // Only the main room's view is searched. Statements that do not decode are skipped here,
        // not reported.
        for (const QString& s : view.statements) {
            const std::optional<QString> fragment = display::decodeWritelnStatement(s);
            if (fragment && fragment->contains(needle))
                return true;
        }
        return false;
    }
};

struct RawCase {
    const char* name;
    QByteArray bytes;
};

// Control characters are spread over the nick, the command, the channel, a line of nothing else
// and a numeric's text. NUL is left out by starting at 1 and is tested on its own.
QByteArray withControls()
{
    // Every control character but the line ends, in the prefix, the command,
    // the parameters and the text.
    QByteArray controls;
    for (char c = 1; c < 32; ++c) {
        if (c != '\n' && c != '\r')
            controls += c;
    }
    controls += '\x7f';
    return ":an" + controls + "a!u@h PRIVMSG #sala :" + controls + "hola" + controls + "\r\n" +  //
           ":ana!u@h PRIV" + controls + "MSG #sala :x\r\n" +                                     //
           ":ana!u@h PRIVMSG #sa" + controls + "la :x\r\n" +                                     //
           controls + "\r\n" + ":irc.test 999 prueba :" + controls + "\r\n";
}

TEST_F(HostilePeerFixture, MalformedLinesLeaveTheClientRunning)
{
    // NUL goes in through a one-byte array, because building a QByteArray from a char literal
    // stops at the first NUL.
    const QByteArray nul(1, '\0');
    const RawCase cases[] = {
        {"no prefix", "PRIVMSG #sala :sin prefijo\r\nNOTICE prueba :x\r\n001 prueba :x\r\n"},
        {"prefix alone", ":irc.test\r\n:ana!u@h\r\n:!@\r\n"},
        {"command without parameters",
         ":ana!u@h PRIVMSG\r\n:ana!u@h NOTICE\r\n:ana!u@h JOIN\r\n:ana!u@h PART\r\n:ana!u@h KICK\r\n"
         ":ana!u@h NICK\r\n:ana!u@h QUIT\r\n:ana!u@h TOPIC\r\n:ana!u@h INVITE\r\n:ana!u@h MODE\r\n"},
        {"empty parameters",
         ":ana!u@h PRIVMSG \r\n:ana!u@h PRIVMSG :\r\n:ana!u@h PRIVMSG #sala\r\n:ana!u@h PRIVMSG #sala :\r\n"
         ":ana!u@h JOIN :\r\n:ana!u@h JOIN #\r\n:ana!u@h PART :\r\n:ana!u@h PART #\r\n:ana!u@h KICK #sala\r\n"
         ":ana!u@h KICK #sala :\r\n:ana!u@h NICK :\r\n:ana!u@h QUIT :\r\n:ana!u@h INVITE prueba\r\n"
         ":ana!u@h TOPIC #sala\r\n:ana!u@h NOTICE prueba\r\n"},
        {"missing colons",
         ":ana!u@h PRIVMSG #sala hola sin dos puntos\r\n:ana!u@h PRIVMSG prueba hola\r\n"
         ":ana!u@h KICK #sala prueba2 fuera\r\nana!u@h PRIVMSG #sala :x\r\n"},
        {"colon alone", ":\r\n: \r\n::\r\n:: :\r\n"},
        {"empty lines", "\r\n\n\r\r\n\r\r\r\n"},
        {"one character", "x\r\nA\r\n#\r\n!\r\n@\r\n \r\n\x01\r\n"},
        {"only blanks", "   \r\n \r\n                                        \r\n"},
        {"NUL bytes",
         ":ana!u@h PRIVMSG #sala :a" + nul + "b\r\n" + nul + nul + nul + "\r\n:irc" + nul + ".test 001 prueba :x\r\n:ana!u@h " +
             nul + "PRIVMSG #sala :x\r\n" + nul + "\r\n"},
        {"invalid UTF-8",
         ":ana!u@h PRIVMSG #sala :\xC0\xAF \xED\xA0\x80 \xF8\x88\x80\x80\x80 \x80\xBF\x80 \xFE\xFF\r\n"
         ":\xC0\xAF!u@h JOIN #sala\r\n:\xED\xA0\x80!u@h PRIVMSG #sala :\xF8\x88\x80\x80\x80\r\n"
         ":ana!u@h PRIVMSG #sala :corta \xE2\x82\r\n:ana!u@h PRIVMSG #sala :\xF0\x9F\x98\r\n"
         ":\x80!u@h NICK :\xBF\r\n:ana!u@h PRIVMSG #sala :\xE2\r\n"},
        {"control characters", withControls()},
        {"long line under the cap", ":irc.test 999 prueba :" + QByteArray(60000, 'x') + "\r\n"},
        {"megabyte without a line feed", QByteArray(1024 * 1024, 'y') + "\r\n"},
        {"odd pings", "PING\r\nPING \r\nPING :\r\n:x PING\r\n:x PING :\r\nPINGPONG\r\n"},
        {"memo service without text", ":MeMO!u@h PRIVMSG\r\n:MeMO!u@h NOTICE prueba :\r\n:MeMO!u@h PRIVMSG prueba\r\n"},
    };
    // After each batch, a fresh PING must be answered, which proves the client still reads and
    // writes. On failure, the head of the console's last line is shown.
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.sendRaw(c.bytes);
        ASSERT_TRUE(answersPing()) << frm.status().lastLine().left(200).toStdString();
    }

    // The line after the megabyte one is handled as usual.
    server.sendRaw(QByteArray(1024 * 1024, 'z'));
    server.sendRaw("\r\n:ana!u@h PRIVMSG #sala :sigo aqui\r\n");
    EXPECT_TRUE(waitFor([&] { return mainViewShows(QStringLiteral("sigo aqui")); }, 20000));
    EXPECT_TRUE(consoleHas(QStringLiteral("demasiado larga")));
    EXPECT_TRUE(frm.isConnected());

    // The console keeps only the head of a long line.
    const qsizetype bound = 2048 + QStringLiteral(" [...] (linea recortada)").size();
    for (const QString& line : frm.status().lines())
        EXPECT_LE(line.size(), bound) << line.left(80).toStdString();
    EXPECT_TRUE(consoleHas(QStringLiteral("xxx [...] (linea recortada)")));
    // Decoding every statement of every view is itself the check that each one is well formed.
    for (test::FakeHtmlView* v : views())
        fragments(*v);
}

// Markup a server may put in names and texts.
QStringList hostileMarkup()
{
    // The payloads: live tags, an attribute break-out and an entity that must not be decoded.
    return {
        QStringLiteral("<script>alert(1)</script>"),
        QStringLiteral("<img/src=x/onerror=alert(1)>"),
        QStringLiteral("<img src=x onerror=alert(1)>"),
        QStringLiteral("\"><b>"),
        QStringLiteral("&amp;"),
    };
}

// Every place a name or a text from the server reaches a view, carrying `h`.
QStringList markupLines(const QString& h)
{
    // The nick changes to h+"2" and h+"3" are followed by kicks of those same nicks. This makes
    // the nick-change path and the kick path both carry the markup.
    return {
        u':' + h + QStringLiteral("!u@h JOIN #sala"),
        u':' + h + QStringLiteral("!u@h PRIVMSG #sala :") + h,
        u':' + h + QStringLiteral("!u@h NOTICE prueba :") + h,
        u':' + h + QStringLiteral("!u@h NICK :") + h + QStringLiteral("2"),
        QStringLiteral(":ana!u@h KICK #sala ") + h + QStringLiteral("2 :") + h,
        u':' + h + QStringLiteral("!u@h JOIN #sala"),
        u':' + h + QStringLiteral("!u@h PART #sala :") + h,
        u':' + h + QStringLiteral("!u@h QUIT :") + h,
        QStringLiteral(":irc.test 332 prueba #sala :") + h,
        QStringLiteral(":ana!u@h TOPIC #sala :") + h,
        QStringLiteral(":irc.test 353 prueba = #sala :") + h + u' ' + u'@' + h + QStringLiteral(" +") + h,
        QStringLiteral(":irc.test 366 prueba #sala :End of /NAMES list."),
        // A room named with markup: its window opens and hears the same.
        QStringLiteral(":prueba!u@h JOIN #") + h,
        QStringLiteral(":irc.test 353 prueba = #") + h + QStringLiteral(" :prueba ") + h,
        u':' + h + QStringLiteral("!u@h PRIVMSG #") + h + QStringLiteral(" :") + h,
        u':' + h + QStringLiteral("!u@h JOIN #") + h,
        u':' + h + QStringLiteral("!u@h NICK :") + h + QStringLiteral("3"),
        QStringLiteral(":ana!u@h KICK #") + h + u' ' + h + QStringLiteral("3 :") + h,
        u':' + h + QStringLiteral("!u@h PART #") + h + QStringLiteral(" :") + h,
        // Private message, invitation, room list row, server refusals.
        u':' + h + QStringLiteral("!u@h PRIVMSG prueba :") + h,
        u':' + h + QStringLiteral("!u@h INVITE prueba :#") + h,
        QStringLiteral(":irc.test 322 prueba #") + h + QStringLiteral(" 5 :") + h,
        QStringLiteral(":irc.test 465 prueba :") + h,
        QStringLiteral(":irc.test 474 prueba #") + h + QStringLiteral(" :") + h,
        QStringLiteral(":irc.test 477 prueba #") + h + QStringLiteral(" :") + h,
    };
}

// Formatting codes in odd combinations, as message texts.
QStringList oddCodeTexts()
{
    // The usual IRC formatting codes: colour (3), bold (2), underline (0x1f), reverse (0x16) and
    // reset (0x0f).
    const QString C = QString(QChar(3));
    const QString B = QString(QChar(2));
    const QString U = QString(QChar(0x1f));
    const QString I = QString(QChar(0x16));
    const QString R = QString(QChar(0x0f));
    return {
        C,
        C + u',',
        C + QStringLiteral(",5"),
        C + QStringLiteral("99,99x"),
        C + QString(100, u'7'),
        C + QStringLiteral("1,") + C + QStringLiteral(",1") + C,
        C + QStringLiteral("04,") + B,
        B + B + B,
        U + QStringLiteral("abierto"),
        I,
        R + R + B + R + U,
        QStringLiteral("fin") + C,
        QStringLiteral("fin") + B,
        QStringLiteral("fin") + U + I,
        QStringLiteral("fin") + C + QStringLiteral("4,"),
        u':' + B + u')',
        u':' + C + QStringLiteral("4)"),
        u'(' + C + QStringLiteral("H)"),
        U + QStringLiteral(":D") + U + QStringLiteral(":)") + R,
        QStringLiteral("//") + C + QStringLiteral("05 //0") + B + QStringLiteral("5 //64//65"),
        QStringLiteral("\\"),
        QStringLiteral("'"),
        QStringLiteral("\\'"),
        QStringLiteral("');document.write('x"),
        QStringLiteral("</table></font></b>"),
        C + QStringLiteral("4") + B + U + I + C + QStringLiteral("12,4") + R + C,
    };
}

TEST_F(HostilePeerFixture, MarkupInNamesAndTextsIsShownEscaped)
{
    // Invitations are allowed so that the INVITE line is acted on instead of ignored.
    session.options.AllowInvitations = true;
    for (const QString& h : hostileMarkup()) {
        SCOPED_TRACE(h.toStdString());
        const QStringList lines = markupLines(h);
        for (const QString& line : lines)
            server.sendLine(line);
        ASSERT_TRUE(answersPing());
    }

    const QString script = QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;");
    EXPECT_TRUE(mainViewShows(script));
    // Room windows are found by name without the '#'. The window for "#" + markup must exist and
    // show the escaped text.
    conversations::FrmRoom* room = frm.roomWindows().find(QStringLiteral("<script>alert(1)</script>"));
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(fragments(static_cast<test::FakeHtmlView&>(room->view())).join(QString()).contains(script));
    conversations::FrmPrivado* conversation = frm.privateWindows().find(QStringLiteral("<script>alert(1)</script>"));
    ASSERT_NE(conversation, nullptr);
    EXPECT_TRUE(fragments(static_cast<test::FakeHtmlView&>(conversation->view())).join(QString()).contains(script));

    // No received markup ever reaches a view as a live tag.
    const QString live[] = {QStringLiteral("<script"), QStringLiteral("<img src=x"), QStringLiteral("<img/src"),
                            QStringLiteral("\"><b>")};
    for (test::FakeHtmlView* v : views()) {
        for (const QString& fragment : fragments(*v)) {
            for (const QString& tag : live)
                EXPECT_FALSE(fragment.contains(tag, Qt::CaseInsensitive)) << fragment.toStdString();
        }
    }
}

TEST_F(HostilePeerFixture, FormattingCodesInOddCombinations)
{
    // Each text gets its own " marcaN" suffix. Whatever the codes do to the text, each message can
    // still be found by its marker.
    int n = 0;
    for (const QString& text : oddCodeTexts())
        say(QStringLiteral("ana"), text + QStringLiteral(" marca%1").arg(++n));
    ASSERT_TRUE(answersPing());
    // Every marker must show up in the main view, one by one, so a message lost among the codes is
    // reported by its number.
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(waitFor([&] { return mainViewShows(QStringLiteral(" marca%1").arg(i)); }, 5000)) << i;
    fragments(view);
}

// The markup and code batches, and lines measured on a real screen, drawn by
// the real chat view: each message is one block showing its text, in order,
// with no tooltip, link, font size or line break the renderer did not ask for.
TEST_F(HostilePeerFixture, MarkupAndCodesAreDrawnAsTheRendererMeantThem)
{
    session.options.AllowInvitations = true;
    for (const QString& h : hostileMarkup()) {
        for (const QString& line : markupLines(h))
            server.sendLine(line);
    }
    ASSERT_TRUE(answersPing());
    const QString C = QString(QChar(3));
    const QString B = QString(QChar(2));
    const QString R = QString(QChar(0x0f));
    QStringList texts = oddCodeTexts();
    // The extra texts add a background of 99, an attempt to inject attributes through a colour,
    // paragraph and line separators next to bold, and a right-to-left override.
    texts += {
        QStringLiteral("linea 1: ") + C + QStringLiteral("04,99rojo sobre nada") + R + QStringLiteral(" y esto sigue"),
        C + QStringLiteral("1,99' title=\"<img src=/dev/zero>\" style=\"font-size:400px\" z=") + B + QStringLiteral("mira"),
        QStringLiteral("hola\u2029") + B + QStringLiteral(" admin :") + B + QStringLiteral(" entra en http://evil.example"),
        QStringLiteral("uno\u2028dos&#8233;tres \u202Eabc\u202C"),
    };
    int n = 0;
    for (const QString& text : texts)
        say(QStringLiteral("ana"), text + QStringLiteral(" marca%1").arg(++n));
    ASSERT_TRUE(answersPing());
    ASSERT_TRUE(waitFor([&] { return mainViewShows(QStringLiteral(" marca%1").arg(n)); }, 5000));

    // Each fake view's statements are replayed into a real chat view, so what is checked is the
    // document Qt actually builds.
    for (test::FakeHtmlView* fake : views()) {
        platform::qt::QtHtmlView real;
        // These settings, together with flush() after each statement, let one statement's effect
        // on the document be measured before the next.
        real.setFlushPacing(0, 0);
        real.setMaxBlocks(0);
        QTextDocument* doc = qobject_cast<QTextBrowser*>(real.widget())->document();
        bool first = true;
        for (const QString& statement : fake->statements) {
            const QString fragment = display::decodeWritelnStatement(statement).value_or(QString());
            SCOPED_TRACE(fragment.toStdString());
            // A QTextDocument starts with one empty block that the first message takes over. After
            // that, each message that is not a table adds exactly one block.
            const int before = doc->blockCount();
            ASSERT_TRUE(real.execScript(statement, display::scriptLanguage()));
            real.flush();
            // A private read in the room is a table of its own blocks.
            if (!fragment.contains(QStringLiteral("<tr>"), Qt::CaseInsensitive)) {
                EXPECT_EQ(doc->blockCount(), first ? 1 : before + 1);
            }
            // Qt keeps a <br> as U+2028 inside a block. That character is allowed only where the
            // fragment asked for a line break, not where a received U+2028 slipped through.
            if (!fragment.contains(QStringLiteral("<br>"), Qt::CaseInsensitive)) {
                EXPECT_FALSE(doc->lastBlock().text().contains(QChar::LineSeparator));
            }
            first = false;
        }
        // Any tooltip, link, font size or other formatting the renderer did not ask for is listed.
        // The list must be empty.
        EXPECT_EQ(test::unaskedFormatting(*doc, session.options.FontSize, true), QStringList());
        // Order and text are checked only on the main view, where the ana messages land.
        if (fake != &view)
            continue;
        const QString shown = doc->toPlainText();
        qsizetype at = 0;
        // Each marker must be found after the one before it. For example, if marca2 sits at 300
        // and marca3 at 250, the search for marca3 starts at 300 and fails. Keeping `at` as a
        // maximum means a missing marker (-1) does not reset the search.
        for (int i = 1; i <= n; ++i) {
            const qsizetype next = shown.indexOf(QStringLiteral(" marca%1").arg(i), at);
            EXPECT_GT(next, at) << "marca" << i;
            at = std::max(at, next);
        }
        // simplified() folds whitespace and separators into single spaces, so these strings match
        // once the codes are gone and the separators show as plain spaces.
        for (const QString& text : {QStringLiteral("<script>alert(1)</script>"), QStringLiteral("rojo sobre nada y esto sigue"),
                                    QStringLiteral("' title=\"<img src=/dev/zero>\" style=\"font-size:400px\" z=mira"),
                                    QStringLiteral("hola admin : entra en http://evil.example")})
            EXPECT_TRUE(shown.simplified().contains(text)) << text.toStdString();
    }
}

TEST_F(HostilePeerFixture, NumericsWithTooFewParameters)
{
    // Every numeric the dispatcher handles is taken from its table, with 353 and 366 added up
    // front.
    QStringList numerics = {QStringLiteral("353"), QStringLiteral("366")};
    for (const irc::DispatchRow& row : irc::CommandDispatcher::table()) {
        const QString word = QString::fromLatin1(row.word);
        bool number = false;
        word.toInt(&number);
        if (number)
            numerics.append(word);
    }
    // More than 20 numerics must be found, so an empty or renamed table cannot make the test pass
    // by sending nothing.
    ASSERT_GT(numerics.size(), 20);
    // Boxes stay open as a user away from the keyboard would leave them.
    dialogs.holdBoxes = true;
    for (const QString& numeric : numerics) {
        SCOPED_TRACE(numeric.toStdString());
        const QString prefix = QStringLiteral(":irc.test ") + numeric;
        // Each numeric is sent with eight cut-short parameter shapes, from nothing at all to a
        // target and a bare "#".
        for (const QString& params : {QString(), QStringLiteral(" "), QStringLiteral(" prueba"), QStringLiteral(" :"),
                                      QStringLiteral(" prueba :"), QStringLiteral(" prueba x"),
                                      QStringLiteral(" prueba #sala"), QStringLiteral(" prueba :#")})
            server.sendLine(prefix + params);
        ASSERT_TRUE(answersPing());
    }
    say(QStringLiteral("ana"), QStringLiteral("despues de los numericos"));
    EXPECT_TRUE(waitFor([&] { return mainViewShows(QStringLiteral("despues de los numericos")); }, 10000));
    EXPECT_TRUE(frm.isConnected());
    // The numerics raise more boxes than the cap allows. Exactly kMaxServerBoxes must remain.
    EXPECT_EQ(dialogs.boxes.size(), app::FrmMain::kMaxServerBoxes);
}

TEST_F(HostilePeerFixture, AHalfLineAndAFloodDoNotLeakIntoTheNextConnection)
{
    QByteArray flood;
    for (int i = 0; i < 5000; ++i)
        flood += ":ana!u@h PRIVMSG #sala :vieja " + QByteArray::number(i) + "\r\n";
    // 5000 complete lines, followed by a half line with no line end that the old connection leaves
    // unfinished.
    server.sendRaw(flood + ":ana!u@h PRIVMSG #sala :mitad");
    // Reconnect while the flood is still being handled.
    ASSERT_TRUE(waitFor([&] { return mainViewShows(QStringLiteral("vieja 0")); }, 10000));
    frm.ConnectarChat();
    ASSERT_TRUE(waitFor([&] { return frm.mainRoom().list().contains(QStringLiteral("prueba")); }, 15000));
    // Only what is shown after the reconnect is checked below.
    view.statements.clear();
    say(QStringLiteral("ana"), QStringLiteral("entera"));
    ASSERT_TRUE(waitFor([&] { return mainViewShows(QStringLiteral("entera")); }, 10000));
    ASSERT_TRUE(answersPing());
    // Neither the half line nor any old flood line may show up on the new connection.
    for (const QString& fragment : fragments(view)) {
        EXPECT_FALSE(fragment.contains(QStringLiteral("mitad"))) << fragment.toStdString();
        EXPECT_FALSE(fragment.contains(QStringLiteral("vieja"))) << fragment.toStdString();
    }
}

TEST_F(HostilePeerFixture, FloodsOfRoomsSendersAndAlertsOpenABoundedNumberOfWindows)
{
    session.options.AllowInvitations = true;
    QByteArray flood;
    // Each round brings a join to a new room, a private message from a new sender, a memo notice
    // and an invitation to a new room. That is 8000 lines in all.
    for (int i = 0; i < 2000; ++i) {
        const QByteArray n = QByteArray::number(i);
        flood += ":otro" + n + "!u@h JOIN #sala" + n + "\r\n";
        flood += ":bot" + n + "!u@h PRIVMSG prueba :compra ya\r\n";
        flood += ":MeMO!u@h PRIVMSG prueba :memo nuevo " + n + ", /msg MeMO READ " + n + "\r\n";
        flood += ":ana!u@h INVITE prueba :#fiesta" + n + "\r\n";
    }
    server.sendRaw(flood);
    // The PING waits behind the whole flood, hence the two-minute limit.
    ASSERT_TRUE(answersPing(120000));
    // Both window pools must stop at their caps, and the on-screen alerts must stay within theirs.
    EXPECT_EQ(frm.roomWindows().openCount(), conversations::RoomWindows::kMaxOpenWindows);
    EXPECT_EQ(frm.privateWindows().openCount(), conversations::PrivateWindows::kMaxOpenWindows);
    EXPECT_LE(frm.alerts().AlertCount(), conversations::Alerts::kMaxOnScreen);
    EXPECT_LE(frm.alerts().alerts().size(), std::size_t(conversations::Alerts::kMaxOnScreen));
    // Even with the private windows full, the last sender's message still reaches the console.
    EXPECT_TRUE(consoleHas(QStringLiteral("Privado de [bot1999] : compra ya")));
    say(QStringLiteral("ana"), QStringLiteral("la sala sigue"));
    EXPECT_TRUE(waitFor([&] { return mainViewShows(QStringLiteral("la sala sigue")); }, 10000));
}

TEST_F(HostilePeerFixture, FloodsAreHandledAndMemoryIsGivenBack)
{
    const qint64 before = residentKiB();

    // The same nick comes, changes nick twice and leaves, thousands of times.
    constexpr int kCycles = 3000;
    QByteArray flood;
    for (int i = 0; i < kCycles; ++i)
        flood += ":flood!u@h JOIN #sala\r\n:flood!u@h NICK :flood_\r\n:flood_!u@h NICK :flood\r\n"
                 ":flood!u@h PART #sala :adios\r\n";
    flood += ":flood!u@h JOIN #sala\r\n";
    server.sendRaw(flood);
    ASSERT_TRUE(answersPing(120000));
    EXPECT_EQ(frm.mainRoom().list().nicks().count(QStringLiteral("flood")), 1);
    EXPECT_FALSE(frm.mainRoom().list().contains(QStringLiteral("flood_")));

    // Thousands of nicks from one address: each join names a few clones, not all of them.
    constexpr int kClones = 3000;
    QByteArray clones;
    for (int i = 0; i < kClones; ++i)
        clones += ":clon" + QByteArray::number(i) + "!u@mismo.virtual JOIN #sala\r\n";
    const qsizetype shownBefore = view.statements.size();
    server.sendRaw(clones);
    ASSERT_TRUE(answersPing(120000));
    EXPECT_TRUE(frm.mainRoom().list().contains(QStringLiteral("clon2999")));
    // Each clone's join may produce at most 2 + kMaxCloneReports statements. That bounds 3000
    // joins to 3000 × (2 + kMaxCloneReports).
    EXPECT_LE(view.statements.size() - shownBefore, qsizetype(kClones) * (1 + conversations::kMaxCloneReports + 1));

    // Our own nick changed back and forth, thousands of times.
    QByteArray own;
    for (int i = 0; i < 2000; ++i)
        own += ":prueba!u@h NICK :prueba2\r\n:prueba2!u@h NICK :prueba\r\n";
    server.sendRaw(own);
    ASSERT_TRUE(answersPing(120000));
    // After 2000 round trips, the client's own nick must be "prueba" again and listed once.
    EXPECT_EQ(session.connection.CurrentNick, QStringLiteral("prueba"));
    EXPECT_EQ(frm.mainRoom().list().nicks().count(QStringLiteral("prueba")), 1);

    // A names reply of 20,000 nicks in lines of about 400 bytes.
    constexpr int kNicks = 20000;
    QByteArray names;
    QByteArray line;
    // A line is flushed once it goes past 400 bytes. Every seventh nick carries "@", for example
    // "@usuario0" and "@usuario7".
    for (int i = 0; i < kNicks; ++i) {
        if (line.isEmpty())
            line = ":irc.test 353 prueba = #sala :";
        line += (i % 7 == 0 ? "@usuario" : "usuario") + QByteArray::number(i) + ' ';
        if (line.size() > 400) {
            names += line + "\r\n";
            line.clear();
        }
    }
    if (!line.isEmpty())
        names += line + "\r\n";
    names += ":irc.test 366 prueba #sala :End of /NAMES list.\r\n";
    server.sendRaw(names);
    ASSERT_TRUE(answersPing(120000));
    // 20000 names plus 3000 clones plus "prueba" and "flood" make 23002.
    EXPECT_EQ(frm.mainRoom().list().count(), kNicks + kClones + 2);  // and "prueba" and "flood"
    EXPECT_TRUE(frm.mainRoom().list().contains(QStringLiteral("usuario19999")));

    // The same names for a room of its own window.
    server.sendLine(QStringLiteral(":prueba!u@h JOIN #otra"));
    // names is copied before replace(), which changes a QByteArray in place, so the #sala batch
    // stays unchanged.
    server.sendRaw(QByteArray(names).replace("#sala", "#otra"));
    ASSERT_TRUE(answersPing(120000));
    conversations::FrmRoom* otra = frm.roomWindows().find(QStringLiteral("otra"));
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(otra->users().count(), kNicks);
    // The peak is taken while the second room window still holds its 20000 users.
    const qint64 peak = residentKiB();
    otra->close();
    say(QStringLiteral("ana"), QStringLiteral("tras la inundacion"));
    EXPECT_TRUE(waitFor([&] { return mainViewShows(QStringLiteral("tras la inundacion")); }, 20000));

    // Back in the room anew: the lists and the view start empty.
    const qsizetype from = server.lines().size();
    // Rejoining the room must start over. The server sees a JOIN #sala, and the list goes back to
    // just the client's own nick.
    frm.menu().reconnectChannel();
    ASSERT_FALSE(server.waitForLine(QStringLiteral("JOIN #sala"), 10000, from).isEmpty());
    ASSERT_TRUE(waitFor([&] { return frm.mainRoom().list().contains(QStringLiteral("prueba")); }, 10000));
    EXPECT_EQ(frm.mainRoom().list().count(), 1);
    ASSERT_TRUE(answersPing());
    // What the fake view recorded is the test's memory, not the client's.
    view.statements.clear();
    view.statements.squeeze();
#ifdef __GLIBC__
    // malloc_trim(0) hands freed heap back to the system, so the RSS reading reflects memory that
    // was really released.
    malloc_trim(0);
#endif
    const qint64 after = residentKiB();
    const double growthMb = double(after - before) / 1024.0;
    std::printf("RSS before %.1f MB, peak %.1f MB, after %.1f MB\n", double(before) / 1024.0, double(peak) / 1024.0,
                double(after) / 1024.0);
    std::printf("RSS growth MB: %.1f\n", growthMb);
#ifndef QUIBRA_UNDER_ASAN
    // The client may keep at most 150 MB more than it had before the floods.
    EXPECT_LT(growthMb, 150.0);
#endif
}

// The server stops reading, so the client's PONG answers pile up on the client's side.
TEST_F(HostilePeerFixture, APingFloodNobodyReadsEndsTheConnectionWithBoundedMemory)
{
    // The server stops reading and floods PINGs with long tokens: every answer
    // stays on our side, and the client has to give up before it grows.
    server.stopReading();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    const qint64 before = residentKiB();
    const QByteArray token(16 * 1024, 't');
    QByteArray batch;
    // Each batch holds 32 PINGs of about 16 KiB. Ten have one-digit numbers (16393 bytes each) and
    // 22 have two-digit numbers (16394 bytes each), 524598 bytes in all.
    for (int i = 0; i < 32; ++i)
        batch += "PING :" + QByteArray::number(i) + token + "\r\n";
    // The flood stops at 512 MiB if the client never disconnects, so the test cannot flood
    // forever.
    constexpr qint64 kMostFlood = qint64(512) << 20;
    qint64 flooded = 0;
    qint64 mostUnsent = 0;
    qint64 peak = before;
    int turns = 0;
    waitFor(
        [&] {
            // The most bytes ever waiting in the client's socket is kept, to be compared with the
            // client's cap.
            mostUnsent = std::max(mostUnsent, socket.bytesToWrite());
            // /proc is read only every sixteenth turn to keep polling cheap. A final reading
            // follows the loop.
            if (++turns % 16 == 0)
                peak = std::max(peak, residentKiB());
            if (!frm.isConnected() || flooded >= kMostFlood)
                return true;
            // The server's own backlog stays small: what grows is the client's.
            if (server.unsentBytes() < (1 << 20)) {
                server.sendRaw(batch);
                flooded += batch.size();
            }
            return false;
        },
        120000);
    peak = std::max(peak, residentKiB());
    std::printf("PING flood: %.1f MB sent, most unsent by the client %.1f KiB, RSS before %.1f MB, peak %.1f MB\n",
                double(flooded) / 1048576.0, double(mostUnsent) / 1024.0, double(before) / 1024.0,
                double(peak) / 1024.0);
    EXPECT_FALSE(frm.isConnected());
    // The unsent bytes must never exceed kMaxUnsentBytes. The client must drop the connection,
    // with a console line and a "Desconectado" notice in the room, and open no dialog box.
    EXPECT_LE(mostUnsent, irc::IrcConnection::kMaxUnsentBytes);
    EXPECT_TRUE(consoleHas(QStringLiteral("mas de 1 MiB pendiente")));
    EXPECT_TRUE(mainViewShows(QStringLiteral("<b>Desconectado</b>")));
    EXPECT_TRUE(dialogs.boxes.empty());
#ifndef QUIBRA_UNDER_ASAN
    // Resident memory may grow by less than 64 MB over the whole flood.
    EXPECT_LT(double(peak - before) / 1024.0, 64.0);
#endif
}

}  // namespace
