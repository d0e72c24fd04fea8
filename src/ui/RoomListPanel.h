#pragma once
// The server's room list in the main window's side panel: "Canal",
// "Usuarios", "Descripcion", icon 5 for rooms the user is in, 6 for the rest.
// Rows arriving in a burst (a list of 50,000 rooms) are appended in batches;
// their texts are kept packed as UTF-8 in large blocks, and a click on a
// header sorts by that column, rows still arriving included.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QIcon>
#include <QTimer>
#include <QTreeView>

#include <vector>

namespace quibra::ui {

class RoomListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RoomListModel(QObject* parent = nullptr);

    void addRow(const QString& room, const QString& users, const QString& topic, int icon);
    void clear();
    // Applies the rows waiting for the next batch now.
    void flush();
    // A shown row's name and topic as the server sent them (empty past the end).
    QString roomAt(int row) const;
    QString topicAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Answered directly for the tree view's walk over every row after each batch.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Sorts the shown rows and keeps every later batch in that order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

private:
    // Where one row's texts sit in the blocks; the user count is parsed once
    // for sorting.
    struct Row {
        quint32 block;
        quint32 at;
        quint32 roomLen;
        quint32 usersLen;
        quint32 topicLen;
        qint32 users;
        int icon;
    };
    QString text(const Row& row, int column) const;
    const Row& shownRow(int row) const { return rows_[order_.empty() ? size_t(row) : order_[size_t(row)]]; }
    bool less(quint32 a, quint32 b) const;
    void applyOrder(std::vector<quint32> order);

    std::vector<QByteArray> blocks_;
    std::vector<Row> rows_;
    // Rows past the shown count wait for the next batch.
    size_t shown_ = 0;
    // The shown rows in sorted order by their place in rows_; empty when unsorted.
    std::vector<quint32> order_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QTimer batch_;
    QIcon inRoom_;
    QIcon other_;
};

class RoomListPanel : public QTreeView {
    Q_OBJECT
public:
    explicit RoomListPanel(QWidget* parent = nullptr);
    RoomListModel* roomModel() const { return model_; }

signals:
    // A mouse button was released over the list; row is -1 when no row is under it or selected.
    void released(int row, Qt::MouseButton button);
    // A double click; row is -1 over an empty area.
    void rowDoubleClicked(int row);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    RoomListModel* model_;
};

}  // namespace quibra::ui
