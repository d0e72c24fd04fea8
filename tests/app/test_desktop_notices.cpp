// Mentions and private messages in the wired client: the highlight, the
// attention signal and the desktop notifications (through a fake notifier).
#include "app/FrmMain.h"
#include "support/ClientWorld.h"
#include "support/FakeNotifier.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace quibra;

namespace {

// The nick carries brackets, so the tests can check IRC letter case, under which "pepe{X}" names
// the same nick and "pepe[x]2" does not. After connecting, the fixture also joins #otra and marks
// the desktop inactive; the fake notifier records every notice shown and can replay clicks on
// them.
struct NoticesFixture : ::testing::Test, test::ClientWorld<> {
    test::FakeNotifier notifier;

    NoticesFixture()
    {
        frm.desktopNotices().setNotifier(&notifier);
        connectTo(QStringLiteral("irc://h/sala?nick=Pepe[x]"));
        clock.advance(1000);
        receive(QStringLiteral(":Pepe[x]!u@h JOIN :#otra\r\n"));
        // Notices are shown only while the client is not in front, as the "client in front" case
        // below shows.
        desktop.active = false;
    }
    static test::FakeHtmlView& viewOf(platform::HtmlView& v) { return static_cast<test::FakeHtmlView&>(v); }
    conversations::FrmRoom* otra() { return frm.roomWindows().find(QStringLiteral("otra")); }
};

TEST_F(NoticesFixture, AMessageNamingUsIsHighlightedAndNotified)
{
    QSignalSpy mainMentioned(&frm.mainRoom(), &app::MainRoom::mentioned);
    ASSERT_NE(otra(), nullptr);
    QSignalSpy roomMentioned(otra(), &conversations::FrmRoom::mentioned);
    const qsizetype before = view.statements.size();
    // Four lines arrive. Only the second names us in #sala (index before + 1, since the first line
    // lands at index before), and the action in #otra names us as well.
    receive(QStringLiteral(":ana!a@h PRIVMSG #sala :hola a todos\r\n"
                           ":ana!a@h PRIVMSG #sala :\x02pepe{X}\x02: mira esto\r\n"
                           ":ana!a@h PRIVMSG #sala :pepe[x]2 no es\r\n"
                           ":luis!a@h PRIVMSG #otra :\x01" "ACTION saluda a PEPE[X]\x01\r\n"));

    EXPECT_EQ(view.highlighted, QList<qsizetype>{before + 1}) << "only the message naming us, by IRC's letter case";
    EXPECT_EQ(mainMentioned.count(), 1);
    EXPECT_EQ(viewOf(otra()->view()).highlighted.size(), 1);
    EXPECT_EQ(roomMentioned.count(), 1);
    // One notice for each mention, in arrival order, and the title names the sender and the room.
    ASSERT_EQ(notifier.shown.size(), 2u);
    EXPECT_EQ(notifier.shown[0].title, QStringLiteral("ana en #sala"));
    EXPECT_EQ(notifier.shown[0].body, QStringLiteral("pepe{X}: mira esto"));
    EXPECT_EQ(notifier.shown[1].title, QStringLiteral("luis en #otra"));

    // A click brings up the window the message is in.
    QSignalSpy mainUp(&frm, &app::FrmMain::bringUpRequested);
    QSignalSpy roomUp(otra(), &conversations::FrmRoom::bringUpRequested);
    // click(i) replays a click on the i-th notice shown, so index 0 is the #sala mention and index
    // 1 is the #otra action.
    notifier.click(0);
    notifier.click(1);
    EXPECT_EQ(mainUp.count(), 1);
    EXPECT_EQ(roomUp.count(), 1);
}

TEST_F(NoticesFixture, APrivateMessageIsNotifiedOnceWithItsFirstHundredCharacters)
{
    // The text starts with a colour code that the notice drops; the body then keeps 100
    // characters, "hola " plus 95 x's.
    const QString text = QStringLiteral("\x03") + QStringLiteral("04hola ") + QString(120, u'x');
    receive(QStringLiteral(":ana!a@h PRIVMSG Pepe[x] :") + text + QStringLiteral("\r\n"));
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].title, QStringLiteral("ana"));
    EXPECT_EQ(notifier.shown[0].body, (QStringLiteral("hola ") + QString(120, u'x')).left(100));

    conversations::FrmPrivado* ana = frm.privateWindows().find(QStringLiteral("ana"));
    ASSERT_NE(ana, nullptr);
    QSignalSpy shown(ana, &conversations::FrmPrivado::showRequested);
    notifier.click(0);
    ASSERT_EQ(shown.count(), 1);
    // The first argument of showRequested tells whether the window takes the focus.
    EXPECT_EQ(shown.first().first().toBool(), true) << "the window comes up with the focus";
}

