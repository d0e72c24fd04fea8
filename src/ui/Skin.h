#pragma once

#include <QColor>

class QApplication;

namespace quibra::ui {

// Applies the client's skin (a style sheet) to every window.
void applySkin(QApplication& application);

// The background of a chat message that names the user: a light shade of the
// skin's accent, so every text colour stays readable on it.
inline QColor mentionBackground()
{
    return QColor(0xdf, 0xe8, 0xfb);
}

}  // namespace quibra::ui
