#pragma once
// What private windows and the answering machine need from the rest of the
// client. The main window's logic implements it; tests implement it with
// recorders. Signatures shared with irc::IrcContext and RoomHost are
// identical, so one method of the main window serves every interface.

#include "compose/MainComposer.h"
#include "compose/TypedCommand.h"
#include "conversations/ChatTranscript.h"
#include "config/UserSettings.h"
#include "irc/ConnectionState.h"
#include "irc/OptionSwitches.h"
#include "platform/Clock.h"
#include "platform/HtmlView.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace quibra::conversations {

class PrivateHost {
public:
    virtual ~PrivateHost() = default;

    virtual irc::ConnectionState& connection() = 0;
    // The option switches; "Activar Contestadora" lives there as AnsweringMachineOn.
    virtual irc::OptionSwitches& options() = 0;

    // Sends the private message `text` to `nick` (nothing when either is blank).
    virtual void SendMsg(const QString& text, const QString& nick) = 0;
    // A command typed in the window's message box ("/me", "/msg", ...).
    virtual void runCommand(const compose::TypedLine& line, const compose::CommandPlace& place) = 0;
    // A pop-up alert.
    // `onDone` runs once the alert is clicked or gone.
    virtual void ShowAlert(const QString& body, const QString& title, const QString& link,
                           std::function<void()> onDone = {}) = 0;
    // Writes a view's document to a file the user picks.
    virtual void saveView(platform::HtmlView& view) = 0;

    // The main window's composing state: private windows follow its random-colour mode.
    virtual compose::MainComposer& composer() = 0;
    // The settings record ("Contestadora=") and writing it to its file.
    virtual config::UserSettings& settings() = 0;
    virtual void saveSettings() = 0;

    // Image folders of the chat views (ending in "/").
    virtual QString emoticonBaseUrl() const = 0;
    virtual QString pictureBaseUrl() const = 0;

    virtual platform::Clock& clock() = 0;
    // The time in front of shown messages and the logs, both by the options.
    virtual ChatTranscript& transcript() = 0;
};

// The current time of day as private windows and the answering machine write it.
inline QString timeOfDayText(const QDateTime& now)
{
    return now.time().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace quibra::conversations
