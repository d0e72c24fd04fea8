/*
 * Handlers that take fields from a parsed line and pass them on, mostly to the membership events.
 * Invitations become chat alerts only when AllowInvitations is set, topics go to the console, and
 * mode lines are dropped. A room counts as the main room when its lower-cased name equals
 * CurrentChannel without its first character.
 */
#include "irc/MembershipLines.h"

namespace quibra::irc::membership {

namespace {

// "user@host" of a prefix "nick!user@host"; empty when the line has no such prefix.
QString prefixUserHost(const QString& line)
{
    if (!line.startsWith(u':'))
        return {};
    const qsizetype blank = line.indexOf(u' ');
    const qsizetype bang = line.indexOf(u'!');
    // A '!' past the first blank is in the parameters, not the prefix: ":bob!u@h JOIN #x" gives
    // "u@h", while ":srv JOIN #x" gives nothing.
    if (bang < 0 || blank < 0 || bang > blank)
        return {};
    return line.mid(bang + 1, blank - bang - 1);
}

bool isMainRoom(IrcContext& context, const QString& room)
{
    return room.toLower() == context.connection().CurrentChannel.mid(1);
}

}  // namespace

void join(IrcContext& context, const ParsedLine& p)
{
    context.membership().joined(p.LineNick, p.LineChannel, p.LineVirtualIp, prefixUserHost(p.line));
}

void part(IrcContext& context, const ParsedLine& p)
{
    // The room is the first parameter, so a part with a reason counts too.
    context.membership().parted(p.LineNick, processParam(p.LineParams));
}

void kick(IrcContext& context, const ParsedLine& p)
{
    const std::optional<QString> room = QuikChannel(p.LineParams);
    // For "#x bob :bye", room is "x" and the kicked nick is "bob", the first word after the room.
    const QString kicked = processParam(processRest(p.LineParams));
    if (room)
        context.membership().kicked(p.LineNick, *room, kicked);
}

void quit(IrcContext& context, const ParsedLine& p)
{
    context.membership().quit(p.LineNick, processParam(p.LineParams));
}

void nick(IrcContext& context, const ParsedLine& p)
{
    context.membership().nickChanged(p.LineNick, processParam(p.LineParams), p.LineVirtualIp);
}

void mode(IrcContext&, const ParsedLine&) {}

void invite(IrcContext& context, const ParsedLine& p)
{
    if (!context.options().AllowInvitations)
        return;
    // "me #room" gives "room"; processParam also drops a ':' in front of the room.
    const QString room = processParam(processRest(p.LineParams)).mid(1);
    context.chat().ShowAlert(room, QStringLiteral("Invitacion a ") + room, QString());
}

void topic(IrcContext& context, const ParsedLine& p)
{
    context.display(QStringLiteral("TOPIC MESSAGE:"));
    context.display(processRest(p.LineParams));
}

void names(IrcContext& context, const ParsedLine& p)
{
    const std::optional<QString> room = IdentificaChannel(p.LineRest);
    if (!room)
        return;
    if (!isMainRoom(context, *room)) {
        // A room window reads the names after the reply's first ":".
        const qsizetype colon = p.LineRest.indexOf(u':');
        context.membership().names(*room, p.LineRest.mid(colon + 1));
        return;
    }
    // Three processRest calls step past our nick, the '=' and the room, so "me = #room :a b"
    // leaves ":a b", and processParam returns "a b".
    context.membership().names(*room, processParam(processRest(processRest(processRest(p.LineParams)))));
}

}  // namespace quibra::irc::membership
