#pragma once
// The answering machine's dialog: the reply template, "Activar Contestadora"
// and "Aceptar". Closing it only hides it; the logic keeps its state.

#include "conversations/Contestador.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quibra::ui {

class ContestadorView : public QDialog {
    Q_OBJECT
public:
    explicit ContestadorView(conversations::Contestador& logic, QWidget* parent = nullptr);

    QPlainTextEdit* templateBox() const { return box_; }
    QCheckBox* switchBox() const { return switch_; }
    QPushButton* acceptButton() const { return accept_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refreshText();
    void refreshSwitch();

    QPointer<conversations::Contestador> logic_;
    QPlainTextEdit* box_ = nullptr;
    QCheckBox* switch_ = nullptr;
    QPushButton* accept_ = nullptr;
    bool updating_ = false;
};

}  // namespace quibra::ui
