#pragma once
// Message boxes, input box, file dialogs, beep and clipboard.
// Nothing here blocks: answers come back through a callback, so no nested
// event loop ever runs inside a handler.

#include <QString>

#include <functional>

namespace quibra::platform {

enum class BoxIcon { None, Information, Question, Warning, Critical };
enum class BoxButtons { Ok, YesNo, OkCancel };
enum class BoxAnswer { Ok, Yes, No, Cancel };

struct MessageBoxRequest {
    QString text;
    QString title;  // empty: the application's name
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void messageBox(const MessageBoxRequest& request,
                            std::function<void(BoxAnswer)> onAnswer = {}) = 0;
    // onAnswer receives the text, or a null QString when cancelled.
    virtual void inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                          std::function<void(const QString&)> onAnswer) = 0;
    // onChosen receives the chosen path, or an empty text when cancelled.
    virtual void openFile(const QString& title, const QString& filter,
                          std::function<void(const QString&)> onChosen) = 0;
    virtual void saveFile(const QString& title, const QString& filter, const QString& suggestedName,
                          std::function<void(const QString&)> onChosen) = 0;
    virtual void beep() = 0;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() const = 0;
};

}  // namespace quibra::platform
