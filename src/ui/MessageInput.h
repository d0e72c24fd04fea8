#pragma once
// The box a message is typed in. Tab stays in the box: it never moves the
// focus to a button, where the next blank would press it and send a
// half-typed line.

#include <QLineEdit>

namespace quibra::ui {

class MessageInput : public QLineEdit {
    Q_OBJECT
public:
    explicit MessageInput(QWidget* parent = nullptr);

signals:
    // Tab (or Shift+Tab, `forward` false) was pressed in the box.
    void tabPressed(bool forward);

protected:
    bool focusNextPrevChild(bool next) override;
};

}  // namespace quibra::ui
