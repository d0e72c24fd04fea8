#pragma once
// The robot panel of the main window's left stack: the list of lines and the
// buttons that load, start, stop and empty it. It draws app::Robot's state.

#include "app/Robot.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quibra::ui {

class RobotView : public QWidget {
    Q_OBJECT
public:
    // `back` shows the chat view again ("X").
    RobotView(app::Robot& robot, std::function<void()> back, QWidget* parent = nullptr);

    QPushButton* abrirButton() const { return abrir_; }
    QPushButton* iniciarButton() const { return iniciar_; }
    QPushButton* detenerButton() const { return detener_; }
    QPushButton* limpiarButton() const { return limpiar_; }
    QPushButton* backButton() const { return back_; }
    QListWidget* list() const { return list_; }

private:
    void refreshLines();
    void refreshSelection(int index);

    app::Robot& robot_;
    QPushButton* abrir_ = nullptr;
    QPushButton* iniciar_ = nullptr;
    QPushButton* detener_ = nullptr;
    QPushButton* limpiar_ = nullptr;
    QPushButton* back_ = nullptr;
    QListWidget* list_ = nullptr;
};

}  // namespace quibra::ui
