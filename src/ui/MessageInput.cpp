#include "ui/MessageInput.h"

namespace quibra::ui {

MessageInput::MessageInput(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Escribe tu mensaje..."));
}

bool MessageInput::focusNextPrevChild(bool next)
{
    emit tabPressed(next);
    // Handled: the focus stays here.
    return true;
}

}  // namespace quibra::ui
