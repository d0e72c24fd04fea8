/*
 * Holds the server's room list in a compact table model and shows it in a sortable tree view.
 * addRow packs each row's three texts as UTF-8 into large shared blocks and records their offsets.
 * A 50 ms single-shot timer gathers new rows into one insert in flush. Sorting never moves row
 * data: order_ maps shown rows to row ids, and applyOrder installs a new order while moving
 * persistent indexes along with their rows. The panel toggles the sort on header clicks and
 * reports releases and double clicks by row.
 */
#include "ui/RoomListPanel.h"

#include "ui/PlainText.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace quibra::ui {

namespace {

// A small speech-bubble icon: filled for rooms the user is in.
QIcon roomIcon(bool joined)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x3d, 0x6f, 0xd6);
    p.setPen(QPen(blue, 1.4));
    p.setBrush(joined ? QBrush(blue) : QBrush(Qt::white));
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 3, 3);
    QPolygonF tail;
    tail << QPointF(4, 11) << QPointF(4, 14.5) << QPointF(8, 11);
    p.drawPolygon(tail);
    return QIcon(pixmap);
}

}  // namespace

RoomListModel::RoomListModel(QObject* parent)
    : QAbstractTableModel(parent), inRoom_(roomIcon(true)), other_(roomIcon(false))
{
    // A burst of rows arriving within 50 ms of the first is shown in one insert rather than one
    // insert per row.
    batch_.setSingleShot(true);
    batch_.setInterval(50);
    connect(&batch_, &QTimer::timeout, this, &RoomListModel::flush);
}

namespace {

// A block holds the texts of many rows; a row larger than this gets a block of its own size.
constexpr qsizetype kBlockBytes = 256 * 1024;

// Byte order of UTF-8 is code point order; ASCII letters compare without case.
int compareFolded(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Only ASCII A to Z are folded; other bytes, including multi-byte UTF-8, compare as raw
        // unsigned values. A text that is a prefix of a longer one sorts first: "ab" comes before
        // "ABC".
        auto fold = [](char c) { return uchar(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
        const uchar x = fold(a[i]), y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

void RoomListModel::addRow(const QString& room, const QString& users, const QString& topic, int icon)
{
    const QByteArray r = room.toUtf8(), u = users.toUtf8(), t = topic.toUtf8();
    const qsizetype size = r.size() + u.size() + t.size();
    // A new block is started when the row would pass the current block's capacity, so a row's
    // texts always lie in one block at one offset.
    if (blocks_.empty() || blocks_.back().size() + size > blocks_.back().capacity()) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(kBlockBytes, size));
    }
    QByteArray& block = blocks_.back();
    const quint32 at = quint32(block.size());
    block.append(r).append(u).append(t);
    bool ok = false;
    // The users text is parsed once for numeric sorting: " 12 " gives 12, and a text that is not a
    // number gives -1.
    const int count = users.trimmed().toInt(&ok);
    rows_.push_back({quint32(blocks_.size() - 1), at, quint32(r.size()), quint32(u.size()), quint32(t.size()),
                     ok ? count : -1, icon});
    // The timer is started by the first row of a burst and is not restarted, so a steady stream is
    // flushed in 50 ms batches rather than held back.
    if (!batch_.isActive())
        batch_.start();
}

QString RoomListModel::text(const Row& row, int column) const
{
    // The three texts lie back to back, room then users then topic, and each is found by the
    // lengths before it.
    const char* base = blocks_[row.block].constData() + row.at;
    switch (column) {
    case 0: return QString::fromUtf8(base, row.roomLen);
    case 1: return QString::fromUtf8(base + row.roomLen, row.usersLen);
    case 2: return QString::fromUtf8(base + row.roomLen + row.usersLen, row.topicLen);
    }
    return {};
}

bool RoomListModel::less(quint32 a, quint32 b) const
{
    const Row& x = rows_[a];
    const Row& y = rows_[b];
    int c = 0;
    if (sortColumn_ == 1) {
        // The users column sorts by the parsed count, so in ascending order rows whose count did
        // not parse (-1) come before 0.
        c = x.users < y.users ? -1 : x.users > y.users ? 1 : 0;
    } else {
        const char* bx = blocks_[x.block].constData() + x.at;
        const char* by = blocks_[y.block].constData() + y.at;
        if (sortColumn_ == 0)
            c = compareFolded({bx, x.roomLen}, {by, y.roomLen});
        else
            c = compareFolded({bx + x.roomLen + x.usersLen, x.topicLen}, {by + y.roomLen + y.usersLen, y.topicLen});
    }
    // Equal keys keep the order they came in, whichever way the sort goes.
    if (c == 0)
        return a < b;
    // Descending just inverts the comparison, while the tie rule above stays by row id in both
    // directions.
    return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
}

void RoomListModel::applyOrder(std::vector<quint32> order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Before the swap, each persistent index's row is turned into a row id through the old order,
    // which is the identity while order_ is empty.
    const QModelIndexList before = persistentIndexList();
    std::vector<quint32> ids;
    ids.reserve(size_t(before.size()));
    for (const QModelIndex& i : before)
        ids.push_back(order_.empty() ? quint32(i.row()) : order_[size_t(i.row())]);
    order_ = std::move(order);
    if (!before.isEmpty()) {
        // rowOf inverts the new order, from row id to shown row, so each persistent index can be
        // moved to the row where its id now sits.
        std::vector<int> rowOf(rows_.size(), -1);
        for (size_t row = 0; row < order_.size(); ++row)
            rowOf[order_[row]] = int(row);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype k = 0; k < before.size(); ++k)
            after.append(index(rowOf[ids[size_t(k)]], before[k].column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RoomListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column > 2)
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    // Only the rows already shown are sorted; rows still waiting for flush join the order there.
    std::vector<quint32> sorted(shown_);
    for (size_t i = 0; i < shown_; ++i)
        sorted[i] = quint32(i);
    std::sort(sorted.begin(), sorted.end(), [this](quint32 a, quint32 b) { return less(a, b); });
    applyOrder(std::move(sorted));
}

void RoomListModel::flush()
{
    batch_.stop();
    if (shown_ == rows_.size())
        return;
    const size_t first = shown_;
    const size_t last = rows_.size();
    // The new rows go in at the end first; a sorted list then takes them to their places.
    beginInsertRows({}, int(first), int(last) - 1);
    // With a sort active, the new ids enter order_ at the end, matching the positions the insert
    // announced.
    if (sortColumn_ >= 0)
        for (size_t i = first; i < last; ++i)
            order_.push_back(quint32(i));
    shown_ = last;
    endInsertRows();
    if (sortColumn_ >= 0) {
        std::vector<quint32> merged(order_.begin(), order_.end());
        auto less = [this](quint32 a, quint32 b) { return this->less(a, b); };
        // Only the new tail is sorted, then merged with the already sorted head. A head of [2, 0,
        // 1] and new ids 4 and 3 become one sorted order without sorting all rows again.
        std::sort(merged.begin() + qsizetype(first), merged.end(), less);
        std::inplace_merge(merged.begin(), merged.begin() + qsizetype(first), merged.end(), less);
        applyOrder(std::move(merged));
    }
}

void RoomListModel::clear()
{
    beginResetModel();
    blocks_.clear();
    rows_.clear();
    order_.clear();
    shown_ = 0;
    endResetModel();
}

QString RoomListModel::roomAt(int row) const
{
    // Rows outside 0 to rowCount-1 give an empty string.
    return row >= 0 && row < rowCount() ? text(shownRow(row), 0) : QString();
}

QString RoomListModel::topicAt(int row) const
{
    return row >= 0 && row < rowCount() ? text(shownRow(row), 2) : QString();
}

int RoomListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_);
}

int RoomListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QModelIndex RoomListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || size_t(row) >= shown_ || column >= 3)
        return {};
    return createIndex(row, column);
}

