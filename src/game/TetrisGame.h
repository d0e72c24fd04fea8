#pragma once
// The falling-blocks game of "Juego > Tetris": the board, the pieces, the
// fall timer, the score and the "Perdistes" question. No widget here: the
// window draws this state and forwards buttons, combos and typed keys.
//
// The board is a grid of cells indexed row * 10 + column (row 0 at the top);
// a cell is occupied when it has a colour. Pieces are four cells placed by
// offsets from a reference index, so the routines below work on indices just
// like the drawing does.

#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace quibra::game {

// The next piece kind, 1..7.
using PieceSource = std::function<int()>;

// A uniform choice of the seven kinds from one generator seeded once.
PieceSource seededPieces(quint64 seed);

// The standard 16-colour palette as 0xRRGGBB (0 black ... 15 white).
quint32 paletteRgb(int index);

enum class Level { Facil = 0, Normal = 1, Experto = 2 };

// What a typed character asks for; the window maps "k", "l", "m" and "n".
enum class GameKey { Left, Right, Drop, Rotate, Other };

enum class CellBorder : quint8 {
    Fresh,     // white: made at start and not cleared since
    Inactive,  // the system's inactive-border colour: cleared
    Black,     // a piece or a settled block
};

struct Cell {
    int fill = -1;  // palette index, -1 for the black background
    CellBorder border = CellBorder::Fresh;
    bool occupied() const { return fill >= 0; }
    bool operator==(const Cell&) const = default;
};

class TetrisGame : public QObject {
    Q_OBJECT
public:
    static constexpr int kStride = 10;
    static constexpr int kMinRows = 8;
    static constexpr int kMaxRows = 28;
    static constexpr int kMinColumns = 4;
    static constexpr int kMaxColumns = 9;
    static constexpr int kDefaultRows = 17;
    static constexpr int kDefaultColumns = 7;
    static constexpr int kStartIntervalMs = 800;
    static constexpr int kRowSpeedUpMs = 10;
    static constexpr int kRowPoints = 10;

    // Combo entries: "8".."28", "4".."9", "Facil" "Normal" "Experto".
    static QStringList rowEntries();
    static QStringList columnEntries();
    static QStringList levelEntries();
    static int levelIntervalMs(Level level);
    // The four index offsets of a kind (1..7) in an orientation (1..4).
    static std::array<int, 4> offsets(int pieza, int r);
    // The kind's palette index.
    static int pieceColour(int pieza);
    // Column 0..9 and row of an index, also for negative ones (-1: row -1, column 9).
    static int columnOf(int index);
    static int rowOf(int index);

    TetrisGame(platform::Clock& clock, platform::Dialogs& dialogs, PieceSource pieces, QObject* parent = nullptr);
    ~TetrisGame() override;

    // The window's controls.
    void Inicio_Click();  // "Play"
    void Pause_Click();   // "Pausa" / "Resume"
    void CReset_Click();  // "Reset"
    void Salir_Click();   // "Exit"
    void Izquierdo_Click();
    void Derecho_Click();
    void Rotary_Click();
    void BajaRapido_Click();
    void keyTyped(GameKey key);
    // Choosing from the combos; values not in the lists are ignored.
    void chooseRows(int rows);
    void chooseColumns(int columns);
    void chooseLevel(Level level);

    // "Juego > Tetris".
    void show();
    // The window closed: the game ends and the next opening starts idle.
    void closed();

    // The board as drawn.
    int alto() const { return alto_; }
    int ancho() const { return ancho_; }
    bool cellExists(int index) const;
    Cell cell(int index) const;
    const std::vector<Cell>& cells() const { return cells_; }
    // Puts a settled block of a palette colour on an existing cell (tests, pictures).
    void fillCell(int index, int colour);

    // The falling piece.
    bool hasPiece() const { return hasB_; }
    int pieza() const { return pieza_; }
    int orientation() const { return r_; }
    int Xactual() const { return Xactual_; }
    int Yactual() const { return Yactual_; }
    // The cells the piece is drawn on (none while no piece is on the board).
    std::vector<int> pieceCells() const;

    // The other controls.
    bool logoShown() const { return logoShown_; }
    bool playEnabled() const { return playEnabled_; }
    bool resetEnabled() const { return resetEnabled_; }
    bool movesEnabled() const { return movesEnabled_; }
    QString pauseCaption() const { return pauseCaption_; }
    QString score() const { return score_; }
    int rowsChoice() const { return rowsChoice_; }
    int columnsChoice() const { return columnsChoice_; }
    Level level() const { return level_; }
    // The fall timer's interval and whether the piece falls by itself now.
    int intervalMs() const { return interval_; }
    bool falling() const;
    // The "Perdistes" question is open.
    bool asking() const { return asking_; }

signals:
    // Anything drawn changed: cells, piece, captions, score, combos.
    void changed();
    // The board's size changed (Dimensionar): the window lays itself out again.
    void sizeChanged();
    void showRequested();
    void closeRequested();

private:
    bool inPlay() const { return playing_ && !asking_; }
    void resetState();
    void Dimensionar();
    void makeBoard(int rows, int columns);
    void NuevaPieza();
    void CalcularCeldas();
    void Dibujar();
    void Rotar();
    void Mover();
    void ChecarLados();
    void ChecarCaida();
    bool RevisarFilas();
    void BorrarFila();
    bool FinJuego();
    void answered(quint64 game, platform::BoxAnswer answer);
    void BajarRapido();
    void Reset();
    void ReIniciar();
    void Timer1_Timer();
    void step(int direction);
    void paint(int index, int fill, CellBorder border);
    bool occupied(int index) const;
    bool isDrawn(int index) const;
    void updateFallTimer();
    void endGame();

    platform::Dialogs& dialogs_;
    PieceSource pieces_;
    std::unique_ptr<platform::Timer> timer_;

    int alto_ = kDefaultRows;
    int ancho_ = kDefaultColumns;
    std::vector<Cell> cells_;

    int pieza_ = 1;
    int r_ = 1;
    int MR_ = 1;
    int Xactual_ = 0;
    int Yactual_ = 0;
    int dirX_ = 0;
    int num_ = 0;
    bool moverY_ = false;
    bool moverX_ = false;
    bool a_rotar_ = false;
    int numfila_ = 0;
    std::array<int, 5> A_{};
    std::array<int, 4> B_{};
    bool hasB_ = false;

    bool logoShown_ = true;
    bool playEnabled_ = true;
    bool resetEnabled_ = false;
    bool movesEnabled_ = true;
    QString pauseCaption_;
    QString score_;
    int rowsChoice_ = kDefaultRows;
    int columnsChoice_ = kDefaultColumns;
    Level level_ = Level::Normal;
    int interval_ = kStartIntervalMs;
    bool timerEnabled_ = false;  // Timer1.Enabled
    bool playing_ = false;

    // One "Perdistes" question per game: a new game (Play, Reset, Yes)
    // makes the answers of older questions void.
    quint64 game_ = 0;
    bool asking_ = false;
    bool insideQuestion_ = false;
    bool answeredYesAtOnce_ = false;
};

}  // namespace quibra::game
