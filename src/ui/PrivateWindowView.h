#pragma once
// A private conversation as the user sees it: a header with the nick, the
// chat view, the input box with "Send", and the menu "Archivo". It only draws
// FrmPrivado's state and forwards what the user does; it goes away when the
// private window closes.

#include "conversations/FrmPrivado.h"

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quibra::ui {

class PrivateWindowView : public QMainWindow {
    Q_OBJECT
public:
    // `chatView` is the widget of the window's view; the window takes it over.
    PrivateWindowView(conversations::FrmPrivado& logic, QWidget* chatView, QWidget* parent = nullptr);

    QWidget* chatView() const { return chatView_; }
    QLineEdit* inputBox() const { return input_; }
    QPushButton* sendButton() const { return send_; }
    QLabel* header() const { return header_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QWidget* buildCentral();
    void refreshCaption();
    void refreshInput();
    void bringUp(bool activate);
    void sendTyped();

    QPointer<conversations::FrmPrivado> logic_;
    QWidget* chatView_ = nullptr;
    QLabel* header_ = nullptr;
    QLineEdit* input_ = nullptr;
    QPushButton* send_ = nullptr;
};

}  // namespace quibra::ui
