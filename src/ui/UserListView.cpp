/*
 * Shows a conversations::UserList in a QTreeView. The user icons are drawn with a painter, cached
 * once per number, and drawn at two pixel ratios. UserListModel turns each list signal into the
 * matching begin/end model call and answers index, flag and child queries with direct bounds
 * checks. UserListView stops painting while a multi-row burst arrives. It paints again once the
 * burst pauses, once a hold has lasted its longest, or once the user scrolls.
 */
#include "ui/UserListView.h"

#include "ui/PlainText.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>

#include <array>
#include <cmath>
#include <numbers>

namespace quibra::ui {

using conversations::UserList;

namespace {

// drawPerson and the star coordinates assume this 16-by-16 logical square.
constexpr int kIconSide = 16;

// A head and shoulders, the shape every user icon shares.
void drawPerson(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(fill.darker(135), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(5, 1.5, 6, 6));
    QPainterPath body;
    body.moveTo(2, 15);
    body.cubicTo(2, 9.5, 5, 8.5, 8, 8.5);
    body.cubicTo(11, 8.5, 14, 9.5, 14, 15);
    body.closeSubpath();
    p.drawPath(body);
}

QPixmap canvas(qreal ratio)
{
    // The pixel size is multiplied by `ratio` while the device pixel ratio is set to match, so
    // painters still draw in 16-unit coordinates; a ratio of 2.0 gives a 32-by-32 pixmap.
    QPixmap pixmap(QSize(kIconSide, kIconSide) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon drawIcon(int number)
{
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap = canvas(ratio);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        switch (number) {
        case conversations::kIconUser:
            drawPerson(p, QColor(0x6f, 0x8f, 0xc9));
            break;
        case conversations::kIconIgnored:
            drawPerson(p, QColor(0xb4, 0xb8, 0xc0));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0xd9, 0x3b, 0x3b), 1.8));
            p.drawEllipse(QRectF(8.5, 8.5, 6.5, 6.5));
            p.drawLine(QPointF(9.6, 14), QPointF(14, 9.6));
            break;
        case conversations::kIconOwn: {
            drawPerson(p, QColor(0x3d, 0x6f, 0xd6));
            // A small star: this one is you.
            QPainterPath star;
            const QPointF c(12.5, 3.5);
            // Ten points alternate between an outer radius of 3.3 (even i) and an inner radius of
            // 1.4 (odd i), stepping by pi/5. Because y grows downward, i = 0 sits straight above
            // the centre at (12.5, 0.2).
            for (int i = 0; i < 10; ++i) {
                const qreal r = i % 2 ? 1.4 : 3.3;
                const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
                const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
                // The first point starts the path and the rest extend it.
                i ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.setPen(QPen(QColor(0xc7, 0x8a, 0x00), 0.8));
            p.setBrush(QColor(0xff, 0xc8, 0x2e));
            p.drawPath(star);
            break;
        }
        case conversations::kIconPrefixed:
            drawPerson(p, QColor(0xe0, 0x8a, 0x1e));
            // A badge for operators and voiced users.
            p.setPen(QPen(QColor(0x2f, 0x5b, 0xb8), 0.8));
            p.setBrush(QColor(0x4b, 0x7e, 0xe3));
            p.drawEllipse(QRectF(10, 9.5, 5.5, 5.5));
            break;
        default:
            // A number with no case returns a null icon before any pixmap is added.
            return {};
        }
        // The painter is ended before the pixmap is copied into the icon, so the copy holds the
        // finished drawing.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QColor listColor(int value)
{
    // The low byte is red, the next is green and the third is blue; for example, 0x0080FF gives
    // red 255, green 128, blue 0.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace

QIcon userIcon(int number)
{
    // With five slots, numbers 1 to 4 index the array directly and slot 0 stays unused. Each icon
    // is drawn on first use only.
    static std::array<QIcon, 5> cache;
    if (number < 1 || number > 4)
        return {};
    QIcon& icon = cache[size_t(number)];
    if (icon.isNull())
        icon = drawIcon(number);
    return icon;
}

UserListModel::UserListModel(UserList& list, QStringList columns, QObject* parent)
    : QAbstractTableModel(parent), list_(&list), columns_(std::move(columns))
{
    // Each UserList notification is paired with Qt's begin/end call, so views see the row counts
    // change in the required order.
    connect(&list, &UserList::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&list, &UserList::rowsInserted, this, [this] { endInsertRows(); });
    connect(&list, &UserList::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(&list, &UserList::rowRemoved, this, [this] { endRemoveRows(); });
    connect(&list, &UserList::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    connect(&list, &UserList::aboutToBeCleared, this, [this] { beginResetModel(); });
    connect(&list, &UserList::cleared, this, [this] { endResetModel(); });
    // The list may go before its window: show nothing rather than a dangling list.
    connect(&list, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int UserListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !list_ ? 0 : list_->count();
}

int UserListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QModelIndex UserListModel::index(int row, int column, const QModelIndex& parent) const
{
    // The indexes are flat table cells: a valid parent, a null list or an out-of-range row or
    // column gives an invalid index.
    if (parent.isValid() || !list_ || row < 0 || column < 0 || row >= list_->count() || column >= columns_.size())
        return {};
    return createIndex(row, column);
}

Qt::ItemFlags UserListModel::flags(const QModelIndex& index) const
{
    // This rejects indexes from another model and rows that no longer exist after the list shrank.
    if (!index.isValid() || index.model() != this || !list_ || index.row() >= list_->count() ||
        index.column() >= columns_.size())
        return {};
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

bool UserListModel::hasChildren(const QModelIndex& parent) const
{
    // Only the root has children, and only when there are rows and columns.
    return !parent.isValid() && list_ && list_->count() > 0 && !columns_.isEmpty();
}

QVariant UserListModel::data(const QModelIndex& index, int role) const
{
    if (!list_ || !index.isValid() || index.row() >= list_->count())
        return {};
    const conversations::UserEntry& e = list_->at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        // All three come from the server.
        QString text;
        switch (index.column()) {
        case 0: text = e.nick; break;
        case 1: text = e.virtualIp; break;
        case 2: text = e.state; break;
        default: return {};
        }
        // Tooltip and display text go through different PlainText helpers.
        return role == Qt::ToolTipRole ? plainToolTip(text) : shownPlain(text);
    }
    case Qt::DecorationRole:
        // Only the nick column carries the icon; a number that userIcon does not accept shows no
        // icon.
        return index.column() == 0 ? QVariant(userIcon(e.icon)) : QVariant();
    case Qt::ForegroundRole:
        // The default colour returns no foreground, so the view's palette applies.
        return e.color == conversations::kDefaultColor ? QVariant() : QVariant(listColor(e.color));
    default:
        return {};
    }
}

QVariant UserListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columns_.value(section);
    return {};
}

namespace {
// How long arriving rows may go unpainted: until the rows stop for a moment,
// and never longer than a blink, so a long burst still shows them filling in.
constexpr int kBurstPauseMs = 30;
constexpr int kLongestHoldMs = 150;
}  // namespace

UserListView::UserListView(UserList& list, const QStringList& columns, QWidget* parent)
    : QTreeView(parent), model_(new UserListModel(list, columns, this))
{
    setObjectName(QStringLiteral("ListView1"));
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // keeps a list of thousands quick to lay out
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(kIconSide, kIconSide));
    // The nick takes what the other columns leave; they stay narrow and show
    // their full text as a tooltip.
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setMinimumSectionSize(40);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Every column after the nick starts 84 pixels wide and stays resizable by hand.
    for (int column = 1; column < columns.size(); ++column) {
        header()->setSectionResizeMode(column, QHeaderView::Interactive);
        header()->resizeSection(column, 84);
    }
    // Both timers are single-shot, and either timeout ends the hold.
    pause_.setSingleShot(true);
    pause_.setInterval(kBurstPauseMs);
    longest_.setSingleShot(true);
    longest_.setInterval(kLongestHoldMs);
    connect(&pause_, &QTimer::timeout, this, &UserListView::releasePaints);
    connect(&longest_, &QTimer::timeout, this, &UserListView::releasePaints);
    // A reader scrolling meanwhile sees the rows at once.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        // This only acts while a hold is running.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (longest_.isActive())
                releasePaints();
        });
    }
    // Batches of rows come from names replies; a single JOIN is painted at once.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // A batch of rows starts or extends a hold, and so does a lone row that arrives during
        // one. For example, rows 0 to 49 from a names reply start a hold, while a single JOIN at
        // row 50 with no hold running is painted at once.
        if (last > first || longest_.isActive())
            holdPaints();
    });
}

void UserListView::holdPaints()
{
    // A hidden view paints nothing anyway, so it never disables updates.
    if (!isVisible())
        return;
    // Restarting `pause_` on each batch releases the paints 30 ms after the last batch.
    pause_.start();
    // `longest_` is not restarted during a hold, so painting resumes at most 150 ms after the hold
    // began.
    if (longest_.isActive())
        return;
    longest_.start();
    setUpdatesEnabled(false);
}

void UserListView::releasePaints()
{
    // Both timers are stopped, so the other one cannot end a later hold early.
    pause_.stop();
    longest_.stop();
    setUpdatesEnabled(true);  // repaints what changed meanwhile
}

void UserListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class runs first, so the current index already reflects this click when it is used
    // as the fallback.
    QTreeView::mouseReleaseEvent(event);
    QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid())
        at = currentIndex();
    emit released(at.isValid() ? at.row() : -1, event->button());
}

void UserListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    // A double click in empty space emits nothing.
    if (at.isValid())
        emit entryDoubleClicked(at.row());
}

}  // namespace quibra::ui
