/*
 * Tests Alerts, which puts FrmAlert pop-ups in the bottom-right corner of the desktop work area.
 * Everything is driven by a fake clock: each alert rises, stays, falls, is destroyed, and then
 * runs the caller's continuation. The fixture's continuation counts into `done`, and tests advance
 * the clock and check geometry, slot, visibility and AlertCount. Clicks are checked against the
 * fake desktop's opened links and against a recording AlertHost that logs private windows and room
 * moves.
 */
#include "conversations/Alerts.h"
#include "support/FakeClock.h"
#include "support/FakeDesktop.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quibra;
using conversations::Alerts;
using conversations::FrmAlert;

namespace {

// Joins the two move arguments with "|", so one string shows both the channel and the channel-box
// text.
struct RecordingAlertHost : conversations::AlertHost {
    void showPrivateWindow(const QString& caption) override { privateCaptions.append(caption); }
    void moveToInvitedRoom(const QString& channel, const QString& channelBox) override
    {
        moves.append(channel + QStringLiteral("|") + channelBox);
    }
    QStringList privateCaptions;
    QStringList moves;
};

struct AlertsFixture : ::testing::Test {
    test::FakeClock clock;
    test::FakeDesktop desktop;
    RecordingAlertHost host;
    Alerts alerts{host, clock, desktop};
    int done = 0;

    FrmAlert* show(const QString& body = QStringLiteral("hola"), const QString& title = QStringLiteral("MEMO"),
                   const QString& link = QString())
    {
        // Every alert shown through here increments `done` when the caller's wait ends, so tests
        // count endings, not alerts.
        return alerts.ShowAlert(body, title, link, [this] { ++done; });
    }
    // Where an alert of `slot` stands once it has risen, in the default work area.
    int placeOf(int slot) const { return desktop.area.bottom() + 1 - slot * FrmAlert::kHeight; }
    // Long enough for any of a few alerts to rise, stay and fall.
    static constexpr int kWholeLife = 12000;
};

TEST_F(AlertsFixture, RisesFromTheBottomRightCornerStaysAndFalls)
{
    QPointer<FrmAlert> alert = show();
    const int tick = FrmAlert::kTickMs;
    struct Case {
        const char* name;
        qint64 at;  // ms since the alert was shown
        int top;
        bool visible;
    };
    // 139 pixels at 3 per tick: in place after 47 ticks; 300 ticks of stay; then
    // 6 pixels per tick down.
    const Case cases[] = {
        {"just below the work area", 0, 760, true},
        {"ten ticks up", 10 * tick, 730, true},
        {"in place, clamped to its slot", 47 * tick, placeOf(1), true},
        {"staying", 3000, placeOf(1), true},
        {"last tick of the stay", 346 * tick, placeOf(1), true},
        {"ten ticks down", (347 + 10) * tick, placeOf(1) + 60, true},
    };
    // Times are absolute, so the cases must be listed in rising order. Each step advances by the
    // gap since the last one: the first case at 0 adds nothing, the next adds ten ticks. Starting
    // at 760, the work area's bottom + 1, ten ticks at 3 pixels give 730. Forty-seven ticks would
    // be 141 pixels, past the 139-pixel height, so the top is clamped to placeOf(1).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.advance(c.at - clock.elapsedMs());
        // QPointer turns null once the alert deletes itself, so this stops the case before a
        // dangling dereference.
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->geometry(), QRect(1280 - FrmAlert::kWidth, c.top, FrmAlert::kWidth, FrmAlert::kHeight));
        EXPECT_EQ(alert->isVisible(), c.visible);
        EXPECT_TRUE(alert->isTopmost());
        EXPECT_EQ(alerts.AlertCount(), 1);
        EXPECT_EQ(done, 0);
    }
    // One more second finishes the fall. Only then is the alert destroyed and the continuation
    // run.
    clock.advance(1000);
    EXPECT_FALSE(alert) << "a fallen alert is destroyed";
    EXPECT_EQ(alerts.AlertCount(), 0);
    EXPECT_TRUE(alerts.alerts().empty());
    EXPECT_EQ(done, 1) << "the caller continues once the alert is gone";
}

