/*
 * Adds the "Archivo" menu to a menu bar and wires "Guardar" and "Cerrar" to the given callbacks.
 * The menu is the context of both connections, so they end when the menu is destroyed. "Guardar"
 * uses the platform's standard Save shortcut.
 */
#include "ui/ConversationMenus.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace quibra::ui {

QMenu* addArchivoMenu(QMenuBar* bar, std::function<void()> save, std::function<void()> close)
{
    QMenu* archivo = bar->addMenu(QStringLiteral("&Archivo"));
    QAction* saveAction = archivo->addAction(QStringLiteral("Guardar"));
    saveAction->setShortcut(QKeySequence::Save);
    QObject::connect(saveAction, &QAction::triggered, archivo, std::move(save));
    archivo->addSeparator();
    QAction* closeAction = archivo->addAction(QStringLiteral("Cerrar"));
    QObject::connect(closeAction, &QAction::triggered, archivo, std::move(close));
    return archivo;
}

}  // namespace quibra::ui
