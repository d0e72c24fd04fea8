#pragma once
// Handlers of the server's numeric replies.

#include "irc/IrcContext.h"
#include "irc/LineParser.h"

#include <optional>

namespace quibra::irc::numeric {

// The reply text: everything after the own nick.
QString replyText(const ParsedLine& p);

// Formatting codes, brackets and stray numbers of a room topic as blanks.
QString StripColorCodes(const QString& text);

struct RoomListEntry {
    QString room;   // without "#"
    QString users;  // as received
    QString topic;  // raw, its blanks turned into "["
};
// Takes a 322 reply apart; nothing when the user count is not a number or the room is empty.
std::optional<RoomListEntry> parseRoomListEntry(const QString& numeric, const QString& nick, const QString& text);

// Candidates after a refused nick: the alternate nick, then that nick with 1, 2 and 3.
inline constexpr int kMaxNickFallbacks = 4;

void show(IrcContext& context, const ParsedLine& p);
void nothing(IrcContext& context, const ParsedLine& p);
void welcome(IrcContext& context, const ParsedLine& p);
void endOfMotd(IrcContext& context, const ParsedLine& p);
void listStart(IrcContext& context, const ParsedLine& p);
void listEntry(IrcContext& context, const ParsedLine& p);
void listEnd(IrcContext& context, const ParsedLine& p);
void whoisRegistered(IrcContext& context, const ParsedLine& p);
void whoisUser(IrcContext& context, const ParsedLine& p);
void whoisServer(IrcContext& context, const ParsedLine& p);
void whoisEnd(IrcContext& context, const ParsedLine& p);
void whoisChannels(IrcContext& context, const ParsedLine& p);
void whoisHost(IrcContext& context, const ParsedLine& p);
void hostHidden(IrcContext& context, const ParsedLine& p);
void nickRefused(IrcContext& context, const ParsedLine& p);
// 005: shown, and the nick length the server takes is kept.
void isupport(IrcContext& context, const ParsedLine& p);
void notRegistered(IrcContext& context, const ParsedLine& p);
void bannedFromServer(IrcContext& context, const ParsedLine& p);
void bannedFromRoom(IrcContext& context, const ParsedLine& p);
void needsRegistration(IrcContext& context, const ParsedLine& p);
void notOperator(IrcContext& context, const ParsedLine& p);

}  // namespace quibra::irc::numeric
