#pragma once
// The command box under the status console: what the user types goes to the
// server as a raw line; "/msg nick text" becomes a PRIVMSG.

#include <QString>

namespace quibra::compose {

// The raw line for a command text. An empty (or blank) command gives an empty
// text, which callers do not send.
QString Preparecommand(const QString& msg);

}  // namespace quibra::compose
