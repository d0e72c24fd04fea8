/*
 * Declares the Qt implementation of the Dialogs interface: the message, input, open and save calls
 * take a callback that receives the answer, while beep and the clipboard calls take effect
 * directly.
 */
#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace quibra::platform::qt {

class QtDialogs final : public Dialogs {
public:
    // Boxes are shown window-modal over `parent` when it is set.
    explicit QtDialogs(QWidget* parent = nullptr);
    void setParentWidget(QWidget* parent) { parent_ = parent; }

    void messageBox(const MessageBoxRequest& request, std::function<void(BoxAnswer)> onAnswer) override;
    void inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                  std::function<void(const QString&)> onAnswer) override;
    void openFile(const QString& title, const QString& filter,
                  std::function<void(const QString&)> onChosen) override;
    void saveFile(const QString& title, const QString& filter, const QString& suggestedName,
                  std::function<void(const QString&)> onChosen) override;
    void beep() override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() const override;

private:
    // A guarded pointer that reads as null once the parent widget is destroyed, so a parent
    // deleted elsewhere does not leave a dangling pointer here.
    QPointer<QWidget> parent_;
};

}  // namespace quibra::platform::qt
