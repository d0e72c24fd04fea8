/*
 * Turns what the user types into IRC lines and local copies. cmdChat_Click breaks pasted text into
 * lines and routes each one either to runCommand, which acts on the plan from
 * compose::planCommand, or to RoomMsg, which dresses the text with the composer's ornaments and
 * style codes. PRIVMSG and NOTICE text is measured against compose::messageTextBudget, derived
 * from the line's head, tail, own nick and user@host, and split by splitMessageText when too long.
 * Local copies go to the main room when the target is CurrentChannel and to a secondary room
 * window otherwise. Chat sends and style toggles save the settings afterwards.
 */
#include "app/Outgoing.h"

#include "compose/CommandLine.h"
#include "compose/Composer.h"
#include "compose/LineSplitter.h"
#include "display/Notices.h"
#include "irc/OptionSwitches.h"

namespace quibra::app {

Outgoing::Outgoing(ChatSession& session, compose::MainComposer& composer, config::SettingsStore& settings,
                   MainRoom& mainRoom, conversations::RoomWindows& rooms, conversations::PrivateWindows& privates,
                   OutgoingHost& host)
    : session_(session), composer_(composer), settings_(settings), mainRoom_(mainRoom), rooms_(rooms),
      privates_(privates), host_(host)
{
}

void Outgoing::RoomMsg(const QString& says, const QString& room)
{
    const compose::StyleCodes& c = composer_.codes();
    // Copied because the full overload replaces its argument with the decorated text.
    QString text = says;
    RoomMsg(text, room, c.Bold, c.Underline, c.Italic, c.ForeColor, c.BackColor);
}

void Outgoing::RoomMsg(QString& says, const QString& room, const QString& bold, const QString& underline,
                       const QString& italic, const QString& foreColor, const QString& backColor)
{
    const irc::ConnectionState& c = session_.connection;
    const QString typed = says;
    const compose::Ornaments ornaments = composer_.ornaments();
    const int style = session_.options.WritingStyle;
    auto dress = [&](const QString& text, int writingStyle) {
        return compose::decorateRoomMessage(text, ornaments, bold, underline, italic, foreColor, backColor, writingStyle);
    };
    // The caller's string now holds the decorated text, which the local copy below also shows.
    says = dress(typed, style);
    const QString head = QStringLiteral("PRIVMSG ") + room + QStringLiteral(" :");
    // The room name and own nick/user@host are part of what the server relays, so they shrink the
    // room for text.
    const int budget = compose::messageTextBudget(head, {}, c.CurrentNick, c.OwnUserHost);
    const QString whole = says.trimmed();
    if (compose::utf8Length(whole) <= budget) {
        host_.send(head + whole);
    } else {
        // Too long for one line: several, each dressed like the whole.
        const int pieceBudget = budget - int(compose::utf8Length(dress(QString(), 0)));
        for (const QString& piece : compose::splitMessageText(compose::ApplyCaseStyle(typed, style), pieceBudget))
            host_.send(head + dress(piece, 0).trimmed());
    }
    const QString nick = display::notices::escapeAngles(c.CurrentNick);
    // A room other than the main one is delivered by its name without the leading character, so
    // "#amigos" goes to "amigos".
    if (room == c.CurrentChannel) {
        mainRoom_.New_msg(compose::localCopy(nick, says, session_.options.FontSize, compose::CopyView::Main));
        return;
    }
    rooms_.deliver(room.mid(1), compose::localCopy(nick, says, session_.options.FontSize, compose::CopyView::Room));
}

void Outgoing::SendMsg(const QString& message, const QString& nick)
{
    const QString text = message.trimmed();
    const QString target = nick.trimmed();
    // Text or target blank after trimming: nothing is shown or sent.
    if (text.isEmpty() || target.isEmpty())
        return;
    const irc::OptionSwitches& o = session_.options;
    // The local copy of a private is shown, per VerPriv, in the main room and/or every open
    // secondary room before sending.
    if (o.ReadPrivatesInChat) {
        const QString copy = compose::privateCopyTable(display::notices::escapeAngles(session_.connection.CurrentNick),
                                                       text);
        if (irc::selectsMainRoom(o.VerPriv))
            mainRoom_.New_msg(copy);
        if (irc::selectsSecondaryRooms(o.VerPriv)) {
            for (const QString& room : rooms_.openRoomNames())
                rooms_.deliver(room, copy);
        }
    }
    sendPieces(QStringLiteral("PRIVMSG ") + target + QStringLiteral(" : "), text);
}

void Outgoing::sendPieces(const QString& head, const QString& text, const QString& tail)
{
    const irc::ConnectionState& c = session_.connection;
    // One budget for the given head and tail; every piece gets both, so a wrapper such as an
    // ACTION's stays intact.
    const int budget = compose::messageTextBudget(head, tail, c.CurrentNick, c.OwnUserHost);
    for (const QString& piece : compose::splitMessageText(text, budget))
        host_.send(head + piece + tail);
}

bool Outgoing::cmdChat_Click(const QString& typed)
{
    // False keeps the typed text in the box when not connected.
    if (!session_.connection.IsConnected)
        return false;
    // A pasted text of several lines goes out as one message per line.
    const QStringList lines = QString(typed).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(u'\r', u'\n')
                                  .split(u'\n');
    for (const QString& line : lines) {
        // Blank lines are dropped only in a paste of several lines; a single line is parsed
        // whatever it holds.
        if (lines.size() > 1 && line.trimmed().isEmpty())
            continue;
        const compose::TypedLine typedLine = compose::parseTypedLine(line);
        if (typedLine.isCommand) {
            // Commands act on the main room, and their notices are drawn there.
            runCommand(typedLine, {session_.connection.CurrentChannel,
                                   [this](const QString& html) { mainRoom_.New_msg(html); }});
            continue;
        }
        QString says = composer_.applyRandomMode(typedLine.text);
        const compose::StyleCodes& c = composer_.codes();
        RoomMsg(says, session_.connection.CurrentChannel, c.Bold, c.Underline, c.Italic, c.ForeColor, c.BackColor);
    }
    // Stored and saved once after all lines, even when every line was a command.
    composer_.storeAfterSending(settings_.settings());
    settings_.SaveSettings();
    return true;
}

void Outgoing::cmdServer_Click(const QString& command)
{
    const QString line = compose::Preparecommand(command);
    if (line.isEmpty())
        return;
    // A long message typed here is split like one typed in a chat window.
    const qsizetype colon = line.indexOf(QStringLiteral(" :"));
    if (line.startsWith(QStringLiteral("PRIVMSG ")) && colon > 0)
        sendPieces(line.left(colon + 2), line.mid(colon + 2));
    else
        host_.send(line);
}

void Outgoing::runCommand(const compose::TypedLine& line, const compose::CommandPlace& place)
{
    using Action = compose::CommandPlan::Action;
    const QString farewell = QStringLiteral("Quibra Ravude [") + session_.FarewellAddress + QStringLiteral(" Bye :D ]");
    const compose::CommandPlan plan = compose::planCommand(line, place.here, farewell);
    // Notices are dropped when the place gives no way to show them.
    auto notice = [&](const QString& text) {
        if (place.show)
            place.show(display::notices::commandNotice(text));
    };
    switch (plan.action) {
    case Action::Raw:
        // Raw commands go out exactly as planned, never split.
        host_.send(plan.text);
        return;
    case Action::Message:
    case Action::Notice: {
        const bool message = plan.action == Action::Message;
        sendPieces((message ? QStringLiteral("PRIVMSG ") : QStringLiteral("NOTICE ")) + plan.target +
                       QStringLiteral(" :"),
                   plan.text);
        if (place.show)
            place.show(display::notices::sentTo(message ? QStringLiteral("Privado a ") : QStringLiteral("Aviso a "),
                                                plan.target, plan.text));
        return;
    }
    case Action::Me:
        // A CTCP ACTION: every piece opens with \x01ACTION and the tail closes it with \x01, so
        // each piece is a whole action.
        sendPieces(QStringLiteral("PRIVMSG ") + plan.target + QStringLiteral(" :") + QChar(1) + QStringLiteral("ACTION "),
                   plan.text, QString(QChar(1)));
        if (place.show)
            place.show(display::notices::actionLine(session_.connection.CurrentNick, plan.text));
        return;
    case Action::OpenPrivate:
        // The window is opened first; any text is then sent through that window's own send, and
        // only when it is found.
        host_.Abre_Privado(plan.target);
        if (!plan.text.isEmpty()) {
            if (conversations::FrmPrivado* window = privates_.find(plan.target)) {
                window->setText1(plan.text);
                window->sendClicked();
            }
        }
        return;
    case Action::Usage:
        notice(plan.text);
        return;
    case Action::Unknown:
        // Worded without "o:", which the chat view would draw as an emoticon.
        notice(QStringLiteral("No existe el comando /") + plan.text + QStringLiteral(" y no se ha enviado nada (//") +
               plan.text + QStringLiteral(" lo escribe como texto)"));
        return;
    }
}

void Outgoing::toggleBold()
{
    // The toggle writes into the settings object, which is then saved to storage.
    composer_.toggleBold(settings_.settings());
    settings_.SaveSettings();
}

void Outgoing::toggleUnderline()
{
    composer_.toggleUnderline(settings_.settings());
    settings_.SaveSettings();
}

void Outgoing::toggleItalic()
{
    composer_.toggleItalic(settings_.settings());
    settings_.SaveSettings();
}

}  // namespace quibra::app