// The alert's right edge meets the area's right edge and it ends 139 pixels above the area's
// bottom. For "panels on top and left", right = 64 + 1216 = 1280, giving x 1086, and bottom + 1 =
// 32 + 768 = 800, giving top 661. For the second screen, x = 1920 + 1024 − 194 = 2750 and top =
// 768 − 139 = 629.
TEST_F(AlertsFixture, FollowsTheWorkAreaWhereverThePanelsAre)
{
    struct Case {
        const char* name;
        QRect area;
        QPoint placed;
    };
    const Case cases[] = {
        {"panel at the bottom", {0, 0, 1280, 760}, {1086, 621}},
        {"panels on top and left", {64, 32, 1216, 768}, {1086, 661}},
        {"second screen on the right", {1920, 0, 1024, 768}, {2750, 629}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.area = c.area;
        QPointer<FrmAlert> alert = show();
        // Before any tick, the alert already sits at its final x, just below the area.
        EXPECT_EQ(alert->geometry().topLeft(), QPoint(c.placed.x(), c.area.bottom() + 1));
        clock.advance(2000);
        EXPECT_EQ(alert->geometry().topLeft(), c.placed);
        // The alert must be fully gone before the next case, or it would keep slot 1 and push the
        // next alert up.
        clock.advance(kWholeLife);
        EXPECT_FALSE(alert);
    }
}

// Slots are handed out from 1 in the order shown, and each slot stands one alert height above the
// one before.
TEST_F(AlertsFixture, StackedAlertsStandOneAboveTheOther)
{
    FrmAlert* first = show();
    FrmAlert* second = show();
    FrmAlert* third = show();
    EXPECT_EQ(alerts.AlertCount(), 3);
    clock.advance(3000);
    const FrmAlert* all[] = {first, second, third};
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(all[slot - 1]->slot(), slot);
        EXPECT_EQ(all[slot - 1]->geometry().top(), placeOf(slot));
    }
}

// With the first alert gone, slot 1 is free while slots 2 and 3 are still held. A new alert must
// take slot 1, not "count + 1", which would be 3 and land on the third. After that, slots 1 to 3
// are taken, so the fifth gets 4.
TEST_F(AlertsFixture, ANewAlertTakesTheLowestFreeSlot)
{
    QPointer<FrmAlert> first = show();
    clock.advance(2000);
    QPointer<FrmAlert> second = show();
    QPointer<FrmAlert> third = show();
    // The first has fallen; the other two still show.
    while (first)
        clock.advance(FrmAlert::kTickMs);
    ASSERT_TRUE(second && third);
    EXPECT_TRUE(second->isVisible() && third->isVisible());
    EXPECT_EQ(alerts.AlertCount(), 2);

    FrmAlert* fourth = show();
    EXPECT_EQ(fourth->slot(), 1) << "never covers the third, still showing in slot 3";
    EXPECT_EQ(alerts.AlertCount(), 3);
    clock.advance(2000);
    EXPECT_EQ(fourth->geometry().top(), placeOf(1));
    FrmAlert* fifth = show();
    EXPECT_EQ(fifth->slot(), 4);
}

// Closing hides the alert and ends the caller's wait at once. The alert keeps its slot and count
// until its timers run out, so the next alert still gets slot 2. After the long wait, both alerts
// are gone and both continuations have run.
TEST_F(AlertsFixture, ClosingOnlyHidesAndTheSlotIsFreedWhenTheTimersEnd)
{
    QPointer<FrmAlert> alert = show();
    clock.advance(500);
    alert->close();
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(done, 1) << "hidden ends the caller's wait";
    EXPECT_EQ(alerts.AlertCount(), 1);
    EXPECT_EQ(show()->slot(), 2);
    clock.advance(kWholeLife);
    EXPECT_FALSE(alert);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(alerts.AlertCount(), 0);
}

