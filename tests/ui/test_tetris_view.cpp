// The game window: its controls, typed keys and clicks reaching the game,
// the board drawn from the game's cells, and "Juego > Tetris" opening one window.
#include "app/FrmMain.h"
#include "support/ClientWorld.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "ui/MainWindowView.h"
#include "ui/TetrisView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

using namespace quibra;
using game::TetrisGame;
using ui::TetrisBoard;

namespace {

// Members are built in declaration order: clock, dialogs and the queue exist before the game uses
// them, and the game before the view; the constructor body runs after all of them, so the view is
// shown with its game ready.
struct TetrisViewTest : ::testing::Test {
    TetrisViewTest() { view.show(); }

    // Processes pending events so queued repaints are done, grabs the board, and samples the
    // centre of a cell: x is kFrame + column * kCell + kCell / 2, and y is the same with row, so
    // the frame and cell edges are never sampled.
    QColor pixelOfCell(int row, int column)
    {
        QApplication::processEvents();
        const QImage image = view.Campo()->grab().toImage();
        return image.pixelColor(TetrisBoard::kFrame + column * TetrisBoard::kCell + TetrisBoard::kCell / 2,
                                TetrisBoard::kFrame + row * TetrisBoard::kCell + TetrisBoard::kCell / 2);
    }
    // Each character is sent as its own keyClicks call, so "ll" gives two separate key presses.
    void type(const char* keys)
    {
        for (const char* k = keys; *k; ++k)
            QTest::keyClicks(&view, QString(QChar::fromLatin1(*k)));
    }

