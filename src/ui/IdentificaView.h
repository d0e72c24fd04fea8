#pragma once
// The founder identification dialog ("Archivo > Identificacion fundador").
// Closing it hides it; the next opening loads it anew.

#include "services/FrmIdentifica.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

namespace quibra::ui {

class IdentificaView : public QDialog {
    Q_OBJECT
public:
    explicit IdentificaView(services::FrmIdentifica& logic, QWidget* parent = nullptr);

    // Loads the dialog (unless it is already on screen) and shows it.
    void showLoaded();

    QLineEdit* roomBox() const { return text1_; }
    QLineEdit* passwordBox() const { return text2_; }
    QLineEdit* botBox() const { return text3_; }
    QPushButton* identifyButton() const { return identificarme_; }

private:
    void refresh();

    QPointer<services::FrmIdentifica> logic_;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QPushButton* identificarme_ = nullptr;
};

}  // namespace quibra::ui
