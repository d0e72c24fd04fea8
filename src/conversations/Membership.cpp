#include "conversations/Membership.h"

#include "irc/Messages.h"

#include <QSet>

namespace quibra::conversations {

using irc::ParsedLine;
using irc::processParam;
using irc::processRest;
using irc::messages::escapeAngles;

namespace {
const QString kSilver = QStringLiteral("<font color=Silver> [ ");
const QChar kReset = QChar(15);
}  // namespace

Membership::Membership(irc::IrcContext& context, UserList& mainList, RoomWindows& rooms,
                       std::function<void(const QString&)> ownNickChanged)
    : context_(context), main_(mainList), rooms_(rooms), ownNickChanged_(std::move(ownNickChanged))
{
}

void Membership::install(irc::CommandDispatcher& d)
{
    d.setHandler(QStringLiteral("JOIN"), [this](ParsedLine& p) { JOIN(p); });
    d.setHandler(QStringLiteral("KICK"), [this](ParsedLine& p) { KICK(p); });
    d.setHandler(QStringLiteral("QUIT"), [this](ParsedLine& p) { QUIT(p); });
    d.setHandler(QStringLiteral("NICK"), [this](ParsedLine& p) { NICK(p); });
    d.setHandler(QStringLiteral("PART"), [this](ParsedLine& p) { PART(p); });
    d.setHandler(QStringLiteral("MODE"), [](ParsedLine&) {});
    d.setHandler(QStringLiteral("INVITE"), [this](ParsedLine& p) { INVITE(p); });
    d.setHandler(QStringLiteral("TOPIC"), [this](ParsedLine& p) { TOPIC(p); });
    d.setHandler(QStringLiteral("353"), [this](ParsedLine& p) { names(p); });
}

QString Membership::mainRoom() const
{
    return context_.connection().CurrentChannel.mid(1);
}

namespace {

// "user@host" of a prefix "nick!user@host"; empty when the line has no such prefix.
QString prefixUserHost(const QString& line)
{
    if (!line.startsWith(u':'))
        return {};
    const qsizetype blank = line.indexOf(u' ');
    const qsizetype bang = line.indexOf(u'!');
    if (bang < 0 || blank < 0 || bang > blank)
        return {};
    return line.mid(bang + 1, blank - bang - 1);
}

}  // namespace

void Membership::JOIN(ParsedLine& p)
{
    irc::ConnectionState& c = context_.connection();
    const QString& nick = p.LineNick;
    const QString& room = p.LineChannel;
    const bool own = nick == c.CurrentNick;
    if (own) {
        // How the server shows us to others: relayed messages carry it.
        const QString userHost = prefixUserHost(p.line);
        if (!userHost.isEmpty())
            c.OwnUserHost = userHost;
    }
    if (!isMainRoom(room)) {
        if (FrmRoom* window = rooms_.find(room)) {
            window->NickJoin(nick, p.LineVirtualIp);
            return;
        }
        // The own join (or anyone's, for a room without a window) opens one;
        // its list comes with the names reply.
        if (rooms_.openCount() >= RoomWindows::kMaxOpenWindows) {
            context_.display(QStringLiteral("<!> Demasiadas ventanas de sala abiertas: no se abre la de #") + room +
                             QStringLiteral(" !"));
            return;
        }
        rooms_.open(room);
        return;
    }
    const bool movement = context_.options().ShowUserMovement;
    int icon = nick == c.CurrentNick ? kIconOwn : kIconUser;
    if (context_.IsIgnored(nick))
        icon = kIconIgnored;
    if (main_.indexOf(nick) < 0) {
        const int row = main_.add(nick, icon, p.LineVirtualIp);
        if (nick == c.CurrentNick)
            main_.setColor(row, kRedColor);
    }
    if (own && mainRoomJoined_)
        mainRoomJoined_();
    if (movement)
        context_.New_msg(kSilver + escapeAngles(nick) + QStringLiteral(" ] a Entrado a ") + escapeAngles(mainRoom()) +
                         QStringLiteral("."));
    if (!movement)
        return;
    for (const QString& other : cloneReport(main_, p.LineVirtualIp, nick)) {
        context_.New_msg(QStringLiteral("<font color=Silver> Clones [ ") + escapeAngles(nick) + QStringLiteral(" | ") +
                         escapeAngles(other) + QStringLiteral(" ]"));
        context_.display(QStringLiteral("<!> Clones [") + nick + QStringLiteral(" | ") + other + QStringLiteral(" ] !"));
    }
}

void Membership::PART(ParsedLine& p)
{
    // The room is the first parameter, so a part with a reason counts too.
    const QString first = processParam(p.LineParams);
    const QString shown = first.mid(1);
    const QString room = first.startsWith(u'#') ? first.mid(1) : first;
    if (isMainRoom(room)) {
        if (context_.options().ShowUserMovement)
            context_.New_msg(kSilver + escapeAngles(p.LineNick) + QStringLiteral(" ] a Salido de ") + shown +
                             QStringLiteral("."));
        main_.removeFirst(p.LineNick);
        return;
    }
    if (FrmRoom* window = rooms_.find(room))
        window->NickPart(p.LineNick, shown);
}

void Membership::KICK(ParsedLine& p)
{
    const std::optional<QString> room = irc::QuikChannel(p.LineParams);
    QString rest = processRest(p.LineParams);
    const QString kicked = processParam(rest);
    if (!room)
        return;
    if (isMainRoom(*room)) {
        if (context_.options().ShowUserMovement)
            context_.New_msg(kSilver + escapeAngles(p.LineNick) + QStringLiteral(" ] a  Expulsado a  [ ") + kicked +
                             QStringLiteral(" ] en ") + escapeAngles(mainRoom()));
        main_.removeFirst(kicked);
        return;
    }
    if (FrmRoom* window = rooms_.find(*room))
        window->nickexpulsado(p.LineNick, kicked, *room);
}

void Membership::QUIT(ParsedLine& p)
{
    const QString reason = processParam(p.LineParams);
    if (context_.options().ShowUserMovement && main_.contains(p.LineNick))
        context_.New_msg(kSilver + escapeAngles(p.LineNick) + QStringLiteral(" ] a cerrado su Cliente [ ") + reason +
                         QStringLiteral(" ] </font></font>") + kReset);
    main_.removeFirst(p.LineNick);
    rooms_.NickClose(p.LineNick, reason);
}

void Membership::NICK(ParsedLine& p)
{
    irc::ConnectionState& c = context_.connection();
    const QString newNick = processParam(p.LineParams);
    const QString& old = p.LineNick;
    const bool own = old == c.CurrentNick;
    if (own && ownNickChanged_)
        ownNickChanged_(newNick);
    const int row = main_.indexOf(old);
    if (row >= 0) {
        int icon = (own || NewNick == newNick) ? kIconOwn : kIconUser;
        if (context_.IsIgnored(newNick))
            icon = kIconIgnored;
        main_.removeAt(row);
        const int added = main_.add(newNick, icon, p.LineVirtualIp);
        if (context_.options().ShowUserMovement)
            context_.New_msg(kSilver + escapeAngles(old) + QStringLiteral(" ] a Cambiado su Nick por [ ") + newNick +
                             QStringLiteral(" ]."));
        if (newNick == c.CurrentNick)
            main_.setColor(added, kOwnNickColor);
    }
    rooms_.NickChange(old, newNick, NewNick, p.LineVirtualIp);
}

void Membership::INVITE(ParsedLine& p)
{
    if (!context_.options().AllowInvitations)
        return;
    QString rest = processRest(p.LineParams);
    const QString room = processParam(rest).mid(1);
    context_.ShowAlert(room, QStringLiteral("Invitacion a ") + room, QString());
}

void Membership::TOPIC(ParsedLine& p)
{
    context_.display(QStringLiteral("TOPIC MESSAGE:"));
    context_.display(processRest(p.LineParams));
}

void Membership::names(ParsedLine& p)
{
    irc::ConnectionState& c = context_.connection();
    const std::optional<QString> room = irc::IdentificaChannel(p.LineRest);
    if (!room)
        return;
    if (!isMainRoom(*room)) {
        // Every window of that room gets the names.
        QString names = p.LineRest;
        rooms_.NickComming(*room, names);
        return;
    }
    QString rest = processRest(processRest(processRest(p.LineParams)));
    const QString list = processParam(rest);
    QList<UserEntry> fresh;
    QSet<QString> seen;
    for (QStringView piece : QStringView(list).split(u' ', Qt::SkipEmptyParts)) {
        const auto [name, prefixed] = irc::stripNickPrefixes(piece.toString());
        if (prefixed && name == c.CurrentNick)
            c.IsOperator = true;
        if (name.isEmpty() || main_.contains(name) || seen.contains(name))
            continue;
        seen.insert(name);
        UserEntry e;
        e.nick = name;
        e.icon = prefixed ? kIconPrefixed : (name == c.CurrentNick ? kIconOwn : kIconUser);
        fresh.append(e);
    }
    main_.addAll(fresh);
}

}  // namespace quibra::conversations
