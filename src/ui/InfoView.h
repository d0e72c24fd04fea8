#pragma once
// The information window `frminf`: a room's topic from the room list, under
// the caption "Sala : " + the room.

#include "app/RoomListMenu.h"

#include <QDialog>
#include <QPointer>

class QPlainTextEdit;

namespace quibra::ui {

class InfoView : public QDialog {
    Q_OBJECT
public:
    explicit InfoView(app::RoomListMenu& logic, QWidget* parent = nullptr);

    QPlainTextEdit* textBox() const { return box_; }
    // What the logic's request for the room's information does.
    void bringUp();

private:
    void refresh();

    QPointer<app::RoomListMenu> logic_;
    QPlainTextEdit* box_;
};

}  // namespace quibra::ui
