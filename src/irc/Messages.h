#pragma once
// Handlers of the conversation lines: NOTICE, PRIVMSG and the memo service's notices.

#include "irc/IrcContext.h"
#include "irc/LineParser.h"

namespace quibra::irc::messages {

// A line from the memo service; true when its handling ends the line.
bool memoNotice(IrcContext& context, const ParsedLine& p);

void notice(IrcContext& context, const ParsedLine& p);
void privmsg(IrcContext& context, const ParsedLine& p);

}  // namespace quibra::irc::messages
