#pragma once
// How each kind of line looks in a chat view. The protocol side says what
// happened in plain fields; these turn it into the markup the renderer takes,
// and this is where received text has its angle brackets escaped.

#include <QString>

namespace quibra::display::notices {

// "<" and ">" of received text as entities: received text never becomes a tag.
QString escapeAngles(const QString& text);

// Messages.
QString roomMessage(const QString& nick, const QString& text);  // main room
QString roomSender(const QString& nick);                        // a room window's line starts so
QString actionLine(const QString& nick, const QString& text);   // "* nick text", a CTCP ACTION
// Whether a line to show is an action line (received text has its angle
// brackets escaped, so only actionLine makes one).
bool isActionLine(const QString& html);
QString floodIgnored(const QString& nick);
QString privateAttempt(const QString& nick);
// A private message shown in the rooms; `shown` is already markup.
QString privateInRooms(const QString& nick, const QString& shown);

// The main room's membership lines.
QString joined(const QString& nick, const QString& room);
QString clones(const QString& nick, const QString& other);
QString parted(const QString& nick, const QString& room);
QString kicked(const QString& by, const QString& nick, const QString& room);
QString quit(const QString& nick, const QString& reason);
QString nickChanged(const QString& oldNick, const QString& newNick);

// The same in a room window.
QString windowJoined(const QString& nick, const QString& room);
QString windowClones(const QString& nick, const QString& other);
QString windowKicked(const QString& by, const QString& nick, const QString& room);
QString windowNickChanged(const QString& oldNick, const QString& newNick);
QString windowQuit(const QString& nick, const QString& reason);
QString windowParted(const QString& nick, const QString& room);

// Server replies shown in the main room.
QString silverNotice(const QString& text);  // "[ text ]" on a line of its own
QString bannedFromRoom(const QString& nick);

// Our own lines: a note about a typed command, and a message sent
// elsewhere ("Privado a " / "Aviso a " + target).
QString commandNotice(const QString& text);
QString sentTo(const QString& kind, const QString& target, const QString& text);

// A private window's line from `nick`; `shown` is already markup.
QString privateLine(const QString& nick, const QString& shown);

}  // namespace quibra::display::notices
