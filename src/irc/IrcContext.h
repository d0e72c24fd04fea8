#pragma once
// What the line handlers may do to the rest of the client. The main window
// implements it; tests implement it with recorders.

#include "irc/ConnectionState.h"
#include "irc/LineParser.h"

#include <QString>

namespace quibra::irc {

class IrcContext {
public:
    virtual ~IrcContext() = default;

    virtual ConnectionState& connection() = 0;
    // Sends one line to the server.
    virtual void send(const QString& line) = 0;
    // Appends one line to the status console.
    virtual void display(const QString& text) = 0;
    // Switches the side panel to the server's room list.
    virtual void showRoomList() {}
    // A line from the memo service; true when its handling ends the line.
    virtual bool handleMemoNotice(const ParsedLine& /*line*/) { return false; }
};

}  // namespace quibra::irc
