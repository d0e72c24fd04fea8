#pragma once
// The multi-private sender's window: the message, the refresh and selection
// buttons, the pause, the list of nicks with their tick boxes and the
// progress bar. Closing the window stops a run and unloads it.

#include "services/FrmMultiPrivados.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace quibra::ui {

class MultiPrivadosView : public QDialog {
    Q_OBJECT
public:
    explicit MultiPrivadosView(services::FrmMultiPrivados& logic, QWidget* parent = nullptr);

    QLineEdit* Text1() const { return Text1_; }
    QPushButton* actualizarSala() const { return actualizarSala_; }
    QPushButton* actualizarTodos() const { return actualizarTodos_; }
    QPushButton* seleccionarTodos() const { return seleccionarTodos_; }
    QPushButton* seleccionarNinguno() const { return seleccionarNinguno_; }
    QPushButton* enviarMensajes() const { return enviarMensajes_; }
    QComboBox* Combo1() const { return Combo1_; }
    QTreeWidget* ListView1() const { return ListView1_; }
    QProgressBar* Progreso() const { return Progreso_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refreshList();
    void refreshRow(int row);
    void refreshState();
    void refreshText1();
    void refreshCombo1();

    QPointer<services::FrmMultiPrivados> logic_;
    QLineEdit* Text1_ = nullptr;
    QPushButton* actualizarSala_ = nullptr;
    QPushButton* actualizarTodos_ = nullptr;
    QPushButton* seleccionarTodos_ = nullptr;
    QPushButton* seleccionarNinguno_ = nullptr;
    QPushButton* enviarMensajes_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    QTreeWidget* ListView1_ = nullptr;
    QProgressBar* Progreso_ = nullptr;
    bool updating_ = false;
};

}  // namespace quibra::ui
