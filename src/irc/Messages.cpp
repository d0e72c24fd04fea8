#include "irc/Messages.h"

#include "common/Text.h"

#include <optional>

namespace quibra::irc::messages {

using namespace quibra::text;

namespace {

const QChar kCtcpMark = QChar(1);

// A CTCP request or reply: a text wrapped in character 1. Many clients leave
// out the closing one.
struct Ctcp {
    QString word;
    QString text;
};

std::optional<Ctcp> ctcpOf(const QString& text)
{
    if (!text.startsWith(kCtcpMark))
        return std::nullopt;
    QString body = text.mid(1);
    if (body.endsWith(kCtcpMark))
        body.chop(1);
    const qsizetype blank = body.indexOf(u' ');
    if (blank < 0)
        return Ctcp{body, {}};
    return Ctcp{body.left(blank), body.mid(blank + 1)};
}

bool isAction(const Ctcp& ctcp)
{
    return ctcp.word.compare(QStringLiteral("ACTION"), Qt::CaseInsensitive) == 0;
}

// Requests (VERSION, PING, TIME...) and replies are not messages: the console
// names them, and nothing is answered.
void showCtcp(IrcContext& context, const ParsedLine& p, const Ctcp& ctcp)
{
    context.display(QStringLiteral("<!> CTCP ") + ctcp.word + QStringLiteral(" de ") + p.LineNick);
}

bool hasCapital(const QString& text)
{
    for (QChar c : text) {
        if (c >= u'A' && c <= u'Z')
            return true;
    }
    return false;
}

// A message to a room; `action` for a CTCP ACTION.
void roomMessage(IrcContext& context, const ParsedLine& p, const QString& text, bool action)
{
    ConnectionState& c = context.connection();
    OptionSwitches& o = context.options();
    ChatEvents& chat = context.chat();
    const QString& nick = p.LineNick;

    // The complaint goes to the main room, once per line, even for ignored users.
    if (o.ComplainAboutCapitals && hasCapital(text))
        chat.RoomMsg(nick + QStringLiteral(" desactiva las mayusculas por favor. Gracias"), c.CurrentChannel);

    if (chat.IsIgnored(nick))
        return;

    const std::optional<QString> room = IdentificaChannel(p.LineRest);
    if (!room)
        return;  // no room before the text: shown nowhere
    if (room->toLower() != c.CurrentChannel.mid(1)) {
        chat.roomWindowMessage(*room, nick, text, action);
        return;
    }
    chat.mainRoomMessage(nick, text, action);

    if (o.PublicAntiflood && context.floodGuard().isRepeat(nick, text)) {
        chat.SetIgnore(nick, QStringLiteral("+"));
        // Told to the user only: nothing about it goes to the server.
        chat.floodIgnored(nick);
    }
}

// A message to us; `published` is what the rooms are told (the text itself,
// or "* nick text" for an action).
void privateMessage(IrcContext& context, const ParsedLine& p, const QString& text, bool action,
                    const QString& published)
{
    ConnectionState& c = context.connection();
    OptionSwitches& o = context.options();
    ChatEvents& chat = context.chat();
    const QString& nick = p.LineNick;

    if (o.AlertPrivatesInChat)
        chat.privateAttempt(nick);

    if (o.AllowPrivateWindows) {
        chat.privateWindowMessage(nick, text, action);
        return;
    }

    if (o.ReadPrivatesInChat)
        chat.privateInRooms(nick, text, action, selectsMainRoom(o.VerPriv), selectsSecondaryRooms(o.VerPriv));

    chat.Nick_Status(nick, published);

    if (o.PublishPrivates) {
        const QString says =
            QStringLiteral("[") + nick + QStringLiteral(" ] Te Comenta Por Privado :  ") + published;
        if (selectsMainRoom(o.PubPriv))
            chat.RoomMsg(says, c.CurrentChannel);
        if (selectsSecondaryRooms(o.PubPriv)) {
            // Only real, open room windows: never a room named "#".
            for (const QString& room : chat.openRoomWindows()) {
                if (!room.isEmpty())
                    chat.RoomMsg(says, QStringLiteral("#") + room);
            }
        }
    }

    if (o.AnsweringMachineOn)
        chat.contesta(nick);
}

}  // namespace

bool memoNotice(IrcContext& context, const ParsedLine& p)
{
    // Only the memo service itself, not anyone who types its name.
    if (p.LineNick.compare(QStringLiteral("MeMO"), Qt::CaseInsensitive) != 0)
        return false;
    const QString& line = p.line;
    const int at = instr1(line, QStringLiteral("PRIVMSG"));
    const QString memo = right(line, int(line.size()) - at - 7);
    context.chat().ProcesaMemo(memo);
    if (contains(memo, QStringLiteral("/msg MeMO READ")) && memo.toLower().contains(QStringLiteral("nuevo"))) {
        context.chat().ShowAlert(QStringLiteral("Nuevo Memo"), QStringLiteral("MEMO"), QString());
        return true;
    }
    return false;
}

void notice(IrcContext& context, const ParsedLine& p)
{
    if (contains(p.LineParams, QStringLiteral("IP_LOOKUP")))
        return;
    const int colon = instr1(p.LineParams, u':');
    const QString text = colon == 0 ? p.LineParams : mid1(p.LineParams, colon + 1);
    if (const std::optional<Ctcp> reply = ctcpOf(text)) {
        showCtcp(context, p, *reply);
        return;
    }
    context.display(text);
}

void privmsg(IrcContext& context, const ParsedLine& p)
{
    const QString target = processParam(p.LineParams);
    const QString text = processParam(processRest(p.LineParams));
    // Nicks ignore letter case on IRC.
    const bool toUs = target.compare(context.connection().CurrentNick, Qt::CaseInsensitive) == 0;
    if (const std::optional<Ctcp> ctcp = ctcpOf(text)) {
        if (!isAction(*ctcp)) {
            showCtcp(context, p, *ctcp);
            return;
        }
        if (toUs)
            privateMessage(context, p, ctcp->text, true, QStringLiteral("* ") + p.LineNick + u' ' + ctcp->text);
        else
            roomMessage(context, p, ctcp->text, true);
        return;
    }
    if (toUs)
        privateMessage(context, p, text, false, text);
    else
        roomMessage(context, p, text, false);
}

}  // namespace quibra::irc::messages