    test::FakeClock clock;
    test::FakeDialogs dialogs;
    // Piece kinds handed out in order: 1 at Play, then 6, then 4; once the queue is empty every
    // new piece is kind 7.
    std::deque<int> next{1, 6, 4, 4, 4};
    TetrisGame game{clock, dialogs, [this] {
                        const int kind = next.empty() ? 7 : next.front();
                        if (!next.empty())
                            next.pop_front();
                        return kind;
                    }};
    ui::TetrisView view{game};
};

TEST_F(TetrisViewTest, OpensIdleWithTheListsAndCaptions)
{
    EXPECT_EQ(view.objectName(), QStringLiteral("frmTetris"));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Tetris"));
    // Num1 sets the rows (17 by default) and Num2 the columns (7), matching the board size checked
    // below.
    EXPECT_EQ(view.Num1()->count(), 21);
    EXPECT_EQ(view.Num1()->currentText(), QStringLiteral("17"));
    EXPECT_EQ(view.Num2()->count(), 6);
    EXPECT_EQ(view.Num2()->currentText(), QStringLiteral("7"));
    EXPECT_EQ(view.Nivel()->currentText(), QStringLiteral("Normal"));
    EXPECT_FALSE(view.Num1()->isEditable());
    EXPECT_EQ(view.Inicio()->text(), QStringLiteral("Play"));
    EXPECT_TRUE(view.Inicio()->isEnabled());
    EXPECT_EQ(view.Pause()->text(), QStringLiteral("Pausa"));
    // Reset stays disabled until a game is started.
    EXPECT_FALSE(view.CReset()->isEnabled());
    EXPECT_EQ(view.Salir()->text(), QStringLiteral("Exit"));
    EXPECT_EQ(view.Text1()->text(), QStringLiteral("00 ptos."));
    QStringList moves;
    for (QPushButton* b : {view.Izquierdo(), view.Derecho(), view.Rotary(), view.BajaRapido()})
        moves.append(b->text());
    EXPECT_EQ(moves.join(u' '), QStringLiteral("< > R V"));
    // 300-twip cells and the board's frame.
    EXPECT_EQ(view.Campo()->size(), QSize(4 + 20 * 7, 4 + 20 * 17));
    EXPECT_TRUE(game.logoShown());
}

TEST_F(TetrisViewTest, TypedKeysAndButtonsPlayTheGame)
{
    type("k");
    // Before Play there is no piece, so the key changes nothing.
    EXPECT_FALSE(game.hasPiece()) << "nothing to move before Play";
    QTest::mouseClick(view.Inicio(), Qt::LeftButton);
    EXPECT_FALSE(view.Inicio()->isEnabled());
    EXPECT_TRUE(view.CReset()->isEnabled());
    ASSERT_EQ(game.pieza(), 1);
    // Four 800 ms steps of the fake clock leave the first piece at Yactual 4.
    clock.advance(800 * 4);
    ASSERT_EQ(game.Yactual(), 4);

    type("k");
    // "k" moves the piece one column left, to column 2; each "l" moves it one right, so "ll"
    // reaches 4; "n" rotates.
    EXPECT_EQ(game.Xactual(), 2);
    type("ll");
    EXPECT_EQ(game.Xactual(), 4);
    type("n");
    EXPECT_EQ(game.orientation(), 2);
    // Upper case is another character: one plain step.
    type("KLN");
    // Column and orientation are unchanged, so the upper-case keys had no effect.
    EXPECT_EQ(game.Xactual(), 4);
    EXPECT_EQ(game.orientation(), 2);
    QTest::mouseClick(view.Izquierdo(), Qt::LeftButton);
    EXPECT_EQ(game.Xactual(), 3);
    // The board shows the T in bright green where the game says.
    for (int cell : game.pieceCells())
        EXPECT_EQ(pixelOfCell(TetrisGame::rowOf(cell), TetrisGame::columnOf(cell)), QColor(0, 255, 0)) << cell;
    // An empty cell in the bottom-left corner is drawn black.
    EXPECT_EQ(pixelOfCell(16, 0), QColor(Qt::black));

    type("m");
    // "m" drops the T, which stays at the bottom in green, and the next piece from the queue, kind
    // 6, is drawn in blue near the top.
    EXPECT_EQ(game.pieza(), 6);
    EXPECT_EQ(pixelOfCell(16, 3), QColor(0, 255, 0));
    EXPECT_EQ(pixelOfCell(1, 1), QColor(0, 0, 255));
    // The button drops the bar too, and the queue hands out kind 4 next.
    QTest::mouseClick(view.BajaRapido(), Qt::LeftButton);
    EXPECT_EQ(game.pieza(), 4);

    // Pause: the moving buttons go grey, the keys still play.
    QTest::mouseClick(view.Pause(), Qt::LeftButton);
    EXPECT_EQ(view.Pause()->text(), QStringLiteral("Resume"));
    EXPECT_FALSE(view.Izquierdo()->isEnabled());
    EXPECT_FALSE(game.falling());
    // While paused the piece still moves one column with "l", although the buttons are disabled
    // and nothing falls.
    const int x = game.Xactual();
    type("l");
    EXPECT_EQ(game.Xactual(), x + 1);
    QTest::mouseClick(view.Pause(), Qt::LeftButton);
    EXPECT_TRUE(view.BajaRapido()->isEnabled());
    EXPECT_TRUE(game.falling());
}

TEST_F(TetrisViewTest, CombosResizeTheBoardAtResetAndSetTheLevel)
{
    QTest::mouseClick(view.Inicio(), Qt::LeftButton);
    emit view.Num1()->activated(view.Num1()->findText(QStringLiteral("10")));
    emit view.Num2()->activated(view.Num2()->findText(QStringLiteral("4")));
    emit view.Nivel()->activated(view.Nivel()->findText(QStringLiteral("Experto")));
    // The level applies at once (300 ms per step), but the board keeps its size until Reset.
    EXPECT_EQ(game.intervalMs(), 300);
    EXPECT_EQ(view.Campo()->size(), QSize(4 + 20 * 7, 4 + 20 * 17));
    QTest::mouseClick(view.CReset(), Qt::LeftButton);
    // After Reset, Num2 4 and Num1 10 give a board 4 + 20 * 4 wide and 4 + 20 * 10 high, with alto
    // 10.
    EXPECT_EQ(view.Campo()->size(), QSize(4 + 20 * 4, 4 + 20 * 10));
    EXPECT_EQ(game.alto(), 10);
    EXPECT_EQ(view.Num1()->currentText(), QStringLiteral("10"));
    EXPECT_EQ(view.Nivel()->currentText(), QStringLiteral("Experto"));
    // The bar fills a row of four by itself: scored in the box.
    ASSERT_EQ(game.pieza(), 6);
    type("m");
    // The score box goes from "00 ptos." to "10 ptos." for the single full row.
    EXPECT_EQ(view.Text1()->text(), QStringLiteral("10 ptos."));
}

TEST_F(TetrisViewTest, ExitClosesTheWindowAndTheGameStartsIdle)
{
    QTest::mouseClick(view.Inicio(), Qt::LeftButton);
    clock.advance(800);
    // Exit hides the window, stops the fall, enables Play again and shows the logo.
    QTest::mouseClick(view.Salir(), Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(game.falling());
    EXPECT_TRUE(view.Inicio()->isEnabled());
    EXPECT_TRUE(game.logoShown());

    // The lost game's "No" closes it the same way.
    game.show();
    EXPECT_TRUE(view.isVisible());
    view.close();
    EXPECT_FALSE(view.isVisible());
}

TEST(TetrisMenu, JuegoTetrisOpensOneGameWindow)
{
    test::ClientWorld<> client;
    ui::MainWindowView window(client.frm, nullptr);
    window.show();
    QAction* tetris = nullptr;
    for (QAction* menu : window.menuBar()->actions()) {
        if (menu->text().remove(u'&') != QStringLiteral("Juego"))
            continue;
        for (QAction* entry : menu->menu()->actions()) {
            if (entry->text() == QStringLiteral("Tetris"))
                tetris = entry;
        }
    }
    ASSERT_NE(tetris, nullptr);
    EXPECT_TRUE(tetris->isEnabled());
    // No game window exists until the menu entry is first used.
    EXPECT_TRUE(window.findChildren<ui::TetrisView*>().isEmpty()) << "made on first use";
    tetris->trigger();
    // A second trigger opens no second window: one TetrisView child remains.
    tetris->trigger();
    const auto views = window.findChildren<ui::TetrisView*>();
    ASSERT_EQ(views.size(), 1);
    EXPECT_TRUE(views.first()->isVisible());
    EXPECT_TRUE(views.first()->isWindow());
    EXPECT_EQ(views.first()->windowTitle(), QStringLiteral("Tetris"));
    views.first()->close();
    // After closing, triggering again shows the same window rather than making a new one.
    tetris->trigger();
    EXPECT_EQ(window.findChildren<ui::TetrisView*>().size(), 1);
    EXPECT_TRUE(views.first()->isVisible());
    // The game owned by the main form is idle, showing its logo.
    EXPECT_TRUE(client.frm.tetris().logoShown());
}

}  // namespace
