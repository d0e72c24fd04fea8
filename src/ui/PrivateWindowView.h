#pragma once
// A private conversation as the user sees it: a header with the nick, the
// chat view, the input box with "Send", and the menu "Archivo". It only draws
// FrmPrivado's state and forwards what the user does; it goes away when the
// private window closes.

#include "conversations/FrmPrivado.h"
#include "ui/ConversationWindowView.h"

#include <QPointer>

class QLabel;

namespace quibra::ui {

class PrivateWindowView : public ConversationWindowView {
    Q_OBJECT
public:
    // `chatView` is the widget of the window's view; the window takes it over.
    PrivateWindowView(conversations::FrmPrivado& logic, QWidget* chatView, QWidget* parent = nullptr);

    QLabel* header() const { return header_; }

private:
    QWidget* buildCentral();
    void refreshCaption();
    void bringUp(bool activate);

    QPointer<conversations::FrmPrivado> logic_;
    QLabel* header_ = nullptr;
};

}  // namespace quibra::ui
