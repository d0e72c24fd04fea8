// The falling-blocks game's logic with a hand-advanced clock and a scripted
// (or seeded) piece generator: where pieces are drawn, the walls, the floor
// and settled blocks, landing, full rows and the score, the fall timer and its
// levels, the lost game's question.
#include "game/TetrisGame.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <deque>
#include <set>

using namespace quibra;
using game::Cell;
using game::CellBorder;
using game::GameKey;
using game::Level;
using game::TetrisGame;
using platform::BoxAnswer;

namespace {

constexpr int at(int row, int column)
{
    return row * 10 + column;
}

using Offsets = std::vector<std::pair<int, int>>;

std::set<int> cellsAt(int row, int column, const Offsets& offsets)
{
    std::set<int> cells;
    for (auto [dr, dc] : offsets)
        cells.insert(at(row + dr, column + dc));
    return cells;
}

class TetrisTest : public ::testing::Test {
protected:
    // Starts a game of the given size; the pieces come from `kinds` in order
    // (then squares).
    void play(std::initializer_list<int> kinds, int rows = 17, int columns = 7)
    {
        next.assign(kinds.begin(), kinds.end());
        game.chooseRows(rows);
        game.chooseColumns(columns);
        game.Inicio_Click();
    }
    void ticks(int count) { clock.advance(qint64(count) * game.intervalMs()); }
    std::set<int> piece() const
    {
        const std::vector<int> cells = game.pieceCells();
        return {cells.begin(), cells.end()};
    }
    int occupiedCount() const
    {
        int count = 0;
        for (int i = 0; i < game.alto() * 10; ++i)
            count += game.cell(i).occupied() ? 1 : 0;
        return count;
    }
    void fillRow(int row, std::initializer_list<int> columns)
    {
        for (int c : columns)
            game.fillCell(at(row, c), 8);
    }

