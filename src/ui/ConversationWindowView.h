#pragma once
// What a room window and a private window share on screen: a window of its
// own, the menu "Archivo" ("Guardar", "Cerrar"), the chat view and the input
// row with its send button. The conversation's closing takes the window away;
// the close box closes the conversation like "Cerrar" does.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QCloseEvent;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace quibra::ui {

class ConversationWindowView : public QMainWindow {
    Q_OBJECT
public:
    QWidget* chatView() const { return chatView_; }
    QLineEdit* inputBox() const { return input_; }
    QPushButton* sendButton() const { return send_; }

protected:
    // `logic` is the conversation (FrmRoom, FrmPrivado): a QObject with
    // save(), close(), isClosed() and a closed() signal. `chatView` is the
    // widget of its view (an empty stand-in when none); the window takes it over.
    template <class Logic>
    ConversationWindowView(Logic& logic, QWidget* chatView, QWidget* parent)
        : ConversationWindowView(logic, chatView, parent,
                                 {[&logic] { logic.save(); }, [&logic] { logic.close(); },
                                  [&logic] { return logic.isClosed(); }})
    {
        connect(&logic, &Logic::closed, this, [this] {
            hide();
            deleteLater();
        });
    }

    // The names and texts of the input box and its send button (no tooltip when empty).
    struct InputRow {
        QString inputName;
        QString inputToolTip = {};
        QString sendCaption;
        QString sendName;
        QString sendToolTip = {};
    };
    // How the row reaches the conversation's input, called only while the
    // conversation is there. `setText` hears every edit, and the whole box
    // again before `enter` or `send`.
    struct InputBinding {
        std::function<QString()> text;
        std::function<void(const QString&)> setText;
        std::function<void()> enter;  // Enter in the box (the box keeps the focus)
        std::function<void()> send;   // the send button
        std::function<QStringList()> nicks = {};  // what Tab completes from, in list order
    };
    // The box and the button in a row; the button never takes the focus and
    // the box is the window's focus proxy.
    QHBoxLayout* buildInputRow(const InputRow& row, InputBinding binding);
    // Shows the conversation's text in the box when it differs (it was sent or cleared).
    void refreshInput();

    void closeEvent(QCloseEvent* event) override;

private:
    // The conversation's operations, called only while it is there.
    struct Conversation {
        std::function<void()> save;
        std::function<void()> close;
        std::function<bool()> isClosed;
    };
    ConversationWindowView(QObject& logic, QWidget* chatView, QWidget* parent, Conversation conversation);
    void addArchivoMenu();

    QPointer<QObject> logic_;
    Conversation conversation_;
    InputBinding binding_;
    QWidget* chatView_ = nullptr;
    QLineEdit* input_ = nullptr;
    QPushButton* send_ = nullptr;
};

}  // namespace quibra::ui
