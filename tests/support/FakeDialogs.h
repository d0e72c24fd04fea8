#pragma once
// A dialog box that records what it was asked and answers from a script.

#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>

#include <deque>

namespace quibra::test {

class FakeDialogs final : public platform::Dialogs {
public:
    void messageBox(const platform::MessageBoxRequest& request,
                    std::function<void(platform::BoxAnswer)> onAnswer) override;
    void inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                  std::function<void(const QString&)> onAnswer) override;
    void openFile(const QString& title, const QString& filter, std::function<void(const QString&)> onChosen) override;
    void saveFile(const QString& title, const QString& filter, const QString& suggestedName,
                  std::function<void(const QString&)> onChosen) override;
    void beep() override { ++beeps; }
    void setClipboardText(const QString& text) override { clipboard = text; }
    QString clipboardText() const override { return clipboard; }

    // Script: answers used in order; when empty, boxes answer Ok/Yes and
    // input and file dialogs are cancelled.
    std::deque<platform::BoxAnswer> boxAnswers;
    std::deque<QString> inputAnswers;
    std::deque<QString> fileAnswers;
    // When set, boxes stay open: their answer callbacks wait in heldBoxes.
    bool holdBoxes = false;
    std::deque<std::function<void(platform::BoxAnswer)>> heldBoxes;

    // Record.
    QList<platform::MessageBoxRequest> boxes;
    QStringList inputPrompts;
    QStringList inputTitles;
    QStringList inputDefaults;
    QStringList fileTitles;
    int beeps = 0;
    QString clipboard;

    QStringList boxTexts() const;
};

}  // namespace quibra::test
