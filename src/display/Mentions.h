#pragma once
// Whether a received message names us, and what a desktop notification shows
// of it. Pure functions of the text.

#include <QString>
#include <QStringView>

namespace quibra::display {

// Whether `text` (received, with its formatting codes) holds `nick` as a
// word: letters compared without regard to case ("[]\~" and "{}|^" are the
// same letters to IRC), and no letter, digit or nick character ("[]\`^{}|-_")
// right before or after it. Formatting codes around the nick are blanks.
bool mentionsNick(QStringView text, QStringView nick);

// Received text as plain text: formatting codes with their colours and other
// control characters left out, separators shown as blanks, and at most
// `maxChars` characters (never half of a character).
QString plainMessage(QStringView text, qsizetype maxChars);

}  // namespace quibra::display
