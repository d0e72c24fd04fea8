#pragma once
// The "Archivo" menu every conversation window shares: "Guardar" and "Cerrar".

#include <functional>

class QMenu;
class QMenuBar;

namespace quibra::ui {

QMenu* addArchivoMenu(QMenuBar* bar, std::function<void()> save, std::function<void()> close);

}  // namespace quibra::ui
