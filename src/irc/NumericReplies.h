#pragma once
// Handlers of the server's numeric replies.

#include "irc/IrcContext.h"
#include "irc/LineParser.h"

namespace quibra::irc::numeric {

// The reply text: everything after the own nick.
QString replyText(const ParsedLine& p);

void show(IrcContext& context, ParsedLine& p);
void nothing(IrcContext& context, ParsedLine& p);
void endOfMotd(IrcContext& context, ParsedLine& p);
void listStart(IrcContext& context, ParsedLine& p);
void listEnd(IrcContext& context, ParsedLine& p);

}  // namespace quibra::irc::numeric
