/*
 * Draws the emoticon picker as one custom-painted widget and sends its clicks to the main message
 * box. IconGrid loads one SVG renderer per emoticon from the bundled resources. It paints the
 * emoticons into squares of kCell pixels, compose::kIconColumns to a row, and tracks the square
 * under the pointer for a highlight and a tooltip. A left click inside the grid emits cellClicked
 * with a cell index. IconosView turns that index into an emoticon code and inserts it into the
 * message box, which it holds by QPointer.
 */
#include "ui/IconosView.h"

#include "compose/FrmIcon.h"
#include "ui/PlainText.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

// Q_INIT_RESOURCE cannot be expanded inside a namespace, so it sits in this file-scope helper that
// the constructor calls.
static void registerBundledEmoticons()
{
    Q_INIT_RESOURCE(quibra_images);
}

namespace quibra::ui {

IconGrid::IconGrid(QWidget* parent) : QWidget(parent)
{
    registerBundledEmoticons();
    setObjectName(QStringLiteral("Picture1"));
    setMouseTracking(true);
    // The size is fixed to sizeHint: kIconColumns cells wide and kRows cells high, so with kRows 9
    // and kCell 32 the grid is 288 pixels tall.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    for (int n = 0; n < compose::iconCount(); ++n) {
        // The file name is the index padded to two digits, so emoticon 7 reads
        // ":/quibra/emoticons/07.svg". Each renderer is parented to the grid and is deleted with
        // it. A missing file leaves a renderer that is not valid.
        auto* renderer = new QSvgRenderer(QStringLiteral(":/quibra/emoticons/%1.svg").arg(n, 2, 10, QLatin1Char('0')),
                                          this);
        pictures_.push_back(renderer);
    }
}

IconGrid::~IconGrid() = default;

QSize IconGrid::sizeHint() const
{
    return {compose::kIconColumns * kCell, kRows * kCell};
}

bool IconGrid::hasPicture(int n) const
{
    // The bounds check lets callers pass -1 (no hover) or any index without touching pictures_ out
    // of range.
    return n >= 0 && n < int(pictures_.size()) && pictures_[std::size_t(n)]->isValid();
}

void IconGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const int margin = 4;
    for (int n = 0; n < compose::iconCount(); ++n) {
        // Index n lands in column n % kIconColumns and row n / kIconColumns; with 5 columns, index
        // 7 is column 2, row 1, at (64, 32).
        const QRect cell((n % compose::kIconColumns) * kCell, (n / compose::kIconColumns) * kCell, kCell, kCell);
        if (hasPicture(n)) {
            // The 4-pixel margin shrinks the drawing to a 24x24 square inside each 32-pixel cell.
            pictures_[std::size_t(n)]->render(&painter, QRectF(cell.adjusted(margin, margin, -margin, -margin)));
        } else {
            // No picture: the code itself.
            painter.setPen(Qt::black);
            painter.drawText(cell, Qt::AlignCenter, compose::iconCode(n));
        }
    }
    // The grid lines are drawn after the pictures so they lie on top. Only the interior lines are
    // drawn, starting from 1.
    painter.setPen(QColor(0xe0, 0xe4, 0xec));
    for (int c = 1; c < compose::kIconColumns; ++c)
        painter.drawLine(c * kCell, 0, c * kCell, height());
    for (int r = 1; r < kRows; ++r)
        painter.drawLine(0, r * kCell, width(), r * kCell);
    if (hover_ >= 0) {
        painter.setPen(QPen(QColor(0x1d, 0x3f, 0x8a), 2));
        // The highlight is inset by one pixel, so the 2-pixel pen stays inside the hovered cell.
        painter.drawRect(QRect((hover_ % compose::kIconColumns) * kCell + 1, (hover_ / compose::kIconColumns) * kCell + 1,
                               kCell - 2, kCell - 2));
    }
}

void IconGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A point outside the widget counts as no cell (-1), which clears the highlight.
    const int cell = rect().contains(p) ? compose::iconCell(p.x(), p.y(), kCell) : -1;
    // Moves within the same cell change nothing, so no repaint or tooltip reset happens for them.
    if (cell == hover_)
        return;
    hover_ = cell;
    setToolTip(plainToolTip(compose::iconCode(cell)));
    update();
}

void IconGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (rect().contains(p))
        emit cellClicked(compose::iconCell(p.x(), p.y(), kCell));
}

void IconGrid::leaveEvent(QEvent*)
{
    // Leaving the widget removes the highlight, since no further move event would clear it.
    hover_ = -1;
    update();
}

IconosView::IconosView(QLineEdit* messageBox, QWidget* parent) : QDialog(parent), messageBox_(messageBox)
{
    setObjectName(QStringLiteral("frmicon"));
    setWindowTitle(QStringLiteral(" Iconos"));
    if (parent)
        setWindowIcon(parent->windowIcon());
    setModal(false);
    grid_ = new IconGrid;
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(grid_);
    connect(grid_, &IconGrid::cellClicked, this, [this](int cell) {
        const QString code = compose::iconCode(cell);
        // Cells without a code, or a message box that no longer exists, insert nothing.
        if (code.isEmpty() || !messageBox_)
            return;
        // QLineEdit::insert replaces any selection and puts the text at the caret.
        messageBox_->insert(code);
    });
}

}  // namespace quibra::ui
