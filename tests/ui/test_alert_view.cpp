/*
 * Tests the toast window that ui::AlertView draws for each alert from conversations::Alerts. The
 * fixture builds a view whenever Alerts emits opened, with a fake clock and fake desktop driving
 * the alert's movement and lifetime. It checks the window's flags and size, that received text is
 * shown as plain text, that the view follows the alert and deletes itself once the alert has
 * fallen, that a click on the text reaches the host, and that the close button only hides the
 * toast. A counter records each time an alert calls its done callback.
 */
#include "conversations/Alerts.h"
#include "support/FakeClock.h"
#include "support/FakeDesktop.h"
#include "support/QtPrinters.h"
#include "ui/AlertView.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

using namespace quibra;
using conversations::FrmAlert;

namespace {

// A host that records the caption of each private window it is asked to show and ignores room
// invitations.
struct NoHost : conversations::AlertHost {
    void showPrivateWindow(const QString& caption) override { shown.append(caption); }
    void moveToInvitedRoom(const QString&, const QString&) override {}
    QStringList shown;
};

struct AlertViewFixture : ::testing::Test {
    test::FakeClock clock;
    test::FakeDesktop desktop;
    NoHost host;
    conversations::Alerts alerts{host, clock, desktop};
    // QPointer turns null when the view deletes itself, which lets a test tell whether the toast
    // is gone; deleting its null data in the destructor then does nothing.
    QPointer<ui::AlertView> view;
    int done = 0;

    AlertViewFixture()
    {
        QObject::connect(&alerts, &conversations::Alerts::opened,
                         [this](FrmAlert* alert) { view = new ui::AlertView(*alert); });
    }
    ~AlertViewFixture() override { delete view.data(); }

    FrmAlert* show(const QString& body, const QString& title, const QString& link = QString())
    {
        // The view is created from the opened signal during ShowAlert. The EXPECT checks it exists
        // by the time ShowAlert returns, and each alert's done callback adds one to done.
        FrmAlert* alert = alerts.ShowAlert(body, title, link, [this] { ++done; });
        EXPECT_TRUE(view);
        return alert;
    }
    // Runs the pending deleteLater requests, so a view that scheduled its own deletion is really
    // gone before the QPointer is checked.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(AlertViewFixture, AFramelessToastAboveOtherWindowsOutOfTheTaskBar)
{
    show(QStringLiteral("hola"), QStringLiteral("Privado Con : ana"));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Quibra Ravude"));
    const Qt::WindowFlags flags = view->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Only the window-type bits are compared, so the hint flags checked above do not affect the
    // test.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(view->size(), QSize(FrmAlert::kWidth, FrmAlert::kHeight));
    EXPECT_FALSE(view->linkLabel()->isVisible());
}

TEST_F(AlertViewFixture, ShowsReceivedTextAsTyped)
{
    struct Case {
        const char* name;
        QString body;
        QString title;
    };
    const Case cases[] = {
        {"markup in a message", "<b>hola</b> <img src=x>", "Privado Con : ana"},
        {"markup in a nick", "hola", "Privado Con : <i>ana</i>"},
        {"an entity", "&lt;3 &amp;", "MEMO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.body, c.title);
        EXPECT_EQ(view->bodyLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(view->titleLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(view->bodyLabel()->text(), c.body);
        EXPECT_EQ(view->titleLabel()->text(), c.title);
        // Each case deletes its view, so the next show builds a new one and the QPointer refers to
        // it.
        delete view.data();
    }
}

TEST_F(AlertViewFixture, FollowsTheAlertUpAndGoesAwayWhenItHasFallen)
{
    FrmAlert* alert = show(QStringLiteral("hola"), QStringLiteral("MEMO"));
    EXPECT_EQ(view->pos(), alert->geometry().topLeft());
    clock.advance(300);
    EXPECT_EQ(view->pos(), alert->geometry().topLeft());
    EXPECT_LT(view->pos().y(), desktop.area.bottom());
    // 20000 ms on the fake clock is enough for the alert to fall and end, after which done has
    // been called once.
    clock.advance(20000);
    settle();
    EXPECT_FALSE(view);
    EXPECT_EQ(done, 1);
}

TEST_F(AlertViewFixture, AClickOnTheTextIsAClickOnTheAlert)
{
    FrmAlert* alert = show(QStringLiteral("hola"), QStringLiteral("Privado Con : ana"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    const QPoint onBody = view->bodyLabel()->mapTo(view.data(), view->bodyLabel()->rect().center());
    // The click is sent to the native window at the body label's position in window coordinates,
    // so it goes through the window as a real click would.
    QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, onBody);
    EXPECT_TRUE(alert->wasClicked());
    EXPECT_EQ(host.shown, QStringList{QStringLiteral("Privado Con : ana")});
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(view->isVisible()) << "stays on its way";
}

TEST_F(AlertViewFixture, TheCloseButtonOnlyHides)
{
    FrmAlert* alert = show(QStringLiteral("hola"), QStringLiteral("Privado Con : ana"));
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(alert->wasClicked());
    EXPECT_TRUE(host.shown.isEmpty());
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(done, 1);
    // Hiding does not free the alert's slot: AlertCount stays 1.
    EXPECT_EQ(alerts.AlertCount(), 1) << "its slot is kept until its timers end";
}

}  // namespace
