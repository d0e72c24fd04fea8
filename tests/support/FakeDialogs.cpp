/*
 * Answers each dialog call at once from the scripted queues in the header, recording the request
 * first. Each queue gives up its front entry, one per call, and falls back to a default once
 * empty. Message boxes can instead be held, so that the test answers them later through heldBoxes.
 */
#include "support/FakeDialogs.h"

namespace quibra::test {

using platform::BoxAnswer;
using platform::BoxButtons;

void FakeDialogs::messageBox(const platform::MessageBoxRequest& request, std::function<void(BoxAnswer)> onAnswer)
{
    boxes.append(request);
    // A held box is recorded but takes nothing from boxAnswers, so the script stays intact for
    // later boxes.
    if (holdBoxes) {
        heldBoxes.push_back(std::move(onAnswer));
        return;
    }
    // When the script is empty, a YesNo box gets Yes and every other button set gets Ok.
    BoxAnswer answer = request.buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    if (!boxAnswers.empty()) {
        answer = boxAnswers.front();
        boxAnswers.pop_front();
    }
    if (onAnswer)
        onAnswer(answer);
}

void FakeDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                           std::function<void(const QString&)> onAnswer)
{
    inputPrompts.append(prompt);
    inputTitles.append(title);
    inputDefaults.append(defaultText);
    // When inputAnswers is empty, the empty string stands for a cancelled input.
    QString answer;
    if (!inputAnswers.empty()) {
        answer = inputAnswers.front();
        inputAnswers.pop_front();
    }
    if (onAnswer)
        onAnswer(answer);
}

void FakeDialogs::openFile(const QString& title, const QString& /*filter*/, std::function<void(const QString&)> onChosen)
{
    fileTitles.append(title);
    QString answer;
    if (!fileAnswers.empty()) {
        answer = fileAnswers.front();
        fileAnswers.pop_front();
    }
    if (onChosen)
        onChosen(answer);
}

void FakeDialogs::saveFile(const QString& title, const QString& filter, const QString& /*suggestedName*/,
                           std::function<void(const QString&)> onChosen)
{
    // Save dialogs share the open-file script and record: the title goes into fileTitles and the
    // answer comes from fileAnswers.
    openFile(title, filter, std::move(onChosen));
}

QStringList FakeDialogs::boxTexts() const
{
    QStringList texts;
    for (const auto& b : boxes)
        texts.append(b.text);
    return texts;
}

}  // namespace quibra::test
