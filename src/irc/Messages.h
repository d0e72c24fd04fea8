#pragma once
// Handlers of the conversation lines: NOTICE, PRIVMSG and the memo service's notices.

#include "irc/IrcContext.h"
#include "irc/LineParser.h"

namespace quibra::irc::messages {

// "<" and ">" as entities, the escaping every received text gets before a view.
QString escapeAngles(const QString& text);

// A line from the memo service; true when its handling ends the line.
bool memoNotice(IrcContext& context, const ParsedLine& p);

// The line a CTCP ACTION ("/me") shows in a chat view: "* nick text" in its
// own colour, ending with the reset code so the sender's codes stop there.
// `escapedNick` has its angle brackets escaped already.
QString actionLine(const QString& escapedNick, const QString& text);
// Whether a line to show is an action line (received text has its angle
// brackets escaped, so only actionLine makes one).
bool isActionLine(const QString& html);

void notice(IrcContext& context, ParsedLine& p);
void privmsg(IrcContext& context, ParsedLine& p);

}  // namespace quibra::irc::messages