Qt::ItemFlags RoomListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || size_t(index.row()) >= shown_ || index.column() >= 3)
        return {};
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

bool RoomListModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && shown_ > 0;
}

QVariant RoomListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& r = shownRow(index.row());
    // Every column comes from the server.
    if (role == Qt::DisplayRole && index.column() >= 0 && index.column() <= 2)
        return shownPlain(text(r, index.column()));
    if (role == Qt::DecorationRole && index.column() == 0)
        return r.icon == 5 ? inRoom_ : other_;
    if (role == Qt::ToolTipRole && index.column() == 2)
        return plainToolTip(text(r, 2));
    return {};
}

QVariant RoomListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* names[] = {"Canal", "Usuarios", "Descripcion"};
    return section >= 0 && section < 3 ? QString::fromLatin1(names[section]) : QVariant();
}

RoomListPanel::RoomListPanel(QWidget* parent) : QTreeView(parent), model_(new RoomListModel(this))
{
    setObjectName(QStringLiteral("ListView2"));
    setModel(model_);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    header()->setStretchLastSection(true);
    // Server order until a header is clicked; then that column, either way.
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Clicking the column already sorted ascending makes it descending, and any other click
        // sorts that column ascending. With column 2 ascending, a click on 2 gives descending and
        // a click on 0 gives ascending.
        const Qt::SortOrder order = model_->sortColumn() == column && model_->sortOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        model_->sort(column, order);
        header()->setSortIndicatorShown(true);
        header()->setSortIndicator(column, order);
    });
    setToolTip(QStringLiteral("Todas las salas del servidor/All server rooms"));
}

void RoomListPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, so the click has already updated the current index read below.
    QTreeView::mouseReleaseEvent(event);
    QModelIndex at = indexAt(event->position().toPoint());
    // A release away from any row reports the current row instead, or -1 when there is none.
    if (!at.isValid())
        at = currentIndex();
    emit released(at.isValid() ? at.row() : -1, event->button());
}

void RoomListPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    // A double click on empty space reports row -1.
    emit rowDoubleClicked(at.isValid() ? at.row() : -1);
}

}  // namespace quibra::ui