    test::FakeClock clock;
    test::FakeDialogs dialogs;
    std::deque<int> next;
    int piecesMade = 0;
    TetrisGame game{clock, dialogs, [this] {
                        ++piecesMade;
                        if (next.empty())
                            return 4;
                        const int kind = next.front();
                        next.pop_front();
                        return kind;
                    }};
};

// Every kind in every orientation, reached with "n", drawn where the (row,
// column) offsets say and in the kind's colour.
TEST_F(TetrisTest, PiecesAreDrawnAtTheirOffsetsInEachOrientation)
{
    struct Case {
        int kind;
        int turns;
        int orientation;
        Offsets offsets;
        int colour;
    };
    const Case cases[] = {
        {1, 0, 1, {{0, -1}, {0, 0}, {0, 1}, {1, 0}}, 10},
        {1, 1, 2, {{-1, 0}, {0, 1}, {0, 0}, {1, 0}}, 10},
        {1, 2, 3, {{-1, 0}, {0, -1}, {0, 0}, {0, 1}}, 10},
        {1, 3, 4, {{-1, 0}, {0, -1}, {0, 0}, {1, 0}}, 10},
        {1, 4, 1, {{0, -1}, {0, 0}, {0, 1}, {1, 0}}, 10},
        {2, 0, 1, {{2, -1}, {1, 0}, {0, 0}, {2, 0}}, 1},
        {2, 1, 2, {{0, -1}, {0, 0}, {0, 1}, {-1, -1}}, 1},
        {2, 2, 3, {{0, 0}, {-1, 0}, {-2, 0}, {-2, 1}}, 1},
        {2, 3, 4, {{-2, -1}, {-2, 0}, {-2, 1}, {-1, 1}}, 1},
        {3, 0, 1, {{-1, 0}, {-2, 0}, {-3, 0}, {-1, 1}}, 6},
        {3, 1, 2, {{-1, 1}, {0, 1}, {0, 0}, {0, -1}}, 6},
        {3, 2, 3, {{-1, 0}, {-2, 0}, {-3, 0}, {-3, -1}}, 6},
        {3, 3, 4, {{-2, -1}, {-3, -1}, {-3, 0}, {-3, 1}}, 6},
        {4, 0, 1, {{0, -1}, {0, 0}, {1, -1}, {1, 0}}, 14},
        {4, 1, 1, {{0, -1}, {0, 0}, {1, -1}, {1, 0}}, 14},
        {5, 0, 1, {{0, -1}, {0, 0}, {1, 0}, {1, 1}}, 11},
        {5, 1, 2, {{-1, 1}, {0, 0}, {0, 1}, {1, 0}}, 11},
        {5, 2, 1, {{0, -1}, {0, 0}, {1, 0}, {1, 1}}, 11},
        {6, 0, 1, {{0, -2}, {0, -1}, {0, 0}, {0, 1}}, 9},
        {6, 1, 2, {{-1, 0}, {1, 0}, {0, 0}, {2, 0}}, 9},
        {6, 2, 1, {{0, -2}, {0, -1}, {0, 0}, {0, 1}}, 9},
        {7, 0, 1, {{0, 0}, {0, 1}, {1, -1}, {1, 0}}, 12},
        {7, 1, 2, {{0, 0}, {0, 1}, {-1, 0}, {1, 1}}, 12},
        {7, 2, 1, {{0, 0}, {0, 1}, {1, -1}, {1, 0}}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " turned " << c.turns << " times");
        game.closed();
        play({c.kind});
        // The first piece of a 7-column board has its reference at column 3.
        ASSERT_EQ(game.Xactual(), 3);
        ASSERT_EQ(game.Yactual(), 0);
        ticks(6);
        ASSERT_EQ(game.Yactual(), 6);
        for (int i = 0; i < c.turns; ++i)
            game.keyTyped(GameKey::Rotate);
        EXPECT_EQ(game.orientation(), c.orientation);
        EXPECT_EQ(piece(), cellsAt(6, 3, c.offsets));
        for (int cell : piece()) {
            EXPECT_EQ(game.cell(cell).fill, c.colour);
            EXPECT_EQ(game.cell(cell).border, CellBorder::Black);
        }
        // Nothing else is painted: the cells left behind are empty again.
        EXPECT_EQ(occupiedCount(), 4);
    }
}

TEST_F(TetrisTest, ThePieceStartsInTheMiddleColumnOfTheChosenBoard)
{
    for (auto [columns, x] : std::initializer_list<std::pair<int, int>>{{4, 2}, {7, 3}, {9, 4}}) {
        SCOPED_TRACE(columns);
        game.closed();
        play({6}, 10, columns);
        EXPECT_EQ(game.alto(), 10);
        EXPECT_EQ(game.ancho(), columns);
        EXPECT_EQ(game.Xactual(), x);
        EXPECT_EQ(piece(), cellsAt(0, x, {{0, -2}, {0, -1}, {0, 0}, {0, 1}}));
    }
}

// Side moves and rotations against the walls, the floor and settled blocks:
// refused ones change nothing.
TEST_F(TetrisTest, SideMovesAndRotationsStopAtWallsFloorAndBlocks)
{
    struct Case {
        const char* name;
        int kind;
        int rows;
        int fallTicks;
        std::vector<int> blocks;
        std::vector<GameKey> keys;
        int x;            // reference column after the keys
        int orientation;  // after the keys
    };
    const Case cases[] = {
        // The bar spans columns 1..4: one step left reaches column 0; the next
        // would put a cell at column -1, which is column 9, outside.
        {"left wall", 6, 17, 3, {}, {GameKey::Left, GameKey::Left, GameKey::Left}, 2, 1},
        {"right wall", 6, 17, 3, {}, {GameKey::Right, GameKey::Right, GameKey::Right, GameKey::Right}, 5, 1},
        {"settled block on the left", 6, 17, 3, {at(3, 0)}, {GameKey::Left}, 3, 1},
        {"settled block on the right", 1, 17, 3, {at(4, 5)}, {GameKey::Right, GameKey::Right}, 4, 1},
        // Upright bar at the left wall: lying down would need columns -2 and -1.
        {"rotation into the wall", 6, 17, 3, {},
         {GameKey::Rotate, GameKey::Left, GameKey::Left, GameKey::Left, GameKey::Left, GameKey::Rotate}, 0, 2},
        {"rotation into a block", 6, 17, 3, {at(2, 3)}, {GameKey::Rotate}, 3, 1},
        // Lying on the bottom row, standing up would push two cells through the floor.
        {"rotation through the floor", 6, 8, 7, {}, {GameKey::Rotate}, 3, 1},
        {"free rotation", 6, 17, 3, {}, {GameKey::Rotate}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.closed();
        play({c.kind, 4}, c.rows, 7);
        ticks(c.fallTicks);
        ASSERT_EQ(game.Yactual(), c.fallTicks);
        for (int block : c.blocks)
            game.fillCell(block, 8);
        std::set<int> before;
        for (GameKey key : c.keys) {
            before = piece();
            game.keyTyped(key);
        }
        EXPECT_EQ(game.Xactual(), c.x);
        EXPECT_EQ(game.orientation(), c.orientation);
        EXPECT_EQ(game.Yactual(), c.fallTicks);
        if (c.x == 3 && c.orientation == 1) {
            EXPECT_EQ(piece(), before) << "a refused step moves nothing";
        }
        for (int block : c.blocks)
            EXPECT_EQ(game.cell(block).fill, 8) << "settled blocks stay";
        EXPECT_EQ(occupiedCount(), 4 + int(c.blocks.size()));
    }
}

TEST_F(TetrisTest, TheButtonsMoveLikeTheKeysAndRWaitsForTheNextStep)
{
    play({1, 4});
    ticks(4);
    game.Izquierdo_Click();
    EXPECT_EQ(game.Xactual(), 2);
    game.Derecho_Click();
    game.Derecho_Click();
    EXPECT_EQ(game.Xactual(), 4);
    // "R" only asks; the turn shows on the next tick, one row lower.
    game.Rotary_Click();
    EXPECT_EQ(game.orientation(), 2);
    EXPECT_EQ(piece(), cellsAt(4, 4, {{0, -1}, {0, 0}, {0, 1}, {1, 0}}));
    ticks(1);
    EXPECT_EQ(piece(), cellsAt(5, 4, {{-1, 0}, {0, 1}, {0, 0}, {1, 0}}));
    // Any other typed character is one step too: a pending turn shows at once.
    game.Rotary_Click();
    game.keyTyped(GameKey::Other);
    EXPECT_EQ(game.orientation(), 3);
    EXPECT_EQ(piece(), cellsAt(5, 4, {{-1, 0}, {0, -1}, {0, 0}, {0, 1}}));
    EXPECT_EQ(game.Yactual(), 5);
}

// A turn asked with "R" and taken by the fall tick is drawn one row lower, so
// it must fit there: else the piece falls unturned and the block is kept.
TEST_F(TetrisTest, ATurnTakenByTheFallNeverCoversABlockOneRowLower)
{
    play({6, 4});
    ticks(3);  // bar lying on row 3, columns 1..4
    // Standing up on row 3 would be free; one row lower its foot (row 6) is taken.
    game.fillCell(at(6, 3), 8);
    game.Rotary_Click();
    ticks(1);
    EXPECT_EQ(game.orientation(), 1);
    EXPECT_EQ(game.Yactual(), 4);
    EXPECT_EQ(piece(), cellsAt(4, 3, {{0, -2}, {0, -1}, {0, 0}, {0, 1}}));
    EXPECT_EQ(game.cell(at(6, 3)).fill, 8);
    ticks(3);
    EXPECT_EQ(game.cell(at(6, 3)).fill, 8);
}

TEST_F(TetrisTest, ThePieceFallsOneRowPerTickAndLandsOnTheFloorOrOnBlocks)
{
    play({6, 1, 7}, 10, 7);
    for (int row = 1; row <= 9; ++row) {
        ticks(1);
        ASSERT_EQ(game.Yactual(), row);
        ASSERT_EQ(game.pieza(), 6);
    }
    // On the bottom row: the next tick lands it, and the new piece takes its
    // first tick at once.
    ticks(1);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(game.cell(at(9, c)).fill, 9);
    EXPECT_EQ(game.pieza(), 1);
    EXPECT_EQ(game.Yactual(), 1);
    EXPECT_EQ(piecesMade, 2);

    // The T comes to rest on the bar: its stem above column 3 of row 9.
    game.keyTyped(GameKey::Drop);
    EXPECT_EQ(game.cell(at(8, 3)).fill, 10);
    for (int c = 2; c <= 4; ++c)
        EXPECT_EQ(game.cell(at(7, c)).fill, 10);
    EXPECT_EQ(game.pieza(), 7);
    EXPECT_EQ(game.Yactual(), 1);
    EXPECT_EQ(occupiedCount(), 12);
}

TEST_F(TetrisTest, ThePieceThatStartsAboveTheBoardShowsAsItFalls)
{
    play({3, 4});
    EXPECT_EQ(occupiedCount(), 0);
    ticks(1);
    // One row down, the foot's two cells come onto row 0.
    EXPECT_EQ(occupiedCount(), 2);
    EXPECT_TRUE(game.cell(at(0, 3)).occupied());
    EXPECT_TRUE(game.cell(at(0, 4)).occupied());
    ticks(3);
    EXPECT_EQ(piece(), cellsAt(4, 3, {{-1, 0}, {-2, 0}, {-3, 0}, {-1, 1}}));
    EXPECT_EQ(occupiedCount(), 4);
}

TEST_F(TetrisTest, FullRowsAreRemovedScoredAndSpeedTheFall)
{
    // Four columns; the square drops into columns 1 and 2 of the two bottom rows.
    play({4, 4, 4}, 10, 4);
    fillRow(9, {0, 3});
    fillRow(8, {0, 3});
    fillRow(7, {0});      // moves down two rows
    game.fillCell(at(0, 0), 13);  // row 0 stays and is copied into row 1
    const int interval = game.intervalMs();
    game.BajaRapido_Click();

    EXPECT_EQ(dialogs.beeps, 2);
    EXPECT_EQ(game.score(), QStringLiteral("20 ptos."));
    EXPECT_EQ(game.intervalMs(), interval - 20);
    EXPECT_EQ(game.cell(at(9, 0)).fill, 8);
    for (int c = 1; c < 4; ++c)
        EXPECT_FALSE(game.cell(at(9, c)).occupied()) << c;
    EXPECT_EQ(game.cell(at(0, 0)).fill, 13);
    EXPECT_EQ(game.cell(at(1, 0)).fill, 13);
    EXPECT_EQ(game.cell(at(2, 0)).fill, 13);
    EXPECT_TRUE(dialogs.boxes.isEmpty());

    // Two more rows from the next square: the number before " ptos." goes up by ten each.
    fillRow(9, {3});
    fillRow(8, {0, 3});
    game.keyTyped(GameKey::Drop);
    EXPECT_EQ(game.score(), QStringLiteral("40 ptos."));
    EXPECT_EQ(game.intervalMs(), interval - 40);
    EXPECT_EQ(dialogs.beeps, 4);
}

TEST_F(TetrisTest, LevelsSetTheFallIntervalAndUndoTheSpeedUp)
{
    struct Case {
        Level level;
        int intervalMs;
    };
    for (const Case& c : {Case{Level::Facil, 1000}, Case{Level::Normal, 800}, Case{Level::Experto, 300}}) {
        SCOPED_TRACE(c.intervalMs);
        game.closed();
        game.chooseLevel(c.level);
        play({6, 6, 6}, 17, 4);
        EXPECT_EQ(game.intervalMs(), c.intervalMs);
        clock.advance(c.intervalMs - 1);
        EXPECT_EQ(game.Yactual(), 0);
        clock.advance(1);
        EXPECT_EQ(game.Yactual(), 1);
        clock.advance(c.intervalMs);
        EXPECT_EQ(game.Yactual(), 2);

        // A cleared row makes it 10 ms faster; choosing the level again undoes it.
        game.keyTyped(GameKey::Drop);
        EXPECT_EQ(game.intervalMs(), c.intervalMs - 10);
        game.chooseLevel(c.level);
        EXPECT_EQ(game.intervalMs(), c.intervalMs);
    }
    game.closed();
    EXPECT_EQ(game.intervalMs(), 800) << "a new window starts at Normal";
    EXPECT_EQ(game.level(), Level::Normal);
}

// At "Experto" 30 rows bring the interval to 0: the piece stays up (no busy
// timer), moves and drops still work, another row keeps it at 0, and a level
// brings the fall back.
TEST_F(TetrisTest, AnIntervalOfZeroStopsTheFallUntilALevelIsChosen)
{
    game.chooseLevel(Level::Experto);
    play({6}, 17, 4);
    next.assign(40, 6);
    for (int row = 0; row < 30; ++row)
        game.keyTyped(GameKey::Drop);
    ASSERT_EQ(game.score(), QStringLiteral("300 ptos."));
    EXPECT_EQ(game.intervalMs(), 0);
    EXPECT_FALSE(game.falling());
    const int y = game.Yactual();
    clock.advance(60000);
    EXPECT_EQ(game.Yactual(), y);
    EXPECT_TRUE(game.hasPiece());

    game.keyTyped(GameKey::Left);
    EXPECT_EQ(game.Xactual(), 2) << "the bar already touches both walls";
    game.keyTyped(GameKey::Drop);
    EXPECT_EQ(game.score(), QStringLiteral("310 ptos."));
    EXPECT_EQ(game.intervalMs(), 0);
    EXPECT_FALSE(game.falling());

    // Pause and resume do not start a timer at 0 ms either.
    game.Pause_Click();
    game.Pause_Click();
    EXPECT_FALSE(game.falling());

    game.chooseLevel(Level::Facil);
    EXPECT_TRUE(game.falling());
    const int before = game.Yactual();
    clock.advance(1000);
    EXPECT_EQ(game.Yactual(), before + 1);
}

class LostGameTest : public TetrisTest {
protected:
    // Squares stack in columns 1 and 2 of an 8 x 4 board: the third lands on
    // row 2 and the fourth cannot leave row 0, which ends the game.
    void loseGame()
    {
        play({4, 4, 4, 4, 6, 6}, 8, 4);
        game.keyTyped(GameKey::Drop);
        game.keyTyped(GameKey::Drop);
        ASSERT_TRUE(dialogs.boxes.isEmpty());
        game.keyTyped(GameKey::Drop);
    }
};

TEST_F(LostGameTest, TheQuestionIsAskedOnceWithTheFallStopped)
{
    dialogs.holdBoxes = true;
    QSignalSpy closing(&game, &TetrisGame::closeRequested);
    loseGame();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Perdistes, \u00bfDeseas Volver A Jugar?"));
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Finalizo El Juego"));
    EXPECT_EQ(dialogs.boxes[0].buttons, platform::BoxButtons::YesNo);
    EXPECT_TRUE(game.asking());
    EXPECT_FALSE(game.falling());
    EXPECT_FALSE(game.hasPiece());

    // Time passes, keys and buttons come: nothing moves and nothing is asked again.
    const std::vector<Cell> board = game.cells();
    clock.advance(20000);
    for (GameKey key : {GameKey::Left, GameKey::Drop, GameKey::Rotate, GameKey::Other})
        game.keyTyped(key);
    game.BajaRapido_Click();
    game.chooseLevel(Level::Experto);
    EXPECT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(game.cells(), board);
    EXPECT_FALSE(game.falling());
    EXPECT_EQ(closing.count(), 0);

    // Yes: an empty board of the chosen size, "0 pts.", a new piece that
    // has taken its first tick, and the fall going again.
    game.chooseRows(9);
    ASSERT_EQ(dialogs.heldBoxes.size(), 1u);
    auto answer = std::move(dialogs.heldBoxes.front());
    dialogs.heldBoxes.pop_front();
    answer(BoxAnswer::Yes);
    EXPECT_FALSE(game.asking());
    EXPECT_EQ(game.alto(), 9);
    EXPECT_EQ(game.score(), QStringLiteral("0 pts."));
    EXPECT_EQ(game.pieza(), 6);
    EXPECT_EQ(game.Yactual(), 1);
    EXPECT_EQ(occupiedCount(), 4);
    EXPECT_TRUE(game.falling());
    EXPECT_EQ(game.intervalMs(), 300);
    clock.advance(300);
    EXPECT_EQ(game.Yactual(), 2);
    // A late second answer to the same question does nothing.
    answer(BoxAnswer::No);
    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(dialogs.boxes.size(), 1);
}

TEST_F(LostGameTest, AnAnswerAtOnceGoesOnWithTheLanding)
{
    loseGame();  // the fake box answers Yes before it returns
    EXPECT_EQ(dialogs.boxes.size(), 1);
    EXPECT_FALSE(game.asking());
    EXPECT_EQ(game.score(), QStringLiteral("0 pts."));
    EXPECT_EQ(game.pieza(), 6);
    EXPECT_EQ(game.Yactual(), 1);
    EXPECT_EQ(occupiedCount(), 4);
    EXPECT_TRUE(game.falling());
}

TEST_F(LostGameTest, NoClosesTheWindowAndTheGameStartsIdleAgain)
{
    dialogs.boxAnswers = {BoxAnswer::No};
    QSignalSpy closing(&game, &TetrisGame::closeRequested);
    loseGame();
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(game.falling());
    EXPECT_TRUE(game.logoShown());
    EXPECT_TRUE(game.playEnabled());
    EXPECT_FALSE(game.resetEnabled());
    EXPECT_EQ(game.score(), QStringLiteral("00 ptos."));
    clock.advance(10000);
    EXPECT_EQ(occupiedCount(), 0);
}

TEST_F(LostGameTest, ResetWhileAskedStartsAGameTheOldAnswerCannotEnd)
{
    dialogs.holdBoxes = true;
    QSignalSpy closing(&game, &TetrisGame::closeRequested);
    loseGame();
    ASSERT_TRUE(game.asking());
    game.CReset_Click();
    EXPECT_FALSE(game.asking());
    EXPECT_TRUE(game.falling());
    EXPECT_EQ(game.score(), QStringLiteral("00 ptos."));
    EXPECT_EQ(occupiedCount(), 4);
    dialogs.heldBoxes.front()(BoxAnswer::No);
    EXPECT_EQ(closing.count(), 0);
    EXPECT_TRUE(game.falling());
}

TEST_F(TetrisTest, PauseStopsTheFallAndTheButtonsButNotTheKeys)
{
    play({6, 4});
    ticks(2);
    game.Pause_Click();
    EXPECT_EQ(game.pauseCaption(), QStringLiteral("Resume"));
    EXPECT_FALSE(game.movesEnabled());
    EXPECT_FALSE(game.falling());
    clock.advance(5000);
    EXPECT_EQ(game.Yactual(), 2);
    game.Izquierdo_Click();
    EXPECT_EQ(game.Xactual(), 3);
    game.keyTyped(GameKey::Left);
    EXPECT_EQ(game.Xactual(), 2);

    game.Pause_Click();
    EXPECT_EQ(game.pauseCaption(), QStringLiteral("Pausa"));
    EXPECT_TRUE(game.movesEnabled());
    ticks(1);
    EXPECT_EQ(game.Yactual(), 3);
}

TEST_F(TetrisTest, ResetStartsAnEmptyBoardOfTheChosenSize)
{
    QSignalSpy resized(&game, &TetrisGame::sizeChanged);
    EXPECT_FALSE(game.resetEnabled());
    play({6, 6, 1});
    EXPECT_FALSE(game.playEnabled());
    EXPECT_TRUE(game.resetEnabled());
    EXPECT_FALSE(game.logoShown());
    game.keyTyped(GameKey::Drop);
    fillRow(16, {0});
    game.chooseRows(12);
    game.chooseColumns(5);
    EXPECT_EQ(game.alto(), 17) << "the combos are read at reset";
    game.CReset_Click();
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(game.alto(), 12);
    EXPECT_EQ(game.ancho(), 5);
    EXPECT_EQ(game.pieza(), 1);
    EXPECT_EQ(game.Yactual(), 0);
    EXPECT_EQ(game.Xactual(), 2);
    EXPECT_EQ(occupiedCount(), 4);
    EXPECT_EQ(game.score(), QStringLiteral("00 ptos."));
    EXPECT_TRUE(game.falling());
    // Play stays off for the life of the window.
    game.Inicio_Click();
    EXPECT_EQ(game.pieza(), 1);
    EXPECT_EQ(piecesMade, 3);
}

TEST_F(TetrisTest, NothingMovesBeforePlayAndOnlyListedSizesAreTaken)
{
    game.keyTyped(GameKey::Drop);
    game.Izquierdo_Click();
    game.Pause_Click();
    game.Pause_Click();
    clock.advance(5000);
    EXPECT_FALSE(game.hasPiece());
    EXPECT_FALSE(game.falling());
    EXPECT_EQ(occupiedCount(), 0);
    EXPECT_EQ(piecesMade, 0);

    for (int rows : {7, 29, -1})
        game.chooseRows(rows);
    for (int columns : {3, 10})
        game.chooseColumns(columns);
    EXPECT_EQ(game.rowsChoice(), 17);
    EXPECT_EQ(game.columnsChoice(), 7);
    EXPECT_EQ(TetrisGame::rowEntries().first(), QStringLiteral("8"));
    EXPECT_EQ(TetrisGame::rowEntries().last(), QStringLiteral("28"));
    EXPECT_EQ(TetrisGame::columnEntries().join(u','), QStringLiteral("4,5,6,7,8,9"));
}

// Seeded once: a clock that does not move still gives varied pieces (seeding
// from the clock for every piece repeated the same kind).
TEST(TetrisPieces, TheSeededGeneratorGivesEveryKindWithoutRepeatingOne)
{
    test::FakeClock clock;
    test::FakeDialogs dialogs;
    TetrisGame game(clock, dialogs, game::seededPieces(quint64(clock.now().toMSecsSinceEpoch())));
    game.Inicio_Click();
    std::set<int> kinds;
    int repeats = 0;
    int last = game.pieza();
    for (int i = 0; i < 60 && !game.asking(); ++i) {
        kinds.insert(game.pieza());
        game.CReset_Click();
        repeats += game.pieza() == last ? 1 : 0;
        last = game.pieza();
    }
    EXPECT_EQ(kinds.size(), 7u);
    EXPECT_LT(repeats, 30);

    auto a = game::seededPieces(7);
    auto b = game::seededPieces(7);
    for (int i = 0; i < 20; ++i) {
        const int kind = a();
        EXPECT_EQ(kind, b());
        EXPECT_GE(kind, 1);
        EXPECT_LE(kind, 7);
    }
}

}  // namespace
