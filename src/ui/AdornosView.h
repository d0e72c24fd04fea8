/*
 * Declares the view, which keeps a guarded pointer to its FrmAdornos and a bare pointer to each
 * widget it builds. The accessors return those widgets under their form names so that other code
 * can reach them. The private refresh methods run when the logic emits its signals, and each
 * redraws one part of the window from the logic's state.
 */
#pragma once
// The ornament editor's window ("Adornos"): draws FrmAdornos and forwards
// what the user does. "Aceptar" and the close box only hide it; the logic
// lives on with the main window.

#include "compose/FrmAdornos.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace quibra::ui {

class ColorGrid;

class AdornosView : public QDialog {
    Q_OBJECT
public:
    explicit AdornosView(compose::FrmAdornos& logic, QWidget* parent = nullptr);

    QPlainTextEdit* Text1() const { return text1_; }
    ColorGrid* Picture1() const { return picture1_; }
    ColorGrid* Picture2() const { return picture2_; }
    QPushButton* izquierdo() const { return izquierdo_; }
    QPushButton* derecho() const { return derecho_; }
    QLineEdit* AdornoI() const { return adornoI_; }
    QLineEdit* AdornoD() const { return adornoD_; }
    QScrollBar* HScroll1() const { return hScroll1_; }
    QScrollBar* HScroll2() const { return hScroll2_; }
    QPushButton* limpiar() const { return limpiar_; }
    QPushButton* preview() const { return preview_; }
    QPushButton* almacenar() const { return almacenar_; }
    QPushButton* random() const { return random_; }
    QPushButton* remover() const { return remover_; }
    QListWidget* List1() const { return list1_; }
    QPushButton* aceptar() const { return aceptar_; }

private:
    void insertIntoText1(const QString& code);
    void refreshOrnaments();
    void refreshList();
    void refreshSelection();

    // Becomes null if the logic object is destroyed; the refresh methods test it before reading
    // from the logic.
    QPointer<compose::FrmAdornos> logic_;
    // Every widget pointer is set in the constructor and the widget is owned by the dialog through
    // its layout; the pointers are null only until the constructor has run.
    QPlainTextEdit* text1_ = nullptr;
    ColorGrid* picture1_ = nullptr;
    ColorGrid* picture2_ = nullptr;
    QPushButton* izquierdo_ = nullptr;
    QPushButton* derecho_ = nullptr;
    QLineEdit* adornoI_ = nullptr;
    QLineEdit* adornoD_ = nullptr;
    QScrollBar* hScroll1_ = nullptr;
    QScrollBar* hScroll2_ = nullptr;
    QPushButton* limpiar_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* almacenar_ = nullptr;
    QPushButton* random_ = nullptr;
    QPushButton* remover_ = nullptr;
    QListWidget* list1_ = nullptr;
    QPushButton* aceptar_ = nullptr;
};

}  // namespace quibra::ui
