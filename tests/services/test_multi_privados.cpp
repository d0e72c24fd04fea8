/*
 * Tests that the multi-private window walks its list of users one row per timer tick and sends the
 * text box to each ticked nick through the recording host. A fixture loads five main-room nicks,
 * shows the window and fills the text. Time moves only through the host's fake clock, so every
 * send in these tests follows an advance call. The tests check the one-second first tick, the
 * pause taken from the combo box, the run ending one tick past the last row, list refreshes that
 * cut a run short, and closing the window mid-run.
 */
#include "services/FrmMultiPrivados.h"
#include "support/QtPrinters.h"

#include "RecordingServiceHost.h"

#include <gtest/gtest.h>

using namespace quibra;
using services::FrmMultiPrivados;

namespace {

using Sent = QPair<QString, QString>;  // (nick, text)

// The window is built from host, so host must be declared first so that it is constructed before
// the window takes it.
struct MultiPrivadosFixture : ::testing::Test {
    test::RecordingServiceHost host;
    FrmMultiPrivados multi{host};

    MultiPrivadosFixture()
    {
        // The main-room nicks must be set before show, because showing the window loads its rows
        // from them.
        host.mainNicks = {QStringLiteral("ana"), QStringLiteral("beto"), QStringLiteral("carla"),
                          QStringLiteral("dani"), QStringLiteral("eva")};
        multi.show();
        multi.setText1(QStringLiteral("hola a todos"));
    }
    // Only the given row indices become ticked; every other row keeps its unticked state.
    void tick(std::initializer_list<int> rows)
    {
        for (int row : rows)
            multi.setTicked(row, true);
    }
    // The window's timer fires only when this fake clock moves, so nothing is sent between calls.
    void advance(qint64 ms) { host.fakeClock.advance(ms); }
    // This is the idle state: no timer running, the walk back at row 0, the send button enabled,
    // and the bar at its rest maximum with value 0.
    bool atRest() const
    {
        return !multi.isRunning() && multi.position() == 0 && multi.sendEnabled() &&
               multi.progressMaximum() == FrmMultiPrivados::kRestMaximum && multi.progressValue() == 0;
    }
};

TEST_F(MultiPrivadosFixture, LoadsTheMainRoomAtRest)
{
    ASSERT_EQ(multi.ListView1().size(), 5);
    EXPECT_EQ(multi.ListView1()[2].nick, QStringLiteral("carla"));
    EXPECT_FALSE(multi.ListView1()[2].ticked);
    // The pause defaults to 10 seconds, and the combo box offers "1" through "20".
    EXPECT_EQ(multi.Combo1(), QStringLiteral("10"));
    EXPECT_EQ(FrmMultiPrivados::Combo1Items().first(), QStringLiteral("1"));
    EXPECT_EQ(FrmMultiPrivados::Combo1Items().last(), QStringLiteral("20"));
    EXPECT_EQ(FrmMultiPrivados::Combo1Items().size(), 20);
    EXPECT_EQ(multi.timerInterval(), 1000);
    EXPECT_TRUE(atRest());
}

TEST_F(MultiPrivadosFixture, ThreeOfFiveTickedWithAPauseOfTwo)
{
    tick({0, 2, 4});
    multi.setCombo1(QStringLiteral("2"));
    multi.enviarMensajesClicked();
    // The bar's maximum is the number of ticked rows: 3 of the 5.
    EXPECT_EQ(multi.progressMaximum(), 3);
    EXPECT_TRUE(multi.sendEnabled());  // disabled from the first tick on

    // The first run of a window: the first row one second after the start.
    advance(999);
    // At 999 ms the first tick has not fired yet.
    EXPECT_TRUE(host.privates.isEmpty());
    advance(1);
    EXPECT_EQ(host.privates, (QList<Sent>{{QStringLiteral("ana"), QStringLiteral("hola a todos")}}));
    EXPECT_EQ(multi.progressValue(), 1);
    EXPECT_FALSE(multi.sendEnabled());

    // Then one row every two seconds; unticked rows cost their pause too.
    const int expectedBar[] = {2, 3, 3, 3};
    // On each tick the bar rises by one until it reaches its maximum of 3, so it runs ahead of the
    // sends. Ticks 1 to 5 give bar 1, 2, 3, 3, 3 against sends 1, 1, 2, 2, 3.
    const int expectedSent[] = {1, 2, 2, 3};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const qsizetype before = host.privates.size();
        // For each step, 1999 ms sends nothing new and the 2000th ms fires the tick.
        advance(1999);
        EXPECT_EQ(host.privates.size(), before);
        advance(1);
        EXPECT_EQ(host.privates.size(), expectedSent[i]);
        EXPECT_EQ(multi.progressValue(), expectedBar[i]);
        // The position counts every row walked, ticked or not, so it is one past the row just
        // handled.
        EXPECT_EQ(multi.position(), i + 2);
    }
    EXPECT_EQ(host.privates, (QList<Sent>{{QStringLiteral("ana"), QStringLiteral("hola a todos")},
                                          {QStringLiteral("carla"), QStringLiteral("hola a todos")},
                                          {QStringLiteral("eva"), QStringLiteral("hola a todos")}}));
    // After eva, the last row, the run stays alive until one more tick.
    EXPECT_TRUE(multi.isRunning());

