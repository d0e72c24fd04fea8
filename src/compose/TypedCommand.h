#pragma once
// A line typed in a message box that starts with "/" and a word is a command,
// as in every IRC client: "/me", "/msg", "/join" and the rest. Pure functions;
// the windows carry the plan out.

#include <QString>

#include <functional>

namespace quibra::compose {

struct TypedLine {
    bool isCommand = false;
    QString text;  // what to post when it is not a command ("//x" posts "/x")
    QString word;  // the command word, lower case, without "/"
    QString args;  // what follows the word and its blank
};

TypedLine parseTypedLine(const QString& typed);

// What a command asks for.
struct CommandPlan {
    enum class Action {
        Raw,          // send `text` as it is
        Message,      // a private message `text` to `target`
        Notice,       // a notice `text` to `target`
        Me,           // the action `text` to `target`
        OpenPrivate,  // the private window with `target`, `text` sent there when given
        Usage,        // `text` tells how the command is written; nothing is sent
        Unknown,      // no such command; nothing is sent
    };
    Action action = Action::Unknown;
    QString target;
    QString text;
};

// `here` is where the line was typed: a room with its "#" or a private window's nick.
// `farewell` is the QUIT text when "/quit" gives none.
CommandPlan planCommand(const TypedLine& line, const QString& here, const QString& farewell);

// Where a command was typed, and how to show a line there.
struct CommandPlace {
    QString here;
    std::function<void(const QString& html)> show;
};

}  // namespace quibra::compose
