/*
 * Lays out the composing row and keeps it in step with the main composer. Buttons, menu actions,
 * pickers and grid clicks call into FrmMain's outgoing() or composer(). Each MainComposer::changed
 * signal reruns refresh, which copies the composer's captions, font styles, chosen colours, grid
 * visibility and random mode back onto the widgets. sendNow hands the box's line to the outgoing
 * logic and clears the box only when that logic accepts the line. ColorGrid is a small painted 4 x
 * 4 widget that reports the clicked cell number.
 */
#include "ui/ComposerBar.h"

#include "compose/Composer.h"
#include "display/Renderer.h"
#include "ui/ColorCombo.h"
#include "ui/MessageInput.h"

#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace quibra::ui {

using compose::MainComposer;

namespace {

QToolButton* styleButton(const QString& text, const QString& tip, const QString& name)
{
    // The button is created without a parent; adding it to the row below gives it one.
    auto* b = new QToolButton;
    b->setText(text);
    b->setToolTip(tip);
    b->setObjectName(name);
    return b;
}

}  // namespace

ComposerBar::ComposerBar(app::FrmMain& logic, QWidget* parent) : QWidget(parent), logic_(logic)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    bold_ = styleButton(QStringLiteral("N"), QStringLiteral("Negrita/Bold"), QStringLiteral("cmdBold"));
    underline_ = styleButton(QStringLiteral("S"), QStringLiteral("Subrayada/Underline"), QStringLiteral("cmdUnderline"));
    italic_ = styleButton(QStringLiteral("I"), QStringLiteral("Italica / Italic"), QStringLiteral("cmdItalic"));
    connect(bold_, &QToolButton::clicked, this, [this] { logic_.outgoing().toggleBold(); });
    connect(underline_, &QToolButton::clicked, this, [this] { logic_.outgoing().toggleUnderline(); });
    connect(italic_, &QToolButton::clicked, this, [this] { logic_.outgoing().toggleItalic(); });

    auto* input = new MessageInput;
    // Tab completion reads the main room's nicks through this lambda whenever it asks, rather than
    // from a list copied now.
    input->setNickSource([this] { return logic_.mainRoom().list().nicks(); });
    message_ = input;
    message_->setObjectName(QStringLiteral("txtChatMsg"));
    connect(message_, &QLineEdit::returnPressed, this, &ComposerBar::sendNow);

    send_ = new QPushButton(QStringLiteral("Enviar"));
    send_->setObjectName(QStringLiteral("cmdChat"));
    // A right click on "Enviar" opens the "Colores" menu at the click point; see the connection
    // further down.
    send_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A click sends and leaves the focus in the message box.
    send_->setFocusPolicy(Qt::NoFocus);
    connect(send_, &QPushButton::clicked, this, &ComposerBar::sendNow);

    colors_ = new QMenu(QStringLiteral("Colores"), this);
    gridAction_ = colors_->addAction(QStringLiteral("Insertar Colores"));
    connect(gridAction_, &QAction::triggered, this, [this] { logic_.composer().toggleGrid(); });
    QMenu* random = colors_->addMenu(QStringLiteral("Colores Aleatorios"));
    // An action group is exclusive by default, so checking one random mode unchecks the other two.
    auto* group = new QActionGroup(this);
    const std::pair<const char*, MainComposer::RandomMode> modes[] = {
        {"Palabras", MainComposer::RandomMode::Words},
        {"Letras", MainComposer::RandomMode::Letters},
        {"Escritura Normal", MainComposer::RandomMode::Normal},
    };
    for (const auto& [caption, mode] : modes) {
        QAction* a = random->addAction(QString::fromLatin1(caption));
        a->setCheckable(true);
        group->addAction(a);
        // refresh picks an action by int(c.randomMode()). The order of this list must therefore
        // follow the numeric order of RandomMode.
        randomActions_.append(a);
        // This copies the structured binding into the lambda, because a structured binding cannot
        // be captured by name before C++20.
        connect(a, &QAction::triggered, this, [this, mode = mode] { logic_.composer().setRandomMode(mode); });
    }
    connect(send_, &QPushButton::customContextMenuRequested, this,
            [this](const QPoint& at) { colors_->popup(send_->mapToGlobal(at)); });

    foreMix_ = styleButton(QStringLiteral("Mix"), QStringLiteral("Colores Alternos/Ramdom Color"), QStringLiteral("cmdMixFore"));
    backMix_ = styleButton(QStringLiteral("Mix"), QStringLiteral("Colores Alternos/Ramdom Color"), QStringLiteral("cmdMixBack"));
    connect(foreMix_, &QToolButton::clicked, this, [this] { logic_.composer().toggleForeMix(); });
    connect(backMix_, &QToolButton::clicked, this, [this] { logic_.composer().toggleBackMix(); });

    fore_ = new QComboBox;
    fore_->setObjectName(QStringLiteral("ImageCombo1"));
    fillColorCombo(fore_, false);
    back_ = new QComboBox;
    back_->setObjectName(QStringLiteral("ImageCombo2"));
    fillColorCombo(back_, true);
    // activated fires only on a user's choice, not on the setCurrentIndex calls in refresh.
    // Refreshing therefore never feeds a choice back into the composer.
    connect(fore_, &QComboBox::activated, this, [this](int index) {
        logic_.composer().chooseFore(colorComboEntry(fore_, index));
    });
    connect(back_, &QComboBox::activated, this, [this](int index) {
        logic_.composer().chooseBack(colorComboEntry(back_, index));
    });

    grid_ = new ColorGrid;
    grid_->setVisible(false);
    connect(grid_, &ColorGrid::cellClicked, this, [this](int cell) {
        // The colour code goes in at the cursor, and the focus returns to the box so typing can go
        // on.
        message_->insert(compose::gridCellCode(cell));
        message_->setFocus();
    });

    row->addWidget(bold_);
    row->addWidget(underline_);
    row->addWidget(italic_);
    row->addWidget(message_, 1);
    row->addWidget(send_);
    row->addWidget(grid_);
    row->addSpacing(6);
    row->addWidget(foreMix_);
    row->addWidget(fore_);
    row->addWidget(backMix_);
    row->addWidget(back_);

    // The constructor calls refresh once by hand so the widgets show the composer's state before
    // its first change.
    connect(&logic_.composer(), &MainComposer::changed, this, &ComposerBar::refresh);
    refresh();
}

