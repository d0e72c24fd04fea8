#pragma once
// The registration window ("Herramientas > Registro"): the nick's
// registration, confirmation and password, and the room's registration.
// Closing it hides it; the next opening loads it anew.

#include "services/FrmRegistrador.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quibra::ui {

class RegistradorView : public QDialog {
    Q_OBJECT
public:
    explicit RegistradorView(services::FrmRegistrador& logic, QWidget* parent = nullptr);

    // Loads the window (unless it is already on screen) and shows it.
    void showLoaded();

    QLineEdit* box(services::FrmRegistrador::Box which) const;
    QPlainTextEdit* instructions() const { return instruciones_; }
    QPlainTextEdit* roomInstructions() const { return text4_; }
    QPushButton* registrarButton() const { return registrar_; }
    QPushButton* confirmaButton() const { return confirma_; }
    QPushButton* cambiarPassButton() const { return cambiarPass_; }
    QPushButton* registrarSalaButton() const { return registrarSala_; }

private:
    void refresh();

    QPointer<services::FrmRegistrador> logic_;
    QPlainTextEdit* instruciones_ = nullptr;
    QPlainTextEdit* text4_ = nullptr;
    QList<QLineEdit*> boxes_;  // in the order of FrmRegistrador::Box
    QPushButton* registrar_ = nullptr;
    QPushButton* confirma_ = nullptr;
    QPushButton* cambiarPass_ = nullptr;
    QPushButton* registrarSala_ = nullptr;
};

}  // namespace quibra::ui
