#pragma once
// What a server takes as a nick, and which nick to try next when it refuses one.
// Pure functions.

#include <QString>

namespace quibra::irc {

struct ConnectionState;

// The nick length every server takes (RFC 2812), used until the server says more.
inline constexpr int kDefaultNickLength = 9;

// The longest nick this server takes: its advertised NICKLEN, else the default.
int nickLengthLimit(const ConnectionState& state);

// A guest nick, "Invitado" and four digits of `number`, cut so that it is at
// most `maxLength` characters (the digits are kept, the word is shortened).
QString guestNick(int maxLength, quint32 number);

// `nick` with what servers refuse taken out: accents dropped from their
// letters, characters outside the nick alphabet removed, no digit or "-" in front.
QString validNickCharacters(const QString& nick);

// The fallback nick number `attempt` (0: the base itself, then the base with 1, 2, 3)
// for a refused nick. An erroneous nick (432) is made valid and shortened to
// `maxLength` rather than lengthened; a nick in use keeps its letters and is
// only kept within `maxLength` when that is known (> 0).
QString fallbackNick(const QString& base, int attempt, bool erroneous, int maxLength);

// The value of NICKLEN (or MAXNICKLEN) in a 005 reply's parameters; 0 when absent.
int advertisedNickLength(const QString& isupportParams);

}  // namespace quibra::irc
