/*
 * Draws a TetrisGame and forwards the player's input to it. TetrisBoard paints each cell from a
 * cached picture for its look and, on refresh, repaints only cells that differ from its last copy,
 * or the whole widget when the size or the logo state changes. TetrisPiecePicture shows the
 * current piece kind centred in a small box. TetrisView lays out the board, size and level lists,
 * buttons and score, connects the buttons to the game's slots, and on every changed or sizeChanged
 * signal reads all shown state back from the game.
 */
#include "ui/TetrisView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace quibra::ui {

using game::Cell;
using game::CellBorder;
using game::GameKey;
using game::TetrisGame;

namespace {

// The classic inactive-border colour of the desktop the game was drawn for.
const QColor kInactiveBorder(212, 208, 200);

QColor paletteColour(int index)
{
    // A palette index becomes a colour through the game's own RGB table.
    return QColor::fromRgb(game::paletteRgb(index));
}

// One cell as a small picture, made once per look and then only copied, so
// a whole board is a few hundred blits.
const QImage& cellImage(const Cell& cell)
{
    // The cache lives as long as the program and never drops an image; the returned references
    // stay valid because std::map elements do not move when others are added.
    static std::map<int, QImage> cache;
    // One key per fill and border pair, distinct while the border value stays below 4: fill 2 with
    // border 1 gives 3 * 4 + 1 = 13, and a fill of -1 gives keys 0 to 3.
    const int key = (cell.fill + 1) * 4 + int(cell.border);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    const int size = TetrisBoard::kCell;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = Qt::black;
    // Fresh cells get a white edge, Inactive ones the light grey above, and every other border
    // stays black.
    if (cell.border == CellBorder::Fresh)
        border = Qt::white;
    else if (cell.border == CellBorder::Inactive)
        border = kInactiveBorder;
    p.setPen(QPen(border, 1));
    p.setBrush(cell.occupied() ? paletteColour(cell.fill) : QColor(Qt::black));
    // The half-pixel offset puts the one-pixel pen on whole pixels inside the square.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 4, 4);
    if (cell.occupied()) {
        // A little light on the block's upper left, so settled rows read as blocks.
        p.setPen(QPen(QColor(255, 255, 255, 90), 2));
        p.drawLine(QPointF(4, 3.5), QPointF(size - 6, 3.5));
        p.drawLine(QPointF(3.5, 4), QPointF(3.5, size - 6));
    }
    p.end();
    return cache.emplace(key, std::move(image)).first->second;
}

// Buttons never take focus, so keys stay with the window for keyPressEvent, and they are not
// auto-default.
QPushButton* button(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

// The lists cannot be typed into and do not take focus either.
QComboBox* combo(const char* name, const QStringList& entries)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(entries);
    c->setEditable(false);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

}  // namespace

// ---- the board

TetrisBoard::TetrisBoard(const TetrisGame& game, QWidget* parent) : QWidget(parent), game_(game)
{
    setObjectName(QStringLiteral("Campo"));
    // Opaque painting is declared because paintBoard fills the dirty area with black before
    // anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // The first refresh sets the widget's fixed size from the game's board.
    refresh();
}

QSize TetrisBoard::sizeHint() const
{
    // The frame on both sides plus one kCell square per column across and per row down.
    return {2 * kFrame + kCell * game_.ancho(), 2 * kFrame + kCell * game_.alto()};
}

QRect TetrisBoard::cellRect(int index) const
{
    // A cell index in the game's stride layout becomes a pixel square through its row and column.
    return {kFrame + TetrisGame::columnOf(index) * kCell, kFrame + TetrisGame::rowOf(index) * kCell, kCell, kCell};
}

void TetrisBoard::refresh()
{
    // A change of rows, columns or logo state redraws everything: the cell copy is replaced, the
    // fixed size follows the new board and the whole widget is repainted.
    if (game_.alto() != shownRows_ || game_.ancho() != shownColumns_ || game_.logoShown() != logoShown_) {
        shownRows_ = game_.alto();
        shownColumns_ = game_.ancho();
        logoShown_ = game_.logoShown();
        shown_ = game_.cells();
        setFixedSize(sizeHint());
        update();
        return;
    }
    // Otherwise cells and shown_ have the same length, since shown_ was last copied at this board
    // size; only differing cells are copied and repainted.
    const std::vector<Cell>& cells = game_.cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == shown_[i])
            continue;
        shown_[i] = cells[i];
        // Cells outside the board are only recorded, since nothing is painted for them.
        if (game_.cellExists(int(i)))
            update(cellRect(int(i)));
    }
}

