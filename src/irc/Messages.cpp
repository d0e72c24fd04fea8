#include "irc/Messages.h"

#include "common/Text.h"

#include <optional>

namespace quibra::irc::messages {

using namespace quibra::text;

namespace {

const QChar kReset = QChar(15);
const QString kColor01 = QString(QChar(3)) + QStringLiteral("01");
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

// `action`: the line to show instead of the nick and `text` (a CTCP ACTION).
void roomMessage(IrcContext& context, ParsedLine& p, const QString& text, const QString& action = {})
{
    ConnectionState& c = context.connection();
    OptionSwitches& o = context.options();
    const QString& nick = p.LineNick;

    // The complaint goes to the main room, once per line, even for ignored users.
    if (o.ComplainAboutCapitals && hasCapital(text))
        context.RoomMsg(nick + QStringLiteral(" desactiva las mayusculas por favor. Gracias"), c.CurrentChannel);

    if (context.IsIgnored(nick))
        return;

    const std::optional<QString> room = IdentificaChannel(p.LineRest);
    if (!room)
        return;  // no room before the text: shown nowhere
    const QString sender = QStringLiteral("<b> ") + escapeAngles(nick) + QStringLiteral(" :</B>  ");
    if (room->toLower() != c.CurrentChannel.mid(1)) {
        if (action.isEmpty())
            context.MsgComming(*room, sender, text);
        else
            context.MsgComming(*room, QString(), action);
        return;
    }
    context.New_msg(action.isEmpty() ? sender + text + kReset : action);

    if (o.PublicAntiflood && context.floodGuard().isRepeat(nick, text)) {
        context.SetIgnore(nick, QStringLiteral("+"));
        // Told to the user only: nothing about it goes to the server.
        context.New_msg(QStringLiteral("<font color=silver>Usuario [ ") + escapeAngles(nick) +
                        QStringLiteral(" ] has ignorado Por Hacer Flood</font>"));
    }
}

// `shown` goes to the views; `text` is what is published in the rooms (the
// same for a plain message, "* nick text" for an action).
void privateMessage(IrcContext& context, ParsedLine& p, const QString& text, const QString& shown)
{
    ConnectionState& c = context.connection();
    OptionSwitches& o = context.options();
    const QString& nick = p.LineNick;
    const QString shownNick = escapeAngles(nick);

    if (o.AlertPrivatesInChat)
        context.New_msg(QStringLiteral("<font color=Gray> [<b><u>") + shownNick +
                        QStringLiteral(" </u></b>] intentando comunicacion privada.  ") + kReset);

    if (o.AllowPrivateWindows) {
        context.MsgPrvComming(nick, shown);
        return;
    }

    if (o.ReadPrivatesInChat) {
        const QString table = QStringLiteral("<table border='1' width=100% bordercolor='Black'><tr><td>") + kColor01 +
                              shownNick + QStringLiteral(" ") + kColor01 + QStringLiteral(" : ") + shown +
                              QStringLiteral("</font></td></tr></table>");
        if (selectsMainRoom(o.VerPriv))
            context.New_msg(table);
        if (selectsSecondaryRooms(o.VerPriv)) {
            for (const QString& room : context.openRoomWindows())
                context.roomWindowMessage(room, table);
        }
    }

    context.Nick_Status(text);

    if (o.PublishPrivates) {
        const QString says =
            QStringLiteral("[") + nick + QStringLiteral(" ] Te Comenta Por Privado :  ") + text;
        if (selectsMainRoom(o.PubPriv))
            context.RoomMsg(says, c.CurrentChannel);
        if (selectsSecondaryRooms(o.PubPriv)) {
            // Only real, open room windows: never a room named "#".
            for (const QString& room : context.openRoomWindows()) {
                if (!room.isEmpty())
                    context.RoomMsg(says, QStringLiteral("#") + room);
            }
        }
    }

    if (o.AnsweringMachineOn)
        context.contesta(nick);
}

}  // namespace

QString escapeAngles(const QString& text)
{
    QString out = text;
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    return out;
}

namespace {
const QString kActionStart = QStringLiteral("<font color='#800080'>* ");
}  // namespace

QString actionLine(const QString& escapedNick, const QString& text)
{
    return kActionStart + escapedNick + u' ' + text + kReset;
}

bool isActionLine(const QString& html)
{
    return html.startsWith(kActionStart);
}

bool memoNotice(IrcContext& context, const ParsedLine& p)
{
    // Only the memo service itself, not anyone who types its name.
    if (p.LineNick.compare(QStringLiteral("MeMO"), Qt::CaseInsensitive) != 0)
        return false;
    const QString& line = p.line;
    const int at = instr1(line, QStringLiteral("PRIVMSG"));
    const QString memo = right(line, int(line.size()) - at - 7);
    context.ProcesaMemo(memo);
    if (contains(memo, QStringLiteral("/msg MeMO READ")) && memo.toLower().contains(QStringLiteral("nuevo"))) {
        context.ShowAlert(QStringLiteral("Nuevo Memo"), QStringLiteral("MEMO"), QString());
        return true;
    }
    return false;
}

void notice(IrcContext& context, ParsedLine& p)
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

void privmsg(IrcContext& context, ParsedLine& p)
{
    const QString target = processParam(p.LineParams);
    QString rest = processRest(p.LineParams);
    const QString text = processParam(rest);
    // Nicks ignore letter case on IRC.
    const bool toUs = target.compare(context.connection().CurrentNick, Qt::CaseInsensitive) == 0;
    if (const std::optional<Ctcp> ctcp = ctcpOf(text)) {
        if (!isAction(*ctcp)) {
            showCtcp(context, p, *ctcp);
            return;
        }
        const QString line = actionLine(escapeAngles(p.LineNick), ctcp->text);
        if (toUs)
            privateMessage(context, p, QStringLiteral("* ") + p.LineNick + u' ' + ctcp->text, line);
        else
            roomMessage(context, p, ctcp->text, line);
        return;
    }
    if (toUs)
        privateMessage(context, p, text, text);
    else
        roomMessage(context, p, text);
}

}  // namespace quibra::irc::messages