void ComposerBar::sendNow()
{
    const QString line = message_->text();
    // Only an accepted line is kept in the box's history and cleared. When cmdChat_Click returns
    // false, the text stays in the box for editing.
    if (logic_.outgoing().cmdChat_Click(line)) {
        // This cast holds because message_ was created as a MessageInput in the constructor.
        static_cast<MessageInput*>(message_)->rememberSent(line);
        message_->clear();
    }
    message_->setFocus();
}

void ComposerBar::mention(const QString& nick)
{
    // The mention is appended at the end of the text, wherever the cursor is.
    message_->setText(message_->text() + compose::mention(nick));
}

void ComposerBar::refresh()
{
    const MainComposer& c = logic_.composer();
    bold_->setText(c.boldCaption());
    underline_->setText(c.underlineCaption());
    italic_->setText(c.italicCaption());
    QFont font = message_->font();
    // The box's own font mirrors the active style codes. A non-empty Bold code, for example, shows
    // the typed text in bold.
    font.setBold(!c.codes().Bold.isEmpty());
    font.setUnderline(!c.codes().Underline.isEmpty());
    font.setItalic(!c.codes().Italic.isEmpty());
    message_->setFont(font);
    foreMix_->setText(c.foreMixCaption());
    backMix_->setText(c.backMixCaption());
    // Items are added in entry order, so entry 5 sits at index 4. Entry 0, or an entry findData
    // cannot find (-1), leaves the picker with nothing selected.
    auto select = [](QComboBox* combo, int entry) {
        const int index = combo->findData(entry);
        combo->setCurrentIndex(entry == 0 ? -1 : index);
    };
    select(fore_, c.foreEntry());
    select(back_, c.backEntry());
    gridAction_->setText(c.gridMenuCaption());
    grid_->setVisible(c.gridShown());
    // Checking the current mode's action makes the exclusive group uncheck the others.
    randomActions_.value(int(c.randomMode()))->setChecked(true);
}

ColorGrid::ColorGrid(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // The size is fixed at the hint, 68 x 68 pixels with 17-pixel cells.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Insertar color"));
}

int ColorGrid::cellAt(const QPoint& p) const
{
    // Integer division maps a pixel to its cell. For example, (40, 20) gives column 2, row 1, and
    // so cell 6.
    const int column = p.x() / kCell;
    const int row = p.y() / kCell;
    // Points past the last cell, such as x = 68 (column 4), give -1.
    if (column < 0 || column > 3 || row < 0 || row > 3)
        return -1;
    return 4 * row + column;
}

void ColorGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int cell = 0; cell < 16; ++cell) {
        // Cells are in row-major order: cell n is at column n % 4 and row n / 4, so cell 6 is the
        // third square of the second row.
        const QRect r((cell % 4) * kCell, (cell / 4) * kCell, kCell, kCell);
        const QString name = display::ColorName(cell);
        // A colour without a name is painted white.
        painter.fillRect(r, QColor::fromString(name.isEmpty() ? QStringLiteral("white") : name));
        painter.setPen(QColor(0xc0, 0xc8, 0xd8));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The hovered cell gets a 2-pixel frame inset by one pixel, so the frame stays inside the
    // cell's own square.
    if (hover_ >= 0) {
        painter.setPen(QPen(QColor(0x1d, 0x3f, 0x8a), 2));
        painter.drawRect(QRect((hover_ % 4) * kCell + 1, (hover_ / 4) * kCell + 1, kCell - 2, kCell - 2));
    }
}

void ColorGrid::mouseMoveEvent(QMouseEvent* event)
{
    const int cell = cellAt(event->position().toPoint());
    // The grid repaints only when the pointer crosses into another cell, not on every move.
    if (cell != hover_) {
        hover_ = cell;
        update();
    }
}

void ColorGrid::mousePressEvent(QMouseEvent* event)
{
    const int cell = cellAt(event->position().toPoint());
    if (cell >= 0)
        emit cellClicked(cell);
}

void ColorGrid::leaveEvent(QEvent*)
{
    // Leaving the grid clears the hover frame.
    hover_ = -1;
    update();
}

}  // namespace quibra::ui