void TetrisBoard::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintBoard(painter, event->rect());
}

void TetrisBoard::paintBoard(QPainter& painter, const QRect& area) const
{
    painter.fillRect(area, Qt::black);
    // While the logo is shown, no cell is painted.
    if (game_.logoShown()) {
        paintLogo(painter);
        return;
    }
    for (int row = 0; row < game_.alto(); ++row) {
        for (int column = 0; column < game_.ancho(); ++column) {
            // Rows sit kStride cells apart in the game's vector, not ancho apart.
            const int index = row * TetrisGame::kStride + column;
            const QRect rect = cellRect(index);
            // Only cells touching the dirty area are copied in.
            if (rect.intersects(area))
                painter.drawImage(rect.topLeft(), cellImage(game_.cell(index)));
        }
    }
}

void TetrisBoard::paintLogo(QPainter& painter) const
{
    // The game's name in the pieces' colours, one letter a piece.
    const QString name = QStringLiteral("TETRIS");
    QFont font = painter.font();
    font.setBold(true);
    // A fifth of the width, kept between 14 and 34 pixels: 100 pixels wide gives 20, and 200 gives
    // 34.
    font.setPixelSize(std::max(14, std::min(width() / 5, 34)));
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    // The six lines are centred in height, and y is the baseline of the first letter.
    int y = (height() - lineHeight * name.size()) / 2 + metrics.ascent();
    for (int i = 0; i < name.size(); ++i) {
        // Letter i takes the colour of piece kind i + 1.
        painter.setPen(paletteColour(TetrisGame::pieceColour(i + 1)));
        const QString letter = name.mid(i, 1);
        painter.drawText((width() - metrics.horizontalAdvance(letter)) / 2, y, letter);
        y += lineHeight;
    }
}

// ---- the piece picture

TetrisPiecePicture::TetrisPiecePicture(const TetrisGame& game, QWidget* parent) : QWidget(parent), game_(game)
{
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(sizeHint());
}

void TetrisPiecePicture::refresh()
{
    // Kind 0 stands for no piece; the picture repaints only when the kind changes.
    const int kind = game_.hasPiece() ? game_.pieza() : 0;
    if (kind != shownKind_) {
        shownKind_ = kind;
        update();
    }
}

void TetrisPiecePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (shownKind_ == 0)
        return;
    const auto offsets = TetrisGame::offsets(shownKind_, 1);
    // The loop finds the rows and columns the piece covers, to centre it.
    int minRow = 99, maxRow = -99, minColumn = 99, maxColumn = -99;
    for (int o : offsets) {
        // Offsets relative to a reference in the middle of the stride.
        const int index = 55 + o;
        minRow = std::min(minRow, TetrisGame::rowOf(index));
        maxRow = std::max(maxRow, TetrisGame::rowOf(index));
        minColumn = std::min(minColumn, TetrisGame::columnOf(index));
        maxColumn = std::max(maxColumn, TetrisGame::columnOf(index));
    }
    constexpr int size = 11;
    // The piece's box of 11-pixel squares is centred: two rows by three columns take 33 by 22
    // pixels.
    const int left = (width() - (maxColumn - minColumn + 1) * size) / 2;
    const int top = (height() - (maxRow - minRow + 1) * size) / 2;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(paletteColour(TetrisGame::pieceColour(shownKind_)));
    for (int o : offsets) {
        const int index = 55 + o;
        p.drawRoundedRect(QRectF(left + (TetrisGame::columnOf(index) - minColumn) * size + 0.5,
                                 top + (TetrisGame::rowOf(index) - minRow) * size + 0.5, size - 1, size - 1),
                          2, 2);
    }
}

