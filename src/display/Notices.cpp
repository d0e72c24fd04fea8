/*
 * Builds the markup for each kind of chat line by string concatenation. Nick, room, reason, target
 * and text fields pass through escapeAngles before they enter a line. The `shown` and `kind`
 * fields go in as given. Shared constant pieces let isActionLine recognise an action line by its
 * exact start. Most room-window variants are their main-room line plus the reset code, sometimes
 * after a blank.
 */
#include "display/Notices.h"

namespace quibra::display::notices {

namespace {

// These are formatting control characters, not tags. They stay in the line for the renderer to
// turn into markup.
const QChar kReset = QChar(15);
const QChar kBold = QChar(2);
// This is colour code 3 followed by "01". The renderer's ColorName maps 1 to black.
const QString kColor01 = QString(QChar(3)) + QStringLiteral("01");
const QString kSilver = QStringLiteral("<font color=Silver>");
// isActionLine compares against this exact start, so any change here changes which lines count as
// actions.
const QString kActionStart = QStringLiteral("<font color='#800080'>* ");

}  // namespace

QString escapeAngles(const QString& text)
{
    // Only "<" and ">" are replaced, and "&" passes unchanged: "a<b" becomes "a&lt;b".
    QString out = text;
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    return out;
}

QString roomSender(const QString& nick)
{
    return QStringLiteral("<b> ") + escapeAngles(nick) + QStringLiteral(" :</B>  ");
}

QString roomMessage(const QString& nick, const QString& text)
{
    // The reset code ends the line, so formatting from the received text stops there.
    return roomSender(nick) + escapeAngles(text) + kReset;
}

QString actionLine(const QString& nick, const QString& text)
{
    return kActionStart + escapeAngles(nick) + u' ' + escapeAngles(text) + kReset;
}

bool isActionLine(const QString& html)
{
    return html.startsWith(kActionStart);
}

QString floodIgnored(const QString& nick)
{
    return QStringLiteral("<font color=silver>Usuario [ ") + escapeAngles(nick) +
           QStringLiteral(" ] has ignorado Por Hacer Flood</font>");
}

QString privateAttempt(const QString& nick)
{
    return QStringLiteral("<font color=Gray> [<b><u>") + escapeAngles(nick) +
           QStringLiteral(" </u></b>] intentando comunicacion privada.  ") + kReset;
}

QString privateInRooms(const QString& nick, const QString& shown)
{
    // `shown` is inserted without escaping. The nick sits between two colour-01 codes.
    return QStringLiteral("<table border='1' width=100% bordercolor='Black'><tr><td>") + kColor01 + escapeAngles(nick) +
           QStringLiteral(" ") + kColor01 + QStringLiteral(" : ") + shown + QStringLiteral("</font></td></tr></table>");
}

QString joined(const QString& nick, const QString& room)
{
    return kSilver + QStringLiteral(" [ ") + escapeAngles(nick) + QStringLiteral(" ] a Entrado a ") + escapeAngles(room) +
           QStringLiteral(".");
}

QString clones(const QString& nick, const QString& other)
{
    return kSilver + QStringLiteral(" Clones [ ") + escapeAngles(nick) + QStringLiteral(" | ") + escapeAngles(other) +
           QStringLiteral(" ]");
}

QString parted(const QString& nick, const QString& room)
{
    return kSilver + QStringLiteral(" [ ") + escapeAngles(nick) + QStringLiteral(" ] a Salido de ") + escapeAngles(room) +
           QStringLiteral(".");
}

QString kicked(const QString& by, const QString& nick, const QString& room)
{
    return kSilver + QStringLiteral(" [ ") + escapeAngles(by) + QStringLiteral(" ] a  Expulsado a  [ ") +
           escapeAngles(nick) + QStringLiteral(" ] en ") + escapeAngles(room);
}

QString quit(const QString& nick, const QString& reason)
{
    return kSilver + QStringLiteral(" [ ") + escapeAngles(nick) + QStringLiteral(" ] a cerrado su Cliente [ ") +
           escapeAngles(reason) + QStringLiteral(" ] </font></font>") + kReset;
}

QString nickChanged(const QString& oldNick, const QString& newNick)
{
    return kSilver + QStringLiteral(" [ ") + escapeAngles(oldNick) + QStringLiteral(" ] a Cambiado su Nick por [ ") +
           escapeAngles(newNick) + QStringLiteral(" ].");
}

QString windowJoined(const QString& nick, const QString& room)
{
    // Same text as the main-room line, so the two differ only by the trailing reset.
    return joined(nick, room) + kReset;
}

QString windowClones(const QString& nick, const QString& other)
{
    return clones(nick, other) + kReset;
}

QString windowKicked(const QString& by, const QString& nick, const QString& room)
{
    return kicked(by, nick, room) + kReset;
}

QString windowNickChanged(const QString& oldNick, const QString& newNick)
{
    // A blank comes between the text and the reset code.
    return nickChanged(oldNick, newNick) + QStringLiteral(" ") + kReset;
}

QString windowQuit(const QString& nick, const QString& reason)
{
    // This is built on its own rather than from quit, so it lacks quit's two "</font>" closers.
    return kSilver + QStringLiteral(" [ ") + escapeAngles(nick) + QStringLiteral(" ] a cerrado su Cliente [ ") +
           escapeAngles(reason) + QStringLiteral(" ] ") + kReset;
}

QString windowParted(const QString& nick, const QString& room)
{
    return parted(nick, room) + QStringLiteral(" ") + kReset;
}

QString silverNotice(const QString& text)
{
    // Ends with "<br>" and no reset code.
    return kSilver + QStringLiteral(" [") + escapeAngles(text) + QStringLiteral(" ] <br>");
}

QString bannedFromRoom(const QString& nick)
{
    return kSilver + QStringLiteral(" [") + escapeAngles(nick) +
           QStringLiteral(" ] No Puedes Entrar a la Sala,Has sido Baneado.");
}

QString commandNotice(const QString& text)
{
    return kSilver + QStringLiteral(" [ ") + escapeAngles(text) + QStringLiteral(" ] ") + kReset;
}

QString sentTo(const QString& kind, const QString& target, const QString& text)
{
    // `kind` goes in unescaped, while target and text are escaped. The "</font>" after the target
    // closes the silver font, so the text shows outside it.
    return kSilver + QStringLiteral(" [ ") + kind + escapeAngles(target) + QStringLiteral(" ] </font>") +
           escapeAngles(text) + kReset;
}

QString privateLine(const QString& nick, const QString& shown)
{
    // The bold code comes before the nick and the reset after the colon. The bold therefore ends
    // before the already marked-up `shown`.
    return kBold + QStringLiteral(" ") + escapeAngles(nick) + QStringLiteral(" : ") + kReset + shown;
}

}  // namespace quibra::display::notices