    // One more pause past the last row: the run ends without sending.
    advance(2000);
    // The tick past the end sends nothing and stops the timer, so the next 60 seconds add no
    // sends.
    EXPECT_EQ(host.privates.size(), 3);
    EXPECT_TRUE(atRest());
    advance(60000);
    EXPECT_EQ(host.privates.size(), 3);

    // A second run in the same window starts after one pause, not one second.
    host.privates.clear();
    multi.enviarMensajesClicked();
    // With the pause still at "2", the second run's first send comes at 2000 ms and not at 1000.
    advance(1000);
    EXPECT_TRUE(host.privates.isEmpty());
    advance(1000);
    EXPECT_EQ(host.privates.size(), 1);
}

TEST_F(MultiPrivadosFixture, NoTickedRowsStartsNothing)
{
    // With no ticked row, the click starts no timer and leaves the window idle.
    multi.enviarMensajesClicked();
    EXPECT_TRUE(atRest());
    advance(60000);
    EXPECT_TRUE(host.privates.isEmpty());
    EXPECT_TRUE(atRest());
}

TEST_F(MultiPrivadosFixture, APauseChangedDuringARunCountsFromTheNextTick)
{
    tick({0, 1, 2});
    multi.setCombo1(QStringLiteral("2"));
    multi.enviarMensajesClicked();
    advance(1000);
    ASSERT_EQ(host.privates.size(), 1);
    // The pause already under way stays two seconds; the next one is five.
    multi.setCombo1(QStringLiteral("5"));
    advance(2000);
    EXPECT_EQ(host.privates.size(), 2);
    advance(4999);
    EXPECT_EQ(host.privates.size(), 2);
    advance(1);
    EXPECT_EQ(host.privates.size(), 3);
}

