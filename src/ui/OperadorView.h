#pragma once
// "Moderar Canal": the operator tools' window. Draws services::FrmOperador and
// forwards the buttons, the boxes and the clicks in its two lists. Closing it
// unloads the logic, so the next opening starts with empty lists.

#include "services/FrmOperador.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quibra::ui {

class OperadorView : public QDialog {
    Q_OBJECT
public:
    explicit OperadorView(services::FrmOperador& logic, QWidget* parent = nullptr);

    QLineEdit* userBox() const { return text1_; }
    QLineEdit* inviteBox() const { return text2_; }
    QLineEdit* roomBox() const { return text3_; }
    QListWidget* operatorList() const { return list1_; }
    QListWidget* banList() const { return list2_; }
    QPushButton* operatorsButton() const { return operadores_; }
    QPushButton* banButton() const { return banear_; }
    QPushButton* kickButton() const { return expulsar_; }
    QPushButton* removeOperatorButton() const { return remover1_; }
    QPushButton* removeBanButton() const { return remover2_; }
    QPushButton* inviteButton() const { return invitar_; }
    // What the logic's request to show does.
    void bringUp();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();

    QPointer<services::FrmOperador> logic_;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QListWidget* list1_ = nullptr;
    QListWidget* list2_ = nullptr;
    QPushButton* operadores_ = nullptr;
    QPushButton* banear_ = nullptr;
    QPushButton* expulsar_ = nullptr;
    QPushButton* remover1_ = nullptr;
    QPushButton* remover2_ = nullptr;
    QPushButton* invitar_ = nullptr;
};

}  // namespace quibra::ui
