#pragma once
// A user list on screen: draws a conversations::UserList row by row (icons
// 1..4, text colours, the extra columns) and reports releases and double clicks.

#include "conversations/UserList.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QTreeView>

namespace quibra::ui {

// The small icon of a user-list entry: 1 ordinary, 2 ignored, 3 the user,
// 4 listed with "@" or "+". Anything else gives a null icon.
QIcon userIcon(int number);

// Adapts a UserList to Qt's item views; follows its signals one row at a time.
class UserListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    UserListModel(conversations::UserList& list, QStringList columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // A tree view walks every row after each insertion or removal: these
    // answer without the round of virtual calls the base classes make.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QPointer<conversations::UserList> list_;
    QStringList columns_;
};

class UserListView : public QTreeView {
    Q_OBJECT
public:
    // `columns` are the headers: the nick, then "Ip Virtual", then "Estado".
    UserListView(conversations::UserList& list, const QStringList& columns, QWidget* parent = nullptr);

    UserListModel* userModel() const { return model_; }

signals:
    // A mouse button was released over the list; row is -1 when no entry is under it or selected.
    void released(int row, Qt::MouseButton button);
    void entryDoubleClicked(int row);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void holdPaints();
    void releasePaints();

    UserListModel* model_;
    // Rows arriving in a burst (a names reply comes as hundreds of lines over
    // several turns) are painted once the burst pauses, or every so often
    // while it lasts, instead of between every two slices of it.
    QTimer pause_;
    QTimer longest_;
};

}  // namespace quibra::ui