// ---- the window

TetrisView::TetrisView(TetrisGame& game, QWidget* parent) : QWidget(parent, Qt::Window), game_(&game)
{
    setObjectName(QStringLiteral("frmTetris"));
    setWindowTitle(QStringLiteral("Tetris"));
    // The window takes the icon of its parent's window when it has a parent.
    if (parent)
        setWindowIcon(parent->window()->windowIcon());
    // Typed characters play the game, so the window keeps the keyboard.
    setFocusPolicy(Qt::StrongFocus);

    Campo_ = new TetrisBoard(game, this);
    Num1_ = combo("Num1", TetrisGame::rowEntries());
    Num2_ = combo("Num2", TetrisGame::columnEntries());
    Nivel_ = combo("Nivel", TetrisGame::levelEntries());
    Inicio_ = button("Inicio", QStringLiteral("Play"));
    // Enter is handled in keyPressEvent, since no button ever holds focus.
    Inicio_->setDefault(true);
    Pause_ = button("Pause", QStringLiteral("Pausa"));
    CReset_ = button("CReset", QStringLiteral("Reset"));
    Salir_ = button("Salir", QStringLiteral("Exit"));
    Izquierdo_ = button("Izquierdo", QStringLiteral("<"));
    Derecho_ = button("Derecho", QStringLiteral(">"));
    Rotary_ = button("Rotary", QStringLiteral("R"));
    BajaRapido_ = button("BajaRapido", QStringLiteral("V"));
    // The four move buttons are 32 pixels wide, enough for their one-letter captions.
    for (QPushButton* b : {Izquierdo_, Derecho_, Rotary_, BajaRapido_})
        b->setFixedWidth(32);
    Picture1_ = new TetrisPiecePicture(game);
    Text1_ = new QLineEdit;
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    Text1_->setFocusPolicy(Qt::NoFocus);
    Text1_->setAlignment(Qt::AlignCenter);

    auto* sizes = new QGridLayout;
    auto* lineLabel = new QLabel(QStringLiteral("Line"));
    auto* rowLabel = new QLabel(QStringLiteral("Row"));
    sizes->addWidget(lineLabel, 0, 0);
    sizes->addWidget(Num1_, 0, 1);
    sizes->addWidget(rowLabel, 1, 0);
    sizes->addWidget(Num2_, 1, 1);

    auto* commands = new QGridLayout;
    commands->addWidget(Inicio_, 0, 0);
    commands->addWidget(Pause_, 0, 1);
    commands->addWidget(CReset_, 1, 0);
    commands->addWidget(Salir_, 1, 1);

    auto* frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("Frame1"));
    // Room for the one-letter captions in the small buttons.
    frame->setStyleSheet(QStringLiteral("QPushButton { padding: 5px 0px; }"));
    auto* moves = new QGridLayout(frame);
    moves->setContentsMargins(6, 6, 6, 6);
    moves->addWidget(Izquierdo_, 0, 0);
    moves->addWidget(Derecho_, 0, 1);
    moves->addWidget(Rotary_, 1, 0);
    moves->addWidget(BajaRapido_, 1, 1);
    moves->addWidget(Picture1_, 0, 2, 2, 1, Qt::AlignCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addLayout(sizes);
    column->addWidget(Nivel_);
    column->addLayout(commands);
    column->addWidget(frame);
    column->addWidget(Text1_);
    column->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);
    layout->addWidget(Campo_, 0, Qt::AlignTop);
    layout->addLayout(column);
    // The window is held at its layout's size, so it grows or shrinks when the board sets a new
    // fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Inicio_, &QPushButton::clicked, &game, &TetrisGame::Inicio_Click);
    connect(Pause_, &QPushButton::clicked, &game, &TetrisGame::Pause_Click);
    connect(CReset_, &QPushButton::clicked, &game, &TetrisGame::CReset_Click);
    connect(Salir_, &QPushButton::clicked, &game, &TetrisGame::Salir_Click);
    connect(Izquierdo_, &QPushButton::clicked, &game, &TetrisGame::Izquierdo_Click);
    connect(Derecho_, &QPushButton::clicked, &game, &TetrisGame::Derecho_Click);
    connect(Rotary_, &QPushButton::clicked, &game, &TetrisGame::Rotary_Click);
    connect(BajaRapido_, &QPushButton::clicked, &game, &TetrisGame::BajaRapido_Click);
    // Only choosing from a list counts.
    connect(Num1_, &QComboBox::activated, this, [this](int i) {
        if (game_)
            game_->chooseRows(Num1_->itemText(i).toInt());
    });
    connect(Num2_, &QComboBox::activated, this, [this](int i) {
        if (game_)
            game_->chooseColumns(Num2_->itemText(i).toInt());
    });
    connect(Nivel_, &QComboBox::activated, this, [this](int i) {
        if (game_)
            game_->chooseLevel(game::Level(i));
    });

    // Both game signals run the same full refresh.
    connect(&game, &TetrisGame::changed, this, &TetrisView::refresh);
    connect(&game, &TetrisGame::sizeChanged, this, &TetrisView::refresh);
    connect(&game, &TetrisGame::showRequested, this, &TetrisView::showGame);
    connect(&game, &TetrisGame::closeRequested, this, &QWidget::close);
    refresh();
}

