#pragma once
// The box a message is typed in. Tab stays in the box: it never moves the
// focus to a button, where the next blank would press it and send a
// half-typed line. Tab completes a nick from the window's list instead, and
// Up and Down walk the lines sent from this box.

#include "compose/InputHistory.h"
#include "compose/NickCompleter.h"

#include <QLineEdit>

#include <functional>

namespace quibra::ui {

class MessageInput : public QLineEdit {
    Q_OBJECT
public:
    explicit MessageInput(QWidget* parent = nullptr);

    // Where Tab takes its nicks from, in list order (none: Tab completes nothing).
    void setNickSource(std::function<QStringList()> nicks) { nicks_ = std::move(nicks); }
    // A line went out from this box: Up brings it back.
    void rememberSent(const QString& line) { history_.add(line); }
    const compose::InputHistory& history() const { return history_; }

signals:
    // Tab (or Shift+Tab, `forward` false) was pressed in the box.
    void tabPressed(bool forward);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts `text` in the box as an edit of the user's, the caret at `cursor`.
    void replaceText(const QString& text, int cursor);

    std::function<QStringList()> nicks_;
    compose::NickCompleter completer_;
    compose::InputHistory history_;
};

}  // namespace quibra::ui
