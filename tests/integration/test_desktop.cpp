// The real program on a real X server, driven like a user: keys typed into
// the focused window, titles read from the X server, windows closed through
// the menu or the window manager. A second user on the test server sees
// what the program sends.
#include "support/DesktopSession.h"
#include "support/NgircdServer.h"
#include "support/QtPrinters.h"
#include "support/RawIrcClient.h"
#include "support/WaitFor.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace quibra;
using test::DesktopSession;

namespace {

const QString kProgram = QStringLiteral(QUIBRA_CLIENT_BINARY);

// The text of a received line after the IRC formatting codes (the client
// wraps what it sends in its style codes).
QString plainText(QString text)
{
    static const QRegularExpression colour(QStringLiteral("\x03(\\d{1,2}(,\\d{1,2})?)?"));
    static const QRegularExpression styles(QStringLiteral("[\x02\x0f\x16\x1d\x1f]"));
    return text.remove(colour).remove(styles);
}

// The payloads of `from`'s PRIVMSG lines to `target`, as received, in order.
QStringList privmsgs(const test::RawIrcClient& client, const QString& from, const QString& target)
{
    QStringList texts;
    const QString head = QStringLiteral(" PRIVMSG ") + target + QStringLiteral(" :");
    for (const QString& line : client.lines()) {
        if (!line.startsWith(u':' + from + u'!'))
            continue;
        const qsizetype at = line.indexOf(head);
        if (at >= 0 && line.indexOf(u' ') == at)
            texts.append(line.mid(at + head.size()));
    }
    return texts;
}

QStringList plainTexts(const QStringList& texts)
{
    QStringList out;
    for (const QString& t : texts)
        out.append(plainText(t));
    return out;
}

// The program on its own display, in #sala as pepe, with ana there to hear it.
class Desktop : public ::testing::Test {
protected:
    // The caption with `users` in the room.
    static QString caption(int users)
    {
        return QStringLiteral("[Quibra Ravude v .1][ sala ][ %1 ]").arg(users);
    }

    // ngIRCd, the X server (with the window manager when asked), the program
    // joined to #sala with ana there too, its main window holding the keyboard.
    void startJoined(DesktopSession::WindowManager wm = DesktopSession::WindowManager::None)
    {
        ASSERT_TRUE(server_.start()) << server_.error().toStdString();
        desktop_ = std::make_unique<DesktopSession>(wm);
        ASSERT_TRUE(desktop_->start()) << desktop_->error().toStdString();
        ASSERT_TRUE(desktop_->startProgram(
            kProgram, {QStringLiteral("irc://127.0.0.1:%1/sala?nick=pepe").arg(server_.port())}))
            << desktop_->error().toStdString();
        // ana joins while the program comes up.
        ASSERT_TRUE(ana_.connectAndRegister(server_.port()));
        ana_.sendLine(QStringLiteral("JOIN #sala"));
        // The caption counts both once the program has the names: the join is done.
        main_ = desktop_->waitForWindow(caption(2), 10000);
        ASSERT_FALSE(main_.id.isEmpty()) << seen();
        ASSERT_TRUE(desktop_->focusWindow(main_.id)) << desktop_->lastToolError().toStdString() << seen();
    }

    // The program without a connection: no link, no splash.
    void startAlone(DesktopSession::WindowManager wm)
    {
        desktop_ = std::make_unique<DesktopSession>(wm);
        ASSERT_TRUE(desktop_->start()) << desktop_->error().toStdString();
        ASSERT_TRUE(desktop_->startProgram(kProgram, {}, {QStringLiteral("QUIBRA_NO_SPLASH=1")}))
            << desktop_->error().toStdString();
        main_ = desktop_->waitForWindow(QStringLiteral("Quibra Ravude v .1"), 10000);
        ASSERT_FALSE(main_.id.isEmpty()) << seen();
        ASSERT_TRUE(desktop_->focusWindow(main_.id)) << desktop_->lastToolError().toStdString() << seen();
    }

    // Types a line into the focused window and presses Enter.
    void say(const QString& text)
    {
        ASSERT_TRUE(desktop_->type(text)) << desktop_->lastToolError().toStdString();
        ASSERT_TRUE(desktop_->key(QStringLiteral("Return"))) << desktop_->lastToolError().toStdString();
    }

    // pepe's texts to #sala, up to and without the first that reads `marker`;
    // fails when the marker does not arrive.
    QStringList roomTextsBefore(const QString& marker, int timeoutMs = 10000)
    {
        const bool arrived = test::waitFor(
            [&] { return plainTexts(privmsgs(ana_, QStringLiteral("pepe"), QStringLiteral("#sala"))).contains(marker); },
            timeoutMs);
        EXPECT_TRUE(arrived) << "\"" << marker.toStdString() << "\" never reached #sala\n" << seen();
        QStringList texts = privmsgs(ana_, QStringLiteral("pepe"), QStringLiteral("#sala"));
        const qsizetype end = plainTexts(texts).indexOf(marker);
        return end < 0 ? texts : texts.mid(0, end);
    }

