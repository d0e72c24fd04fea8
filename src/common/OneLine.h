#pragma once
// Received text keeps the line it was given. A few characters make Qt's text
// views start a new line or paragraph, or reorder what follows them, so a
// peer could make one message look like two or like someone else's; every
// view shows them as a blank instead.

#include <QString>

namespace quibra::text {

// Line and paragraph separators, the line breaks a layout honours inside a
// paragraph (vertical tab, form feed, next line) and the bidi embeddings,
// overrides and isolates.
constexpr bool breaksOrReorders(char32_t c)
{
    return c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// `s` with each of those characters shown as a blank.
QString oneLine(const QString& s);

}  // namespace quibra::text
