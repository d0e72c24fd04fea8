#pragma once
// The connection dialog's widgets: they draw FrmConexion's boxes and lists and
// forward clicks and typing. Connecting hides the dialog; the close box
// discards it (the owner deletes both on `discarded`).

#include "config/FrmConexion.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quibra::ui {

class ConexionView : public QDialog {
    Q_OBJECT
public:
    explicit ConexionView(config::FrmConexion& logic, QWidget* parent = nullptr);

    QLineEdit* txtNick() const { return txtNick_; }
    QLineEdit* txtAlt() const { return txtAlt_; }
    QLineEdit* TxtPass() const { return TxtPass_; }
    QPushButton* Command1() const { return Command1_; }
    QListWidget* Nicks() const { return Nicks_; }
    QListWidget* List1() const { return List1_; }
    QListWidget* List2() const { return List2_; }
    QLineEdit* Text1() const { return Text1_; }
    QLineEdit* Text2() const { return Text2_; }
    QPushButton* cmdOk() const { return cmdOk_; }

signals:
    // The user closed the dialog with its close box.
    void discarded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();

    QPointer<config::FrmConexion> logic_;
    QLineEdit* txtNick_ = nullptr;
    QLineEdit* txtAlt_ = nullptr;
    QLineEdit* TxtPass_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QListWidget* Nicks_ = nullptr;
    QListWidget* List1_ = nullptr;
    QListWidget* List2_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* cmbServer_ = nullptr;
    QLineEdit* txtPort_ = nullptr;
    QLineEdit* txtChannel_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    bool updating_ = false;
};

}  // namespace quibra::ui
