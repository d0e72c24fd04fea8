#pragma once

class QApplication;

namespace quibra::ui {

// Applies the client's skin (a style sheet) to every window.
void applySkin(QApplication& application);

}  // namespace quibra::ui
