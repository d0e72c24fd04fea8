#include "irc/Messages.h"

#include "common/Text.h"

namespace quibra::irc::messages {

using namespace quibra::text;

namespace {

const QChar kReset = QChar(15);
const QString kColor01 = QString(QChar(3)) + QStringLiteral("01");

bool hasCapital(const QString& text)
{
    for (QChar c : text) {
        if (c >= u'A' && c <= u'Z')
            return true;
    }
    return false;
}

void roomMessage(IrcContext& context, ParsedLine& p, const QString& text)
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
        context.MsgComming(*room, sender, text);
        return;
    }
    context.New_msg(sender + text + kReset);

    if (o.PublicAntiflood && context.floodGuard().isRepeat(nick, text)) {
        context.SetIgnore(nick, QStringLiteral("+"));
        // Told to the user only: nothing about it goes to the server.
        context.New_msg(QStringLiteral("<font color=silver>Usuario [ ") + escapeAngles(nick) +
                        QStringLiteral(" ] has ignorado Por Hacer Flood</font>"));
    }
}

void privateMessage(IrcContext& context, ParsedLine& p, const QString& text)
{
    ConnectionState& c = context.connection();
    OptionSwitches& o = context.options();
    const QString& nick = p.LineNick;
    const QString shownNick = escapeAngles(nick);

    if (o.AlertPrivatesInChat)
        context.New_msg(QStringLiteral("<font color=Gray> [<b><u>") + shownNick +
                        QStringLiteral(" </u></b>] intentando comunicacion privada.  ") + kReset);

    if (o.AllowPrivateWindows) {
        context.MsgPrvComming(nick, text);
        return;
    }

    if (o.ReadPrivatesInChat) {
        const QString table = QStringLiteral("<table border='1' width=100% bordercolor='Black'><tr><td>") + kColor01 +
                              shownNick + QStringLiteral(" ") + kColor01 + QStringLiteral(" : ") + text +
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
    context.display(colon == 0 ? p.LineParams : mid1(p.LineParams, colon + 1));
}

void privmsg(IrcContext& context, ParsedLine& p)
{
    const QString target = processParam(p.LineParams);
    QString rest = processRest(p.LineParams);
    const QString text = processParam(rest);
    // Nicks ignore letter case on IRC.
    if (target.compare(context.connection().CurrentNick, Qt::CaseInsensitive) == 0)
        privateMessage(context, p, text);
    else
        roomMessage(context, p, text);
}

}  // namespace quibra::irc::messages