    // What a failure message shows: what the second users received, what
    // the program printed and what is on screen.
    std::string seen()
    {
        QString text = QStringLiteral("\n--- ana received:\n") + ana_.lines().join(u'\n');
        if (!beto_.lines().isEmpty())
            text += QStringLiteral("\n--- beto received:\n") + beto_.lines().join(u'\n');
        if (desktop_) {
            text += QStringLiteral("\n--- the program printed:\n") + desktop_->programOutput();
            text += QStringLiteral("\n--- ") + desktop_->describeWindows();
        }
        return text.toStdString();
    }

    test::NgircdServer server_;
    test::RawIrcClient ana_{QStringLiteral("ana")};
    test::RawIrcClient beto_{QStringLiteral("beto")};
    std::unique_ptr<DesktopSession> desktop_;
    DesktopSession::Window main_;
};

// ---------------------------------------------------------------- typing

struct Keystroke {
    enum Kind { Type, Key } kind;
    const char* text;  // UTF-8 text, or xdotool key names
};

struct TypingCase {
    const char* name;
    std::vector<Keystroke> keys;
    const char* sent;  // the one line #sala gets, without formatting codes
};

void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << c.name;
}

class Typing : public Desktop, public ::testing::WithParamInterface<TypingCase> {};

// The keys go to the message box from the start (not to the read-only nick
// box), and only Enter sends: anything sent before it shows up ahead of the
// line, anything that left the box never arrives.
TEST_P(Typing, OnlyEnterSendsTheTypedLineToTheRoom)
{
    startJoined();
    if (HasFatalFailure())
        return;
    for (const Keystroke& k : GetParam().keys) {
        const QString text = QString::fromUtf8(k.text);
        const bool done = k.kind == Keystroke::Type ? desktop_->type(text) : desktop_->key(text);
        ASSERT_TRUE(done) << desktop_->lastToolError().toStdString();
    }
    ASSERT_TRUE(desktop_->key(QStringLiteral("Return")));
    say(QStringLiteral("fin"));

    const QStringList texts = roomTextsBefore(QStringLiteral("fin"));
    EXPECT_EQ(plainTexts(texts), QStringList{QString::fromUtf8(GetParam().sent)}) << seen();
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, Typing,
    ::testing::Values(TypingCase{"TextAndEnter", {{Keystroke::Type, "hola a todos"}}, "hola a todos"},
                      // Tab stays in the box (on "Enviar" the blank would press it);
                      // with no nick to complete it changes nothing.
                      TypingCase{"TabInTheMiddle",
                                 {{Keystroke::Type, "hola xq"}, {Keystroke::Key, "Tab"}, {Keystroke::Type, " a que tal"}},
                                 "hola xq a que tal"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- title

TEST_F(Desktop, TheWindowTitleIsTheCaptionAloneAndFollowsTheUserCount)
{
    startJoined();
    if (HasFatalFailure())
        return;
    // Both names a window manager may read: nothing appended to the caption.
    EXPECT_EQ(desktop_->textProperty(main_.id, QStringLiteral("_NET_WM_NAME")), caption(2)) << seen();
    EXPECT_EQ(desktop_->textProperty(main_.id, QStringLiteral("WM_NAME")), caption(2)) << seen();

    ASSERT_TRUE(beto_.connectAndRegister(server_.port()));
    beto_.sendLine(QStringLiteral("JOIN #sala"));
    EXPECT_TRUE(test::waitFor([&] { return !desktop_->windowsTitled(caption(3)).isEmpty(); })) << seen();
    EXPECT_EQ(desktop_->textProperty(main_.id, QStringLiteral("WM_NAME")), caption(3)) << seen();
}

// The options and the answering machine's windows are made on their first
// opening from the menu: each opens then, closes, and opens again.
TEST_F(Desktop, OptionsAndAnsweringMachineOpenFromTheMenuTheFirstAndSecondTime)
{
    startAlone(DesktopSession::WindowManager::None);
    if (HasFatalFailure())
        return;
    struct Case {
        const char* title;
        const char* keys;  // from "Herramientas", open with Alt+H
    };
    for (const Case& c : {Case{"Opciones", "Return"}, Case{"Contestadora", "Down Down Down Return"}}) {
        const QString title = QString::fromLatin1(c.title);
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(testing::Message() << c.title << ", opening " << round);
            ASSERT_TRUE(desktop_->focusWindow(main_.id)) << desktop_->lastToolError().toStdString() << seen();
            ASSERT_TRUE(desktop_->key(QStringLiteral("alt+h")));
            ASSERT_TRUE(desktop_->key(QString::fromLatin1(c.keys)));
            const DesktopSession::Window window = desktop_->waitForWindow(title, 5000);
            ASSERT_FALSE(window.id.isEmpty()) << seen();
            ASSERT_TRUE(desktop_->focusWindow(window.id)) << desktop_->lastToolError().toStdString() << seen();
            ASSERT_TRUE(desktop_->key(QStringLiteral("Escape")));
            EXPECT_TRUE(test::waitFor([&] { return desktop_->windowsTitled(title).isEmpty(); })) << seen();
        }
    }
    EXPECT_TRUE(desktop_->programRunning()) << seen();
}

// ---------------------------------------------------------------- closing

enum class CloseBy { Menu, WindowManager };
enum class Answer { Yes, No };

struct CloseCase {
    const char* name;
    CloseBy by;
    bool connected;
    Answer answer;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class Closing : public Desktop, public ::testing::WithParamInterface<CloseCase> {
protected:
    // Close confirmations on screen now, connected or not.
    QList<DesktopSession::Window> confirmations()
    {
        return desktop_->windowsTitled(QStringLiteral("Confirma Por Favor")) +
               desktop_->windowsTitled(QStringLiteral("Confirme por favor"));
    }
};

// The close box and "Archivo > Cerrar" ask once; Yes ends the program at
// once (with our QUIT when connected), No leaves everything as it was.
TEST_P(Closing, TheConfirmationAsksOnceAndItsAnswerHolds)
{
    const CloseCase& c = GetParam();
    const auto wm = c.by == CloseBy::WindowManager ? DesktopSession::WindowManager::Openbox
                                                   : DesktopSession::WindowManager::None;
    if (c.connected)
        startJoined(wm);
    else
        startAlone(wm);
    if (HasFatalFailure())
        return;

    if (c.by == CloseBy::Menu) {
        // "&Archivo" opens with Alt+A on its first entry; "Cerrar" is the last.
        ASSERT_TRUE(desktop_->key(QStringLiteral("alt+a")));
        ASSERT_TRUE(desktop_->key(QStringLiteral("Up Return")));
    } else {
        ASSERT_TRUE(desktop_->closeWithWindowManager(main_.id)) << desktop_->lastToolError().toStdString();
    }
    ASSERT_TRUE(test::waitFor([&] { return !confirmations().isEmpty(); })) << "no confirmation" << seen();
    const QList<DesktopSession::Window> shown = confirmations();
    ASSERT_EQ(shown.size(), 1) << seen();
    const DesktopSession::Window box = shown.first();
    EXPECT_EQ(box.title, c.connected ? QStringLiteral("Confirma Por Favor") : QStringLiteral("Confirme por favor"));
    // The box takes the keyboard as a click on it would; Enter is "Sí", Escape "No".
    ASSERT_TRUE(desktop_->focusWindow(box.id)) << desktop_->lastToolError().toStdString() << seen();
    QElapsedTimer sinceAnswer;
    ASSERT_TRUE(desktop_->key(c.answer == Answer::Yes ? QStringLiteral("Return") : QStringLiteral("Escape")));
    sinceAnswer.start();

    // Watch the screen until the program ends (Yes) or for a while (No): the
    // box goes, and no other takes its place (a new box is a new window).
    QStringList others;
    bool boxGone = false;
    const int watchMs = c.answer == Answer::Yes ? 3000 : 1500;
    while (desktop_->programRunning() && sinceAnswer.elapsed() < watchMs) {
        bool showing = false;
        for (const DesktopSession::Window& w : confirmations()) {
            showing = showing || w.id == box.id;
            if (w.id != box.id && !others.contains(w.id + u' ' + w.title))
                others.append(w.id + u' ' + w.title);
        }
        boxGone = boxGone || !showing;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(others, QStringList{}) << "the confirmation came back" << seen();

    if (c.answer == Answer::Yes) {
        ASSERT_TRUE(desktop_->waitForProgramEnd(2000)) << "still running after Yes" << seen();
        EXPECT_LT(sinceAnswer.elapsed(), 1500) << "the end took too long" << seen();
        EXPECT_FALSE(desktop_->crashed()) << seen();
        EXPECT_EQ(desktop_->exitCode(), 0) << seen();
        if (c.connected) {
            // ngIRCd quotes the farewell it relays.
            EXPECT_TRUE(test::waitFor([&] {
                return ana_.hasLine(QStringLiteral(" QUIT :\"Quibra Ravude [")) ||
                       ana_.hasLine(QStringLiteral(" QUIT :Quibra Ravude ["));
            })) << "no QUIT from pepe"
                << seen();
        }
        return;
    }
    EXPECT_TRUE(boxGone) << seen();
    ASSERT_TRUE(desktop_->programRunning()) << seen();
    // Still connected, and the window still takes what the user types.
    ASSERT_TRUE(desktop_->focusWindow(main_.id)) << desktop_->lastToolError().toStdString() << seen();
    say(QStringLiteral("sigo aqui"));
    EXPECT_TRUE(roomTextsBefore(QStringLiteral("sigo aqui")).isEmpty()) << seen();
    EXPECT_FALSE(ana_.hasLine(QStringLiteral(" QUIT "))) << seen();
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, Closing,
    ::testing::Values(CloseCase{"MenuYesConnected", CloseBy::Menu, true, Answer::Yes},
                      CloseCase{"MenuNoConnected", CloseBy::Menu, true, Answer::No},
                      CloseCase{"MenuYesAlone", CloseBy::Menu, false, Answer::Yes},
                      CloseCase{"WindowManagerYesConnected", CloseBy::WindowManager, true, Answer::Yes},
                      CloseCase{"WindowManagerNoConnected", CloseBy::WindowManager, true, Answer::No},
                      CloseCase{"WindowManagerYesAlone", CloseBy::WindowManager, false, Answer::Yes}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- commands and long messages

TEST_F(Desktop, MsgTypedInTheMessageBoxGoesOnlyToThatUser)
{
    startJoined();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(beto_.connectAndRegister(server_.port()));
    say(QStringLiteral("/msg beto hola privado"));
    say(QStringLiteral("fin"));

    // Lines leave in order: whatever the command posted to #sala arrives before "fin".
    EXPECT_EQ(roomTextsBefore(QStringLiteral("fin")), QStringList{}) << seen();
    ASSERT_TRUE(test::waitFor([&] { return !privmsgs(beto_, QStringLiteral("pepe"), QStringLiteral("beto")).isEmpty(); }))
        << seen();
    EXPECT_EQ(plainTexts(privmsgs(beto_, QStringLiteral("pepe"), QStringLiteral("beto"))),
              QStringList{QStringLiteral("hola privado")})
        << seen();
}

// A long text of words of mixed lengths, some accented, exactly `length` characters.
QString longMessage(int length)
{
    const QStringList words = {QString::fromUtf8("canción"), QStringLiteral("de"),    QString::fromUtf8("niño"),
                               QStringLiteral("a"),         QStringLiteral("bueno"), QString::fromUtf8("corazón"),
                               QStringLiteral("extraordinariamente"), QString::fromUtf8("año"), QStringLiteral("y"),
                               QStringLiteral("mañana"), QStringLiteral("pequeñito"), QStringLiteral("sol")};
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += words[(i * 7 + i / 3) % words.size()] + QStringLiteral("%1 ").arg(i);
    text.truncate(length);
    // The box would keep a trailing blank; the line sent would not.
    if (text.endsWith(u' '))
        text[length - 1] = u'x';
    return text;
}

// True when `pieces`, in order, make up `whole`; a piece may end or start at
// a blank the split dropped, nothing else may be missing, doubled or moved.
bool reassembles(const QString& whole, const QStringList& pieces, QString* why)
{
    qsizetype at = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString piece = pieces[i].trimmed();
        while (at < whole.size() && whole[at] == u' ' && !whole.mid(at).startsWith(piece))
            ++at;
        if (!whole.mid(at).startsWith(piece)) {
            *why = QStringLiteral("piece %1 does not follow at %2:\n  piece: %3\n  text:  %4")
                       .arg(i + 1)
                       .arg(at)
                       .arg(piece.left(80), whole.mid(at, 80));
            return false;
        }
        at += piece.size();
    }
    if (!whole.mid(at).trimmed().isEmpty()) {
        *why = QStringLiteral("missing at the end: ") + whole.mid(at, 80);
        return false;
    }
    return true;
}

TEST_F(Desktop, ALongMessageArrivesWholeInLinesTheServerTakes)
{
    startJoined();
    if (HasFatalFailure())
        return;
    const QString message = longMessage(2000);
    ASSERT_EQ(message.size(), 2000);
    say(message);
    say(QStringLiteral("sigo aqui"));

    const QStringList texts = roomTextsBefore(QStringLiteral("sigo aqui"));
    EXPECT_GT(texts.size(), 1) << seen();
    for (const QString& text : texts) {
        // What the program sent for it: the server relays the text unchanged.
        const qsizetype bytes = (QStringLiteral("PRIVMSG #sala :") + text).toUtf8().size() + 2;
        EXPECT_LT(bytes, 512) << text.toStdString();
    }
    QString why;
    EXPECT_TRUE(reassembles(message, plainTexts(texts), &why)) << why.toStdString() << seen();
    // A line the server refuses ("Request too long") costs the connection: pepe would quit.
    EXPECT_FALSE(ana_.hasLine(QStringLiteral(" QUIT "))) << seen();
}

}  // namespace
