/*
 * Drives the splash screen with a hand-advanced clock. Progress rises by one every 100 ms, and
 * finished is emitted once, when it reaches 100. Calling closeEarly before that emits finished and
 * then closedEarly, each once, and stops the count. After the end, closeEarly does nothing.
 */
#include "app/FrmInicio.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using quibra::app::FrmInicio;

TEST(Splash, CountsToOneHundredInTenthsOfASecondThenFinishesOnce)
{
    quibra::test::FakeClock clock;
    FrmInicio splash(clock);
    int finished = 0;
    QObject::connect(&splash, &FrmInicio::finished, [&] { ++finished; });
    splash.start();
    // 5000 ms is 50 steps of 100 ms, so the label reads 50 %.
    clock.advance(5000);
    EXPECT_EQ(splash.progress(), 50);
    EXPECT_EQ(splash.label(), QStringLiteral("Cargando 50 % "));
    EXPECT_EQ(finished, 0);
    clock.advance(5000);
    EXPECT_EQ(splash.progress(), 100);
    EXPECT_EQ(finished, 1);
    clock.advance(5000);
    EXPECT_EQ(splash.progress(), 100);
    int early = 0;
    QObject::connect(&splash, &FrmInicio::closedEarly, [&] { ++early; });
    splash.closeEarly();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(early, 0) << "a splash that ended is not closed early";
}

TEST(Splash, ClosingEarlyShowsTheMainWindowAtOnce)
{
    quibra::test::FakeClock clock;
    FrmInicio splash(clock);
    int finished = 0;
    QObject::connect(&splash, &FrmInicio::finished, [&] { ++finished; });
    splash.start();
    int early = 0;
    QObject::connect(&splash, &FrmInicio::closedEarly, [&] {
        EXPECT_EQ(finished, 1) << "the main window shows first";
        ++early;
    });
    clock.advance(300);
    splash.closeEarly();
    // A second early close is ignored. The count stays at the 3 steps reached in 300 ms, however
    // long the clock runs after that.
    splash.closeEarly();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(early, 1) << "what asks for the promotion notice, once";
    clock.advance(20000);
    EXPECT_EQ(splash.progress(), 3);
}