void TetrisView::refresh()
{
    if (!game_)
        return;
    Campo_->refresh();
    Picture1_->refresh();
    Inicio_->setEnabled(game_->playEnabled());
    CReset_->setEnabled(game_->resetEnabled());
    Pause_->setText(game_->pauseCaption());
    for (QPushButton* b : {Izquierdo_, Derecho_, Rotary_, BajaRapido_})
        b->setEnabled(game_->movesEnabled());
    // The score box is only set when its text differs, not on every change signal.
    if (Text1_->text() != game_->score())
        Text1_->setText(game_->score());
    // An entry's index is its choice minus the minimum, so the minimum row count is entry 0.
    Num1_->setCurrentIndex(game_->rowsChoice() - TetrisGame::kMinRows);
    Num2_->setCurrentIndex(game_->columnsChoice() - TetrisGame::kMinColumns);
    Nivel_->setCurrentIndex(int(game_->level()));
}

void TetrisView::showGame()
{
    // Shown, raised and focused, so typed keys reach keyPressEvent at once.
    show();
    raise();
    activateWindow();
    setFocus();
}

void TetrisView::keyPressEvent(QKeyEvent* event)
{
    if (!game_)
        return QWidget::keyPressEvent(event);
    // Enter presses the default button while it can be pressed.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Inicio_->isEnabled()) {
        game_->Inicio_Click();
        return;
    }
    const QString text = event->text();
    // Keys without text, such as arrows and modifiers, get the default handling.
    if (text.isEmpty())
        return QWidget::keyPressEvent(event);
    // By character code: only the lower-case letters play.
    GameKey key = GameKey::Other;
    // Only lower-case k, l, m and n map to moves; upper-case letters and every other character
    // still reach the game as Other.
    switch (text.at(0).unicode()) {
    case u'k': key = GameKey::Left; break;
    case u'l': key = GameKey::Right; break;
    case u'm': key = GameKey::Drop; break;
    case u'n': key = GameKey::Rotate; break;
    default: break;
    }
    game_->keyTyped(key);
}

void TetrisView::closeEvent(QCloseEvent* event)
{
    // The game hears of every close, including one it asked for through closeRequested; the event
    // is always accepted.
    if (game_)
        game_->closed();
    event->accept();
}

}  // namespace quibra::ui
