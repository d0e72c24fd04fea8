/*
 * Routes Tab to the nick completer and Up and Down to the sent-line history. Both results go
 * through replaceText, so the user can undo them like typing.
 */
#include "ui/MessageInput.h"

#include <QKeyEvent>

namespace quibra::ui {

MessageInput::MessageInput(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Escribe tu mensaje..."));
}

bool MessageInput::focusNextPrevChild(bool next)
{
    if (nicks_) {
        if (const auto done = completer_.complete(text(), cursorPosition(), nicks_(), next))
            replaceText(done->text, done->cursor);
    }
    emit tabPressed(next);
    // Handled: the focus stays here.
    return true;
}

void MessageInput::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked out so that the number pad's arrows count as plain Up and Down;
    // any other modifier leaves the key to QLineEdit.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const std::optional<QString> line =
            event->key() == Qt::Key_Up ? history_.older(text()) : history_.newer(text());
        if (line)
            replaceText(*line, int(line->size()));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MessageInput::replaceText(const QString& text, int cursor)
{
    // An edit like typing: it can be undone, and textEdited tells whoever
    // follows the box.
    selectAll();
    insert(text);
    setCursorPosition(cursor);
}

}  // namespace quibra::ui