TEST_F(NoticesFixture, NothingIsNotifiedWhileActiveWithTheOptionOffOrForOurOwnNick)
{
    struct Case {
        const char* what;
        bool active;
        bool option;
        QString line;
    };
    // Every case runs in the same fixture, so the check that nothing was shown also covers all the
    // cases before it.
    const Case cases[] = {
        {"client in front", true, true, QStringLiteral(":ana!a@h PRIVMSG Pepe[x] :hola pepe[x]")},
        {"option off", false, false, QStringLiteral(":ana!a@h PRIVMSG Pepe[x] :hola pepe[x]")},
        {"option off, mention", false, false, QStringLiteral(":ana!a@h PRIVMSG #sala :hola pepe[x]")},
        {"a room message that does not name us", false, true, QStringLiteral(":ana!a@h PRIVMSG #sala :hola pepe")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.active = c.active;
        session.options.DesktopNotifications = c.option;
        receive(c.line + QStringLiteral("\r\n"));
        EXPECT_TRUE(notifier.shown.empty());
    }
    // The highlight does not depend on the notifications.
    EXPECT_FALSE(view.highlighted.isEmpty());
}

TEST_F(NoticesFixture, WhatArrivesBehindOtherWindowsStaysUnreadUntilTheUserComesBack)
{
    // Records every change of the unread flag reported by the listener.
    std::vector<bool> told;
    frm.desktopNotices().setUnreadListener([&told](bool unread) { told.push_back(unread); });

    desktop.active = true;
    receive(QStringLiteral(":ana!a@h PRIVMSG Pepe[x] :hola\r\n"));
    EXPECT_FALSE(frm.desktopNotices().hasUnread()) << "seen on screen already";

    desktop.active = false;
    receive(QStringLiteral(":ana!a@h PRIVMSG #sala :hola a todos\r\n"));
    EXPECT_FALSE(frm.desktopNotices().hasUnread()) << "a room message not naming us is not waiting for the user";

    // The option turns off the desktop's notifications, not the tray's mark.
    session.options.DesktopNotifications = false;
    receive(QStringLiteral(":ana!a@h PRIVMSG #sala :hola pepe[x]\r\n"
                           ":luis!a@h PRIVMSG Pepe[x] :oye\r\n"));
    EXPECT_TRUE(frm.desktopNotices().hasUnread());
    EXPECT_TRUE(notifier.shown.empty());

    // Coming back to the client clears the unread flag. The second call changes nothing, so the
    // listener is not called again.
    frm.desktopNotices().clientActivated();
    EXPECT_FALSE(frm.desktopNotices().hasUnread());
    frm.desktopNotices().clientActivated();
    EXPECT_EQ(told, (std::vector<bool>{true, false})) << "told once per change";
}

TEST_F(NoticesFixture, TheOptionIsKeptInTheSettingsFileOnlyWhenOff)
{
    // Off is stored as "0"; on is the default and leaves the value empty. Each state must survive
    // restart() and Form_Load.
    session.options.DesktopNotifications = false;
    frm.optionsChanged();
    EXPECT_EQ(frm.settings().Notificaciones, QStringLiteral("0"));
    restart();
    frm.Form_Load();
    EXPECT_FALSE(session.options.DesktopNotifications);
    session.options.DesktopNotifications = true;
    frm.optionsChanged();
    EXPECT_TRUE(frm.settings().Notificaciones.isEmpty()) << "on is the default: nothing written";
    restart();
    frm.Form_Load();
    EXPECT_TRUE(session.options.DesktopNotifications);
}

}  // namespace
