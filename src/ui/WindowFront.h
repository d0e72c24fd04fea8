#pragma once
// Bringing one of the client's windows to the user.

#include <QWidget>

namespace quibra::ui {

// Shows `window` (restored when minimized); with `activate` also raises it
// and gives it the keyboard.
inline void bringToFront(QWidget& window, bool activate = true)
{
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    if (activate) {
        window.raise();
        window.activateWindow();
    }
}

}  // namespace quibra::ui
