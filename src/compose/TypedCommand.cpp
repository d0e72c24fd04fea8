/*
 * Turns a line typed in a message box into a plan. parseTypedLine decides whether the line is a
 * command and splits off the word and arguments. planCommand then maps the word to one of: a
 * message, notice or action, a private window, a raw server line, a usage hint or Unknown. Room
 * commands fall back on `here` when it is a room. Nothing is sent here.
 */
#include "compose/TypedCommand.h"

#include "compose/CommandLine.h"

#include <QStringList>

namespace quibra::compose {

namespace {

using Action = CommandPlan::Action;

bool isRoom(const QString& name)
{
    // Names starting with "#" or "&" are rooms; anything else is taken as a nick.
    return name.startsWith(u'#') || name.startsWith(u'&');
}

// The first word of `text` and the rest after its blank.
std::pair<QString, QString> firstWord(const QString& text)
{
    // Only a space separates the word, and the rest is trimmed: "  ana   hola  " gives ("ana",
    // "hola").
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    if (blank < 0)
        return {trimmed, QString()};
    return {trimmed.left(blank), trimmed.mid(blank + 1).trimmed()};
}

CommandPlan raw(const QString& line)
{
    return {Action::Raw, QString(), line};
}

CommandPlan usage(const QString& text)
{
    return {Action::Usage, QString(), QStringLiteral("Escribe: ") + text};
}

// "/part", "/topic", "/kick" act on the room named first, else on the room typed in.
std::pair<QString, QString> roomAndRest(const QString& args, const QString& here)
{
    const auto [first, rest] = firstWord(args);
    if (isRoom(first))
        return {first, rest};
    // When no room is named first, the whole argument text is the rest. Typed in a private window,
    // the room comes back empty and the caller gets the usage.
    return {isRoom(here) ? here : QString(), args.trimmed()};
}

// Commands the server knows that need nothing of the window: sent as typed.
const QStringList& passThrough()
{
    static const QStringList words = {
        QStringLiteral("mode"),  QStringLiteral("list"),    QStringLiteral("names"), QStringLiteral("who"),
        QStringLiteral("whowas"), QStringLiteral("oper"),   QStringLiteral("silence"), QStringLiteral("motd"),
        QStringLiteral("time"),  QStringLiteral("version"), QStringLiteral("info"),  QStringLiteral("admin"),
        QStringLiteral("lusers"), QStringLiteral("ison"),   QStringLiteral("userhost"), QStringLiteral("kill"),
        QStringLiteral("stats"), QStringLiteral("links"),   QStringLiteral("knock"), QStringLiteral("watch"),
    };
    return words;
}

}  // namespace

TypedLine parseTypedLine(const QString& typed)
{
    TypedLine line;
    line.text = typed;
    if (typed.startsWith(QStringLiteral("//"))) {
        // "//" escapes the command mark, except in front of a picture code ("//05").
        const bool picture = typed.size() >= 4 && typed.at(2).isDigit() && typed.at(3).isDigit();
        if (!picture)
            line.text = typed.mid(1);
        return line;
    }
    // A slash followed by anything but a letter, such as "/5" or a lone "/", is posted as text.
    if (!typed.startsWith(u'/') || typed.size() < 2 || !typed.at(1).isLetter())
        return line;
    const qsizetype blank = typed.indexOf(u' ');
    line.isCommand = true;
    // "/JOIN #a" gives word "join" and args "#a". With no blank, mid(1, -1) takes everything after
    // the slash.
    line.word = typed.mid(1, blank < 0 ? -1 : blank - 1).toLower();
    line.args = blank < 0 ? QString() : typed.mid(blank + 1);
    return line;
}

CommandPlan planCommand(const TypedLine& line, const QString& here, const QString& farewell)
{
    const QString& w = line.word;
    const QString args = line.args.trimmed();
    if (w == QStringLiteral("me")) {
        if (args.isEmpty())
            return usage(QStringLiteral("/me accion"));
        // The untrimmed args keep the user's own spacing in the action.
        return {Action::Me, here, line.args};
    }
    if (w == QStringLiteral("msg") || w == QStringLiteral("notice")) {
        const auto [nick, text] = firstWord(args);
        if (nick.isEmpty() || text.isEmpty())
            return usage(QStringLiteral("/") + w + QStringLiteral(" nick texto"));
        return {w == QStringLiteral("msg") ? Action::Message : Action::Notice, nick, text};
    }
    if (w == QStringLiteral("query")) {
        const auto [nick, text] = firstWord(args);
        if (nick.isEmpty() || isRoom(nick))
            return usage(QStringLiteral("/query nick [texto]"));
        return {Action::OpenPrivate, nick, text};
    }
    if (w == QStringLiteral("join") || w == QStringLiteral("j")) {
        const auto [rooms, key] = firstWord(args);
        if (rooms.isEmpty())
            return usage(QStringLiteral("/join #sala"));
        // "/join a,#b clave" becomes "JOIN #a,#b clave"; empty names between commas are dropped.
        QStringList names = rooms.split(u',', Qt::SkipEmptyParts);
        for (QString& room : names) {
            if (!isRoom(room))
                room.prepend(u'#');
        }
        return raw(QStringLiteral("JOIN ") + names.join(u',') + (key.isEmpty() ? QString() : u' ' + key));
    }
    if (w == QStringLiteral("part") || w == QStringLiteral("leave")) {
        const auto [room, reason] = roomAndRest(args, here);
        if (room.isEmpty())
            return usage(QStringLiteral("/part #sala [motivo]"));
        // The " :" prefix makes the reason one trailing parameter, so it can hold blanks.
        return raw(QStringLiteral("PART ") + room + (reason.isEmpty() ? QString() : QStringLiteral(" :") + reason));
    }
    if (w == QStringLiteral("topic")) {
        const auto [room, text] = roomAndRest(args, here);
        if (room.isEmpty())
            return usage(QStringLiteral("/topic #sala [tema]"));
        return raw(QStringLiteral("TOPIC ") + room + (text.isEmpty() ? QString() : QStringLiteral(" :") + text));
    }
    if (w == QStringLiteral("kick")) {
        const auto [room, rest] = roomAndRest(args, here);
        const auto [nick, reason] = firstWord(rest);
        if (room.isEmpty() || nick.isEmpty())
            return usage(QStringLiteral("/kick [#sala] nick [motivo]"));
        // Typed in #sala, "/kick ana fuera" gives "KICK #sala ana :fuera".
        return raw(QStringLiteral("KICK ") + room + u' ' + nick +
                   (reason.isEmpty() ? QString() : QStringLiteral(" :") + reason));
    }
    if (w == QStringLiteral("invite")) {
        const auto [nick, rest] = firstWord(args);
        // Only the first word of the rest counts as the room. When the rest does not start with
        // "#" or "&", `here` is used if it is a room.
        const QString room = isRoom(rest) ? firstWord(rest).first : (isRoom(here) ? here : QString());
        if (nick.isEmpty() || room.isEmpty())
            return usage(QStringLiteral("/invite nick [#sala]"));
        return raw(QStringLiteral("INVITE ") + nick + u' ' + room);
    }
    if (w == QStringLiteral("nick")) {
        const QString nick = firstWord(args).first;
        if (nick.isEmpty())
            return usage(QStringLiteral("/nick nuevo_nick"));
        return raw(QStringLiteral("NICK ") + nick);
    }
    if (w == QStringLiteral("whois")) {
        const QString nick = firstWord(args).first;
        if (nick.isEmpty())
            return usage(QStringLiteral("/whois nick"));
        return raw(QStringLiteral("WHOIS ") + nick);
    }
    if (w == QStringLiteral("quit"))
        return raw(QStringLiteral("QUIT :") + (args.isEmpty() ? farewell : line.args));
    if (w == QStringLiteral("away"))
        return raw(args.isEmpty() ? QStringLiteral("AWAY") : QStringLiteral("AWAY :") + line.args);
    if (w == QStringLiteral("quote") || w == QStringLiteral("raw")) {
        if (args.isEmpty())
            return usage(QStringLiteral("/quote LINEA"));
        return raw(line.args);
    }
    if (passThrough().contains(w))
        return raw(Preparecommand(QStringLiteral("/") + w + (line.args.isEmpty() ? QString() : u' ' + line.args)));
    // The word goes back in `text` so the window can name the unknown command.
    return {Action::Unknown, QString(), w};
}

}  // namespace quibra::compose