TEST_F(AlertsFixture, LeavesTheTopOnlyAsItGoes)
{
    FrmAlert* alert = show();
    bool topmostWhenGone = true;
    bool visibleWhenGone = true;
    // The lambda captures the pointer and reads the alert's state at the moment it announces it is
    // gone.
    QObject::connect(alert, &FrmAlert::gone, [&] {
        topmostWhenGone = alert->isTopmost();
        visibleWhenGone = alert->isVisible();
    });
    clock.advance(kWholeLife);
    EXPECT_FALSE(topmostWhenGone);
    EXPECT_FALSE(visibleWhenGone);
}

TEST_F(AlertsFixture, AClickActsOnWhatTheAlertAnnounces)
{
    struct Case {
        const char* name;
        QString body, title, link;
        QStringList opened;
        QStringList privateCaptions;
        QStringList moves;
        bool staysOnItsWay;
    };
    const QString memo = QStringLiteral("MEMO");
    const Case cases[] = {
        {"a www link gets https", "promo", memo, "www.example.org/oferta", {"https://www.example.org/oferta"}, {}, {}, true},
        {"an http link opens as it is", "promo", memo, "http://example.org/a?b=1", {"http://example.org/a?b=1"}, {}, {},
         true},
        {"an https link opens as it is", "promo", memo, " https://example.org ", {"https://example.org"}, {}, {}, true},
        {"a script link is ignored", "promo", memo, "javascript:alert(1)", {}, {}, {}, true},
        {"a file link is ignored", "promo", memo, "file:///etc/passwd", {}, {}, {}, true},
        {"an ftp link is ignored", "promo", memo, "ftp://example.org", {}, {}, {}, true},
        {"a scheme without a host is ignored", "promo", memo, "http://", {}, {}, {}, true},
        {"a private alert brings up the window", "hola", "Privado Con : ana", "", {}, {"Privado Con : ana"}, {}, true},
        {"an invitation moves to the room and closes", " Tertulia ", "Invitacion a  Tertulia ", "", {}, {},
         {"#tertulia|# tertulia "}, false},
        {"a plain memo does nothing", "Nuevo Memo", memo, "", {}, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.opened.clear();
        host.privateCaptions.clear();
        host.moves.clear();
        done = 0;
        QPointer<FrmAlert> alert = show(c.body, c.title, c.link);
        // A hundred milliseconds in, the alert has started rising, so a later top can be compared
        // against this one.
        clock.advance(100);
        const int top = alert->geometry().top();
        alert->click();
        EXPECT_TRUE(alert->wasClicked());
        EXPECT_EQ(desktop.opened, c.opened);
        EXPECT_EQ(host.privateCaptions, c.privateCaptions);
        EXPECT_EQ(host.moves, c.moves);
        EXPECT_EQ(done, 1) << "the caller continues after the click";
        EXPECT_EQ(alert->isVisible(), c.staysOnItsWay);
        clock.advance(100);
        if (c.staysOnItsWay) {
            EXPECT_LT(alert->geometry().top(), top) << "keeps rising after the click";
        }
        clock.advance(kWholeLife);
        EXPECT_FALSE(alert);
        // The continuation already ran on the click; destruction at the end must not run it a
        // second time.
        EXPECT_EQ(done, 1) << "the wait ends only once";
    }
}

// The continuation calls back into Alerts while the first alert is being removed. By then its slot
// is free, so the new alert takes slot 1. Label4 holds the body text.
TEST_F(AlertsFixture, TheCallerMayShowTheNextAlertFromItsContinuation)
{
    QPointer<FrmAlert> first;
    QPointer<FrmAlert> next;
    first = alerts.ShowAlert(QStringLiteral("uno"), QStringLiteral("MEMO"), QString(),
                             [&] { next = alerts.ShowAlert(QStringLiteral("dos"), QStringLiteral("MEMO"), QString()); });
    while (first)
        clock.advance(FrmAlert::kTickMs);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->slot(), 1);
    EXPECT_EQ(next->Label4(), QStringLiteral("dos"));
}

}  // namespace
