#pragma once
// What every chat view (the main room, room windows, private windows) does
// with a message before drawing it, by the options of the run: the time in
// front of it ("Mostrar hora") and a line in the window's log ("Guardar
// registros"). Both are off by default, and then the message passes as it is.

#include "display/ChatLog.h"
#include "irc/OptionSwitches.h"
#include "platform/Clock.h"

#include <QString>

namespace quibra::conversations {

class ChatTranscript {
public:
    // The logs go to `logFolder` (the "Registros" folder of the Files folder).
    ChatTranscript(platform::Clock& clock, const irc::OptionSwitches& options, const QString& logFolder)
        : options_(options), log_(clock, logFolder)
    {
    }

    // What the view of a window draws of `html`; `window()` gives its name (a
    // room with its "#", or a nick), asked only when the log needs it.
    template <class WindowName>
    QString shown(WindowName&& window, const QString& html)
    {
        if (!options_.ShowTime && !options_.SaveLogs)
            return html;
        if (options_.SaveLogs)
            log_.append(window(), html);
        return options_.ShowTime ? display::withTimePrefix(html, log_.stamps().viewPrefix()) : html;
    }

    display::ChatLog& log() { return log_; }

private:
    const irc::OptionSwitches& options_;
    display::ChatLog log_;
};

// The log name of the main room's view: the main room, or a fixed name before
// there is one (no nick or room can be written with a blank).
inline QString mainViewLogName(const QString& mainRoom)
{
    return mainRoom.isEmpty() ? QStringLiteral("Sala principal") : mainRoom;
}

}  // namespace quibra::conversations
