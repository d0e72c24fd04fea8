#pragma once
// A secondary room's window as the user sees it: chat view, user list, count,
// input box, style buttons and colour pickers, menus "Archivo" and "Acciones".
// It only draws FrmRoom's state and forwards what the user does; it goes away
// when the room window closes.

#include "conversations/FrmRoom.h"
#include "ui/ConversationWindowView.h"

#include <QPointer>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;

namespace quibra::ui {

class UserListView;

class RoomWindowView : public ConversationWindowView {
    Q_OBJECT
public:
    // `chatView` is the widget of the room's view; the window takes it over.
    RoomWindowView(conversations::FrmRoom& logic, QWidget* chatView, QWidget* parent = nullptr);

    UserListView* userList() const { return users_; }
    QLineEdit* countBox() const { return count_; }
    QToolButton* boldButton() const { return bold_; }
    QToolButton* underlineButton() const { return underline_; }
    QToolButton* italicButton() const { return italic_; }
    QComboBox* foreColorPicker() const { return fore_; }
    QComboBox* backColorPicker() const { return back_; }
    QAction* scrollAction() const { return scroll_; }

    // Opens the user list's pop-up for the entry last released on, at `globalPos`.
    QMenu* openUserPopup(const QPoint& globalPos);

private:
    void buildMenus();
    QWidget* buildCentral();
    QWidget* buildStylePanel();
    void refreshStyles();
    void refreshCount();
    void onListReleased(int row, Qt::MouseButton button);

    QPointer<conversations::FrmRoom> logic_;
    UserListView* users_ = nullptr;
    QLineEdit* count_ = nullptr;
    QToolButton* bold_ = nullptr;
    QToolButton* underline_ = nullptr;
    QToolButton* italic_ = nullptr;
    QComboBox* fore_ = nullptr;
    QComboBox* back_ = nullptr;
    QAction* scroll_ = nullptr;
};

}  // namespace quibra::ui
