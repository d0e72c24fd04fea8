#pragma once
// Handlers of the lines that say who is where: they take the line apart and
// tell the membership events what happened.

#include "irc/IrcContext.h"
#include "irc/LineParser.h"

namespace quibra::irc::membership {

void join(IrcContext& context, const ParsedLine& p);
void part(IrcContext& context, const ParsedLine& p);
void kick(IrcContext& context, const ParsedLine& p);
void quit(IrcContext& context, const ParsedLine& p);
void nick(IrcContext& context, const ParsedLine& p);
void mode(IrcContext& context, const ParsedLine& p);
void invite(IrcContext& context, const ParsedLine& p);
void topic(IrcContext& context, const ParsedLine& p);
void names(IrcContext& context, const ParsedLine& p);  // 353

}  // namespace quibra::irc::membership