TEST_F(MultiPrivadosFixture, APauseUnderASecondOrNotANumberIsOneSecond)
{
    struct Case {
        const char* typed;
        int ms;
    };
    // Zero, negative, non-numeric, empty, and numbers too large to parse all give one second.
    // Blanks around a number are accepted, and typed values above the combo's 20 are taken as they
    // are.
    const Case cases[] = {{"0", 1000},   {"-3", 1000}, {"abc", 1000}, {"", 1000},
                          {" 3 ", 3000}, {"20", 20000}, {"45", 45000}, {"99999999999", 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FrmMultiPrivados::pauseMs(QString::fromLatin1(c.typed)), c.ms);
    }
    // A number that parses but exceeds the limit is capped at kMaxPauseSeconds instead of falling
    // back to one second.
    EXPECT_EQ(FrmMultiPrivados::pauseMs(QStringLiteral("100000")), FrmMultiPrivados::kMaxPauseSeconds * 1000);

    // In a run: the rows come a second apart instead of all at once.
    tick({0, 1, 2});
    // A pause of "0" makes the rows come one second apart.
    multi.setCombo1(QStringLiteral("0"));
    multi.enviarMensajesClicked();
    advance(1000);
    EXPECT_EQ(host.privates.size(), 1);
    advance(999);
    EXPECT_EQ(host.privates.size(), 1);
    advance(1);
    EXPECT_EQ(host.privates.size(), 2);
}

TEST_F(MultiPrivadosFixture, AListShortenedUnderTheWalkEndsTheRun)
{
    tick({0, 1, 2, 3, 4});
    multi.setCombo1(QStringLiteral("1"));
    multi.enviarMensajesClicked();
    advance(3000);
    ASSERT_EQ(host.privates.size(), 3);
    EXPECT_FALSE(multi.sendEnabled());

    // The secondary rooms hold fewer users than the walk has passed.
    host.windowNicks = {QStringLiteral("zoe"), QStringLiteral("ana")};
    multi.actualizarTodosClicked();
    advance(1000);
    EXPECT_EQ(host.privates.size(), 3);
    EXPECT_TRUE(atRest());
}

TEST_F(MultiPrivadosFixture, ClosingTheWindowStopsTheRun)
{
    tick({0, 1});
    multi.enviarMensajesClicked();
    advance(1000);
    ASSERT_EQ(host.privates.size(), 1);
    // Closing stops the timer and resets the walk, so no send follows even a minute later.
    multi.closed();
    EXPECT_TRUE(atRest());
    advance(60000);
    EXPECT_EQ(host.privates.size(), 1);

    // The next opening starts afresh from the main room.
    host.mainNicks = {QStringLiteral("nuevo")};
    // Reopening reloads the rows from the main room, empties the text, and sets the timer back to
    // one second.
    multi.show();
    ASSERT_EQ(multi.ListView1().size(), 1);
    EXPECT_EQ(multi.Text1(), QString());
    EXPECT_EQ(multi.timerInterval(), 1000);
}

TEST_F(MultiPrivadosFixture, TheRefreshAndSelectionButtons)
{
    // The refresh lists every nick from the secondary rooms, including the repeat, and drops the
    // tick set on row 1 beforehand.
    host.windowNicks = {QStringLiteral("ana"), QStringLiteral("zoe"), QStringLiteral("ana")};
    tick({1});
    multi.actualizarTodosClicked();
    ASSERT_EQ(multi.ListView1().size(), 3);
    EXPECT_EQ(multi.ListView1()[2].nick, QStringLiteral("ana"));  // a nick in two rooms comes twice
    EXPECT_FALSE(multi.ListView1()[1].ticked);

    // "Seleccionar Todos" takes the main room's users again, all ticked.
    multi.seleccionarTodosClicked();
    ASSERT_EQ(multi.ListView1().size(), 5);
    for (const FrmMultiPrivados::Row& row : multi.ListView1())
        EXPECT_TRUE(row.ticked);

    // Selecting none keeps the five rows and only clears their ticks.
    multi.seleccionarNingunoClicked();
    ASSERT_EQ(multi.ListView1().size(), 5);
    for (const FrmMultiPrivados::Row& row : multi.ListView1())
        EXPECT_FALSE(row.ticked);

    host.mainNicks = {QStringLiteral("solo")};
    // This button reloads the rows from the main room's current nicks.
    multi.actualizarSalaPrincipalClicked();
    ASSERT_EQ(multi.ListView1().size(), 1);
    EXPECT_EQ(multi.ListView1()[0].nick, QStringLiteral("solo"));
}

}  // namespace
