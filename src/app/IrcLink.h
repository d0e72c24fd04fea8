#pragma once
// Links of the form irc://host[:port]/room[?nick=NICK], as web pages use them
// to send a visitor straight into a room; ircs:// asks for TLS (port 6697).

#include <QString>

#include <optional>

namespace quibra::app {

struct IrcLink {
    QString host;
    quint16 port = 6667;
    QString room;  // with its "#"
    QString nick;  // empty: use the nick from the settings
    bool tls = false;
};

// Empty optional, with the reason in `error`, for anything that is not a
// usable link. Room and nick may not carry blanks, commas or control characters.
std::optional<IrcLink> parseIrcLink(const QString& text, QString* error = nullptr);

}  // namespace quibra::app
