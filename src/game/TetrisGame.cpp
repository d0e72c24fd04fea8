/*
 * Runs a falling-block game as plain state, driven by a timer and by control and key calls, on a
 * flat board indexed row * kStride + column. A piece is a pivot plus four offsets per kind and
 * orientation: CalcularCeldas puts its cells in A_, the checks test them against sides, floor and
 * settled cells, and Dibujar erases the old cells kept in B_ before painting the new ones. Each
 * tick moves the piece one row; on landing, full rows are cleared and the score and speed rise,
 * and a piece landing too high opens the lost-game question. game_ numbers games, so an answer for
 * an older game is ignored.
 */
#include "game/TetrisGame.h"

#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>

namespace quibra::game {

using platform::BoxAnswer;

namespace {

// Index offsets per kind and orientation; kinds 4 to 7 use only their first
// one or two orientations (the rest repeat the first and are never used).
constexpr int kOffsets[7][4][4] = {
    {{-1, 0, 1, 10}, {-10, 1, 0, 10}, {-10, -1, 0, 1}, {-10, -1, 0, 10}},             // 1 T
    {{19, 10, 0, 20}, {-1, 0, 1, -11}, {0, -10, -20, -19}, {-21, -20, -19, -9}},      // 2 J
    {{-10, -20, -30, -9}, {-9, 1, 0, -1}, {-10, -20, -30, -31}, {-21, -31, -30, -29}},  // 3 L
    {{-1, 0, 9, 10}, {-1, 0, 9, 10}, {-1, 0, 9, 10}, {-1, 0, 9, 10}},                  // 4 O
    {{-1, 0, 10, 11}, {-9, 0, 1, 10}, {-1, 0, 10, 11}, {-1, 0, 10, 11}},               // 5 Z
    {{-2, -1, 0, 1}, {-10, 10, 0, 20}, {-2, -1, 0, 1}, {-2, -1, 0, 1}},                // 6 I
    {{0, 1, 9, 10}, {0, 1, -10, 11}, {0, 1, 9, 10}, {0, 1, 9, 10}},                    // 7 S
};
// Colour number per kind, used as an index into kPalette.
constexpr int kColours[7] = {10, 1, 6, 14, 11, 9, 12};
// RGB values indexed by colour number, read through paletteRgb.
constexpr quint32 kPalette[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                  0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                  0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

const QString kPausa = QStringLiteral("Pausa");
const QString kResume = QStringLiteral("Resume");
// Only the leading digits of the score text are ever read back, by leadingNumber.
const QString kStartScore = QStringLiteral("00 ptos.");

// Keeps any kind from a piece source within the table's seven: 0 becomes 1, 9 becomes 7.
int clampKind(int pieza)
{
    return std::clamp(pieza, 1, 7);
}

// The number at the start of the score text, as the box's text is read.
int leadingNumber(const QString& text)
{
    int value = 0;
    int i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    // Stops taking digits once the value reaches 100000000, so the int can't overflow. "00 ptos."
    // gives 0, "  120 ptos." gives 120, and text without leading digits gives 0.
    for (; i < text.size() && text.at(i).isDigit() && value < 100000000; ++i)
        value = value * 10 + text.at(i).digitValue();
    return value;
}

}  // namespace

PieceSource seededPieces(quint64 seed)
{
    // The seed's low and high 32-bit halves seed the generator, so one seed always yields the same
    // kinds.
    const quint32 parts[2] = {quint32(seed), quint32(seed >> 32)};
    // Shared, so every copy of the returned function draws from one sequence; bounded(7) plus 1
    // gives kinds 1 to 7.
    auto generator = std::make_shared<QRandomGenerator>(parts, parts + 2);
    return [generator] { return int(generator->bounded(7u)) + 1; };
}

quint32 paletteRgb(int index)
{
    // Any index outside 0 to 15 gives 0.
    return index >= 0 && index < 16 ? kPalette[index] : 0;
}

QStringList TetrisGame::rowEntries()
{
    QStringList entries;
    for (int n = kMinRows; n <= kMaxRows; ++n)
        entries.append(QString::number(n));
    return entries;
}

QStringList TetrisGame::columnEntries()
{
    QStringList entries;
    for (int n = kMinColumns; n <= kMaxColumns; ++n)
        entries.append(QString::number(n));
    return entries;
}

QStringList TetrisGame::levelEntries()
{
    return {QStringLiteral("Facil"), QStringLiteral("Normal"), QStringLiteral("Experto")};
}

int TetrisGame::levelIntervalMs(Level level)
{
    switch (level) {
    case Level::Facil: return 1000;
    case Level::Normal: return 800;
    case Level::Experto: return 300;
    }
    // Reached only for a Level value outside the three cases.
    return kStartIntervalMs;
}

std::array<int, 4> TetrisGame::offsets(int pieza, int r)
{
    // The orientation is clamped to 1 to 4 like the kind, so out-of-range values read the nearest
    // table entry.
    const auto& o = kOffsets[clampKind(pieza) - 1][std::clamp(r, 1, 4) - 1];
    return {o[0], o[1], o[2], o[3]};
}

int TetrisGame::pieceColour(int pieza)
{
    return kColours[clampKind(pieza) - 1];
}

int TetrisGame::columnOf(int index)
{
    // Keeps columns non-negative for negative indices. With a stride of 10, -1 gives ((-1 % 10) +
    // 10) % 10 = 9, and rowOf(-1) is (-1 - 9) / 10 = -1.
    return ((index % kStride) + kStride) % kStride;
}

int TetrisGame::rowOf(int index)
{
    return (index - columnOf(index)) / kStride;
}

TetrisGame::TetrisGame(platform::Clock& clock, platform::Dialogs& dialogs, PieceSource pieces, QObject* parent)
    : QObject(parent), dialogs_(dialogs), pieces_(std::move(pieces)), timer_(clock.createTimer())
{
    connect(timer_.get(), &platform::Timer::timeout, this, [this] {
        Timer1_Timer();
        emit changed();
    });
    resetState();
}

TetrisGame::~TetrisGame() = default;

void TetrisGame::resetState()
{
    // Back to the state before any Play: default size, logo shown, Play enabled and the timer
    // stopped.
    timer_->stop();
    alto_ = kDefaultRows;
    ancho_ = kDefaultColumns;
    cells_.clear();
    makeBoard(alto_, ancho_);
    pieza_ = 1;
    r_ = MR_ = 1;
    Xactual_ = Yactual_ = dirX_ = num_ = numfila_ = 0;
    moverY_ = moverX_ = a_rotar_ = false;
    hasB_ = false;
    logoShown_ = true;
    playEnabled_ = true;
    resetEnabled_ = false;
    movesEnabled_ = true;
    pauseCaption_ = kPausa;
    score_ = kStartScore;
    rowsChoice_ = kDefaultRows;
    columnsChoice_ = kDefaultColumns;
    level_ = Level::Normal;
    interval_ = kStartIntervalMs;
    timerEnabled_ = false;
    playing_ = false;
    asking_ = false;
    // The bump makes answered ignore the answer to any question still open.
    ++game_;
}

// ---- the board

bool TetrisGame::cellExists(int index) const
{
    // Only the current rows and the first ancho_ columns exist. Other indices read as empty and
    // are never painted, including the spare columns and anything above row 0.
    return index >= 0 && index < alto_ * kStride && columnOf(index) < ancho_;
}

Cell TetrisGame::cell(int index) const
{
    return cellExists(index) ? cells_[std::size_t(index)] : Cell{};
}

bool TetrisGame::occupied(int index) const
{
    return cellExists(index) && cells_[std::size_t(index)].occupied();
}

void TetrisGame::paint(int index, int fill, CellBorder border)
{
    if (cellExists(index))
        cells_[std::size_t(index)] = {fill, border};
}

void TetrisGame::fillCell(int index, int colour)
{
    // Colour is held to 1..15, so 0 paints 1 and 20 paints 15.
    paint(index, std::clamp(colour, 1, 15), CellBorder::Black);
    emit changed();
}

bool TetrisGame::isDrawn(int index) const
{
    // The piece's own drawn cells, so the checks never count the piece as blocking itself.
    return hasB_ && std::find(B_.begin(), B_.end(), index) != B_.end();
}

std::vector<int> TetrisGame::pieceCells() const
{
    if (!hasB_)
        return {};
    return {B_.begin(), B_.end()};
}

// A grid of `rows` rows; the cells kept from the board before keep their
// look, the ones made now are fresh (white border).
void TetrisGame::makeBoard(int rows, int columns)
{
    // Rows beyond the old count start as default cells.
    std::vector<Cell> board(std::size_t(rows * kStride));
    const int oldRows = int(cells_.size()) / kStride;
    for (int row = 0; row < std::min(rows, oldRows); ++row) {
        for (int column = 0; column < std::min(columns, kStride); ++column)
            board[std::size_t(row * kStride + column)] = cells_[std::size_t(row * kStride + column)];
    }
    // Cells outside the old board's columns were never made.
    if (oldRows > 0) {
        // ancho_ is still the old width here, because Dimensionar sets it only after this call:
        // widening from 8 to 10 columns leaves columns 8 and 9 of the kept rows fresh.
        for (int row = 0; row < std::min(rows, oldRows); ++row) {
            for (int column = ancho_; column < kStride; ++column)
                board[std::size_t(row * kStride + column)] = Cell{};
        }
    }
    cells_ = std::move(board);
}

void TetrisGame::Dimensionar()
{
    const int rows = rowsChoice_;
    const int columns = columnsChoice_;
    // Compared before the change, so sizeChanged is sent only when rows or columns differ.
    const bool resized = rows != alto_ || columns != ancho_;
    makeBoard(rows, columns);
    alto_ = rows;
    ancho_ = columns;
    if (resized)
        emit sizeChanged();
}

// ---- the piece

void TetrisGame::NuevaPieza()
{
    // Part of a new piece can lie above row 0; paint skips those cells until the piece falls into
    // view.
    Xactual_ = ancho_ / 2;
    Yactual_ = 0;
    pieza_ = pieces_ ? clampKind(pieces_()) : 1;
    r_ = 1;
    // A rotation asked for the landed piece is not the new piece's.
    a_rotar_ = false;
    // Cleared so Dibujar doesn't erase the cells of the piece that just landed.
    hasB_ = false;
    Dibujar();
}

void TetrisGame::CalcularCeldas()
{
    // dirX_ is folded into the pivot, so A_ holds the cells of the sideways step being tried.
    num_ = Yactual_ * kStride + Xactual_ + dirX_;
    const auto o = offsets(pieza_, r_);
    for (int i = 0; i < 4; ++i)
        A_[std::size_t(i)] = num_ + o[std::size_t(i)];
    A_[4] = pieceColour(pieza_);
}

void TetrisGame::Dibujar()
{
    CalcularCeldas();
    // Erases before painting; the other order would wipe cells that the old and new positions
    // share.
    if (hasB_) {
        for (int b : B_)
            paint(b, -1, CellBorder::Inactive);
    }
    for (int i = 0; i < 4; ++i) {
        paint(A_[std::size_t(i)], A_[4], CellBorder::Black);
        B_[std::size_t(i)] = A_[std::size_t(i)];
    }
    hasB_ = true;
}

void TetrisGame::Rotar()
{
    // MR_ keeps the orientation so Mover can go back to it when the turn doesn't fit.
    MR_ = r_;
    if (++r_ == 5)
        r_ = 1;
    // Kinds above 3 cycle 1, 2, 1, and kind 4 stays at 1. Only the flag is set here; the turn is
    // tried on the next Mover.
    if (pieza_ > 3 && r_ == 3)
        r_ = 1;
    if (pieza_ == 4)
        r_ = 1;
    a_rotar_ = true;
}

void TetrisGame::Mover()
{
    if (!hasB_ || !inPlay())
        return;
    CalcularCeldas();
    // Landing spawns and moves the next piece itself and leaves moverY_ false, so the fall branch
    // below doesn't move anything again.
    if (moverY_)
        ChecarCaida();
    bool tested = false;
    if (dirX_ != 0) {
        ChecarLados();
        tested = true;
    }
    if (a_rotar_) {
        ChecarLados();
        // Turned while falling, the piece is drawn one row lower: it must fit there too.
        if (moverX_ && moverY_) {
            for (int i = 0; i < 4; ++i)
                A_[std::size_t(i)] += kStride;
            ChecarLados();
            CalcularCeldas();
        }
        // A turn blocked by a side, the floor or a block is undone by going back to MR_.
        if (!moverX_)
            r_ = MR_;
        a_rotar_ = false;
        tested = true;
    }
    if (moverY_) {
        ++Yactual_;
        Dibujar();
    }
    // Dibujar runs before Xactual_ changes because CalcularCeldas already adds dirX_; updating X
    // first would shift the piece two columns.
    if (tested && moverX_) {
        Dibujar();
        Xactual_ += dirX_;
    }
}

void TetrisGame::ChecarLados()
{
    // Any one of the four cells can clear the flag; cells above row 0 never block, since they
    // don't exist.
    moverX_ = true;
    for (int i = 0; i < 4; ++i) {
        const int a = A_[std::size_t(i)];
        if (columnOf(a) >= ancho_)
            moverX_ = false;  // beyond a wall (left of column 0 is column 9)
        else if (rowOf(a) >= alto_)
            moverX_ = false;  // below the floor: a piece never loses cells there
        else if (!isDrawn(a) && occupied(a))
            moverX_ = false;
    }
}

void TetrisGame::ChecarCaida()
{
    // Tests the drawn cells B_: a cell on the last row or with a settled cell under it ends the
    // fall.
    for (int b : B_) {
        if (rowOf(b) >= alto_ - 1)
            moverY_ = false;
        if (moverY_) {
            const int below = b + kStride;
            if (!isDrawn(below) && occupied(below))
                moverY_ = false;
        }
    }
    if (moverY_)
        return;
    // Landed: the cells stay as settled blocks.
    hasB_ = false;
    if (!RevisarFilas())
        return;  // the lost game's answer goes on from there
    // The next piece appears and takes its first fall step within the same tick.
    NuevaPieza();
    Timer1_Timer();
}

// Clears the full rows; false when the landing must not go on now (the lost
// game's question is open, or the window closes).
bool TetrisGame::RevisarFilas()
{
    // Scans rows 1 to the last; row 0 is never cleared. The row that drops into a cleared one was
    // already checked and wasn't full.
    for (numfila_ = 1; numfila_ <= alto_ - 1; ++numfila_) {
        bool full = true;
        for (int column = 0; column < ancho_ && full; ++column)
            full = occupied(numfila_ * kStride + column);
        if (full)
            BorrarFila();
    }
    // num_ is the pivot from the last CalcularCeldas, so a piece landing with its pivot in row 0
    // or 1 loses the game.
    if (num_ < 2 * kStride)
        return FinJuego();
    return true;
}

void TetrisGame::BorrarFila()
{
    dialogs_.beep();
    for (int column = 0; column < ancho_; ++column)
        paint(numfila_ * kStride + column, -1, CellBorder::Inactive);
    // Each row from numfila_ up to 1 takes the row above; row 0 is copied down and itself left as
    // it was.
    for (int k = numfila_; k >= 1; --k) {
        for (int column = 0; column < ancho_; ++column)
            cells_[std::size_t(k * kStride + column)] = cells_[std::size_t((k - 1) * kStride + column)];
    }
    score_ = QString::number(leadingNumber(score_) + kRowPoints) + QStringLiteral(" ptos.");
    // At 0 ms the piece stops falling by itself; the interval never goes below.
    interval_ = std::max(0, interval_ - kRowSpeedUpMs);
    updateFallTimer();
}

bool TetrisGame::FinJuego()
{
    asking_ = true;
    updateFallTimer();
    insideQuestion_ = true;
    answeredYesAtOnce_ = false;
    // The captured game number and guarded pointer make a late answer for another game, or after
    // destruction, do nothing.
    const quint64 game = game_;
    QPointer<TetrisGame> self(this);
    dialogs_.messageBox({QStringLiteral("Perdistes, \u00bfDeseas Volver A Jugar?"), QStringLiteral("Finalizo El Juego"),
                         platform::BoxIcon::Question, platform::BoxButtons::YesNo},
                        [self, game](BoxAnswer answer) {
                            if (self)
                                self->answered(game, answer);
                        });
    // The box may answer before it returns or later; if the object was destroyed meanwhile,
    // nothing may be touched.
    if (!self)
        return false;
    insideQuestion_ = false;
    const bool goOn = answeredYesAtOnce_;
    answeredYesAtOnce_ = false;
    return goOn;
}

void TetrisGame::answered(quint64 game, BoxAnswer answer)
{
    // Ignores answers for an earlier game or when no question is open.
    if (game != game_ || !asking_)
        return;
    asking_ = false;
    if (answer != BoxAnswer::Yes) {
        endGame();
        emit closeRequested();
        return;
    }
    Reset();
    score_ = QStringLiteral("0 pts.");
    ++game_;
    if (insideQuestion_) {
        // Answered before the box call returned: the landing goes on as usual.
        answeredYesAtOnce_ = true;
    } else {
        // Answered later, so nothing else will bring the next piece; it is done here.
        NuevaPieza();
        Timer1_Timer();
    }
    updateFallTimer();
    emit changed();
}

void TetrisGame::BajarRapido()
{
    // Stops after one landing: the new piece's Timer1_Timer call ends by clearing moverY_.
    moverY_ = true;
    while (moverY_ && inPlay())
        Mover();
    moverY_ = false;
}

void TetrisGame::Reset()
{
    for (int row = 0; row < alto_; ++row) {
        for (int column = 0; column < ancho_; ++column)
            paint(row * kStride + column, -1, CellBorder::Inactive);
    }
    hasB_ = false;
    Dimensionar();
}

void TetrisGame::ReIniciar()
{
    Dimensionar();
    NuevaPieza();
    timerEnabled_ = true;
    score_ = kStartScore;
    // The new game number leaves any open question with nothing to act on.
    ++game_;
    asking_ = false;
    updateFallTimer();
}

void TetrisGame::Timer1_Timer()
{
    moverY_ = true;
    Mover();
    moverY_ = false;
}

void TetrisGame::updateFallTimer()
{
    // Timer1 runs while enabled, but never at 0 ms (that would spin) and not
    // while the lost game's question stands.
    const bool run = playing_ && timerEnabled_ && interval_ > 0 && !asking_;
    if (!run)
        timer_->stop();
    else if (!timer_->isActive() || timer_->interval() != interval_)
        timer_->start(interval_);
}

bool TetrisGame::falling() const
{
    return timer_->isActive();
}

void TetrisGame::endGame()
{
    resetState();
}

// ---- the controls

void TetrisGame::Inicio_Click()
{
    // Play is enabled again only by resetState.
    if (!playEnabled_)
        return;
    logoShown_ = false;
    // A fresh board of the chosen size.
    cells_.clear();
    Dimensionar();
    playing_ = true;
    ++game_;
    NuevaPieza();
    timerEnabled_ = true;
    playEnabled_ = false;
    resetEnabled_ = true;
    updateFallTimer();
    emit changed();
}

void TetrisGame::Pause_Click()
{
    // The caption is the pause state; buttons stop moving the piece while paused, keys don't.
    if (pauseCaption_ == kPausa) {
        timerEnabled_ = false;
        pauseCaption_ = kResume;
        movesEnabled_ = false;
    } else {
        timerEnabled_ = true;
        pauseCaption_ = kPausa;
        movesEnabled_ = true;
    }
    updateFallTimer();
    emit changed();
}

void TetrisGame::CReset_Click()
{
    if (!resetEnabled_)
        return;
    Reset();
    timerEnabled_ = false;
    ReIniciar();
    emit changed();
}

void TetrisGame::Salir_Click()
{
    emit closeRequested();
}

void TetrisGame::step(int direction)
{
    // dirX_ is nonzero only during this Mover call, which reads it through CalcularCeldas.
    dirX_ = direction;
    Mover();
    dirX_ = 0;
}

void TetrisGame::Izquierdo_Click()
{
    if (!movesEnabled_ || !inPlay())
        return;
    step(-1);
    emit changed();
}

void TetrisGame::Derecho_Click()
{
    if (!movesEnabled_ || !inPlay())
        return;
    step(1);
    emit changed();
}

void TetrisGame::Rotary_Click()
{
    if (!movesEnabled_ || !inPlay())
        return;
    Rotar();
}

void TetrisGame::BajaRapido_Click()
{
    if (!movesEnabled_ || !inPlay())
        return;
    BajarRapido();
    emit changed();
}

void TetrisGame::keyTyped(GameKey key)
{
    // Keys work while paused, but there is nothing to move before Play or
    // while the lost game's question stands.
    if (!inPlay())
        return;
    int direction = 0;
    switch (key) {
    case GameKey::Left: direction = -1; break;
    case GameKey::Right: direction = 1; break;
    case GameKey::Drop: BajarRapido(); break;
    case GameKey::Rotate: Rotar(); break;
    case GameKey::Other: break;
    }
    // Always calls Mover: for Rotate this is what applies the turn, and after Drop it acts on the
    // new piece.
    step(direction);
    emit changed();
}

void TetrisGame::chooseRows(int rows)
{
    // An accepted count takes effect at the next Dimensionar: Play, Reset or a Yes answer.
    if (rows < kMinRows || rows > kMaxRows)
        return;
    rowsChoice_ = rows;
    emit changed();
}

void TetrisGame::chooseColumns(int columns)
{
    if (columns < kMinColumns || columns > kMaxColumns)
        return;
    columnsChoice_ = columns;
    emit changed();
}

void TetrisGame::chooseLevel(Level level)
{
    level_ = level;
    // The level's interval replaces any row speed-up at once.
    interval_ = levelIntervalMs(level);
    updateFallTimer();
    emit changed();
}

void TetrisGame::show()
{
    emit showRequested();
}

void TetrisGame::closed()
{
    // Checked before endGame restores the default size, so sizeChanged is sent only if the size
    // really changes.
    const bool sized = alto_ != kDefaultRows || ancho_ != kDefaultColumns;
    endGame();
    if (sized)
        emit sizeChanged();
    emit changed();
}

}  // namespace quibra::game
