#include "ui/RoomListPanel.h"

#include "ui/PlainText.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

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
    batch_.setSingleShot(true);
    batch_.setInterval(50);
    connect(&batch_, &QTimer::timeout, this, &RoomListModel::flush);
}

void RoomListModel::addRow(const QString& room, const QString& users, const QString& topic, int icon)
{
    waiting_.push_back({room, users, topic, icon});
    if (!batch_.isActive())
        batch_.start();
}

void RoomListModel::flush()
{
    batch_.stop();
    if (waiting_.empty())
        return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(waiting_.size()) - 1);
    for (Row& r : waiting_)
        rows_.push_back(std::move(r));
    endInsertRows();
    waiting_.clear();
}

void RoomListModel::clear()
{
    beginResetModel();
    rows_.clear();
    waiting_.clear();
    endResetModel();
}

QString RoomListModel::roomAt(int row) const
{
    return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)].room : QString();
}

QString RoomListModel::topicAt(int row) const
{
    return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)].topic : QString();
}

int RoomListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int RoomListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant RoomListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row& r = rows_[std::size_t(index.row())];
    // Every column comes from the server.
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return shownPlain(r.room);
        case 1: return shownPlain(r.users);
        case 2: return shownPlain(r.topic);
        }
    }
    if (role == Qt::DecorationRole && index.column() == 0)
        return r.icon == 5 ? inRoom_ : other_;
    if (role == Qt::ToolTipRole && index.column() == 2)
        return plainToolTip(r.topic);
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
    setToolTip(QStringLiteral("Todas las salas del servidor/All server rooms"));
}

void RoomListPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid())
        at = currentIndex();
    emit released(at.isValid() ? at.row() : -1, event->button());
}

void RoomListPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    emit rowDoubleClicked(at.isValid() ? at.row() : -1);
}

}  // namespace quibra::ui
