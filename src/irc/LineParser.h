#pragma once
// Takes a received line apart the way every handler expects: positional and
// forgiving. Pure functions; no socket, window or session state.

#include <QString>

#include <optional>

namespace quibra::irc {

struct ParsedLine {
    QString line;           // the whole line
    QString LineNick;       // prefix up to "!" (or up to the first blank)
    QString LineRest;       // everything after the first blank
    QString LineCommand;    // first word of LineRest
    QString LineParams;     // LineRest after its first blank
    QString LineVirtualIp;  // the identifying part of the sender's host
    QString LineChannel;    // for JOIN / PART lines: the line after the first "#"
    // How far the front part got: lines without a prefix or without a
    // command stop early and are never dispatched.
    enum class Shape { NoPrefix, NoBlank, NoParams, Full };
    Shape shape = Shape::NoPrefix;
};

// Splits a line into its fields (the front part of processCommand).
ParsedLine parseLine(const QString& line);

// The first parameter of msg, or the trailing text when msg starts with ":".
QString processParam(const QString& msg);
// The parameter text without its first parameter ("" when msg starts with ":").
QString processRest(const QString& msg);
// Room name after the first "#", up to two characters before the first ":".
// Empty optional when the "#" does not come before the ":".
std::optional<QString> IdentificaChannel(const QString& nDatos);
// Room name after the first "#", up to the first blank of the text.
std::optional<QString> QuikChannel(const QString& nDatos);

struct CleanNick {
    QString nick;
    bool hadPrefix = false;  // what the flag NickPrefixFlag records
};
// Drops one leading "@" or "+".
CleanNick nickclean(const QString& msg);
// Drops every leading "@" and "+" (a names reply may list both).
CleanNick stripNickPrefixes(const QString& name);

}  // namespace quibra::irc
