#pragma once
// The server's room list in the main window's side panel: "Canal",
// "Usuarios", "Descripcion", icon 5 for rooms the user is in, 6 for the rest.
// Rows arriving in a burst (a list of 50,000 rooms) are appended in batches.

#include <QAbstractTableModel>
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
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        QString room, users, topic;
        int icon;
    };
    std::vector<Row> rows_;
    std::vector<Row> waiting_;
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
