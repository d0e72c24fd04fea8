/*
 * Routes the server's membership events to one of two places: the main room, whose user list it
 * edits directly and whose view it reaches through the MainRoom hooks, or the secondary room
 * windows through RoomWindows. A room counts as the main one when its lowercased name equals the
 * current channel minus its first character. Movement notices in the main view depend on the
 * ShowUserMovement option, while list edits happen regardless. NewNick is set by the owner and
 * only read here, to recognise the own nick change.
 */
#include "conversations/Membership.h"

#include "display/Notices.h"
#include "irc/LineParser.h"


namespace quibra::conversations {

namespace notices = display::notices;

Membership::Membership(irc::IrcContext& context, UserList& mainList, RoomWindows& rooms, MainRoom mainRoom)
    : context_(context), main_(mainList), rooms_(rooms), mainRoom_(std::move(mainRoom))
{
    // Checked only in debug builds; the handlers call these hooks without testing them.
    Q_ASSERT(mainRoom_.show && mainRoom_.ownNickChanged && mainRoom_.joined);
}

QString Membership::mainRoomName() const
{
    return context_.connection().CurrentChannel.mid(1);
}

void Membership::joined(const QString& nick, const QString& room, const QString& virtualIp, const QString& userHost)
{
    irc::ConnectionState& c = context_.connection();
    const bool own = nick == c.CurrentNick;
    // How the server shows us to others: relayed messages carry it.
    if (own && !userHost.isEmpty())
        c.OwnUserHost = userHost;
    if (!isMainRoom(room)) {
        if (FrmRoom* window = rooms_.find(room)) {
            window->NickJoin(nick, virtualIp);
            return;
        }
        // The own join (or anyone's, for a room without a window) opens one;
        // its list comes with the names reply.
        if (rooms_.isFull()) {
            context_.display(QStringLiteral("<!> Demasiadas ventanas de sala abiertas: no se abre la de #") + room +
                             QStringLiteral(" !"));
            return;
        }
        rooms_.open(room);
        return;
    }
    int icon = own ? kIconOwn : kIconUser;
    // The ignored icon takes precedence over both the own and the user icon.
    if (context_.chat().IsIgnored(nick))
        icon = kIconIgnored;
    // Only an exact-case entry counts, so a join of a nick already listed leaves its row and icon
    // as they are.
    if (main_.indexOf(nick) < 0) {
        const int row = main_.add(nick, icon, virtualIp);
        if (own)
            main_.setColor(row, kRedColor);
    }
    if (own)
        mainRoom_.joined();
    // The list was updated above whatever the option says; only the notices and the clone report
    // depend on it.
    if (!showMovement())
        return;
    mainRoom_.show(notices::joined(nick, mainRoomName()));
    for (const QString& other : cloneReport(main_, virtualIp, nick)) {
        mainRoom_.show(notices::clones(nick, other));
        context_.display(QStringLiteral("<!> Clones [") + nick + QStringLiteral(" | ") + other + QStringLiteral(" ] !"));
    }
}

void Membership::parted(const QString& nick, const QString& firstParam)
{
    const QString shown = firstParam.mid(1);
    // Example: "#Sala" gives the room "Sala", which isMainRoom then lowercases before comparing.
    const QString room = firstParam.startsWith(u'#') ? firstParam.mid(1) : firstParam;
    if (isMainRoom(room)) {
        if (showMovement())
            mainRoom_.show(notices::parted(nick, shown));
        main_.removeFirst(nick);
        return;
    }
    if (FrmRoom* window = rooms_.find(room))
        window->NickPart(nick, shown);
}

void Membership::kicked(const QString& by, const QString& room, const QString& nick)
{
    if (isMainRoom(room)) {
        if (showMovement())
            mainRoom_.show(notices::kicked(by, nick, mainRoomName()));
        main_.removeFirst(nick);
        return;
    }
    if (FrmRoom* window = rooms_.find(room))
        window->nickexpulsado(by, nick, room);
}

void Membership::quit(const QString& nick, const QString& reason)
{
    // The notice appears only for a nick in the main list, but every room window hears the quit.
    if (showMovement() && main_.contains(nick))
        mainRoom_.show(notices::quit(nick, reason));
    main_.removeFirst(nick);
    rooms_.NickClose(nick, reason);
}

void Membership::nickChanged(const QString& oldNick, const QString& newNick, const QString& virtualIp)
{
    irc::ConnectionState& c = context_.connection();
    // The nick bar sets the current nick before the server answers, so its
    // confirmation comes from the old nick (kept as the fallback nick) to
    // the nick asked for.
    const bool own = oldNick == c.CurrentNick ||
                     (newNick == c.CurrentNick && newNick == NewNick && oldNick == c.AlternateNick);
    if (own)
        mainRoom_.ownNickChanged(newNick);
    const int row = main_.indexOf(oldNick);
    if (row >= 0) {
        int icon = (own || NewNick == newNick) ? kIconOwn : kIconUser;
        if (context_.chat().IsIgnored(newNick))
            icon = kIconIgnored;
        // Removing and then adding moves the renamed entry to the end of the list.
        main_.removeAt(row);
        const int added = main_.add(newNick, icon, virtualIp);
        if (showMovement())
            mainRoom_.show(notices::nickChanged(oldNick, newNick));
        if (newNick == c.CurrentNick)
            main_.setColor(added, kOwnNickColor);
    }
    // Room windows hear the change even when the main list does not hold the old nick.
    rooms_.NickChange(oldNick, newNick, NewNick, virtualIp);
}

void Membership::names(const QString& room, const QString& list)
{
    if (!isMainRoom(room)) {
        // Every window of that room gets the names.
        rooms_.addNames(room, list);
        return;
    }
    irc::ConnectionState& c = context_.connection();
    QList<UserEntry> fresh;
    for (QStringView piece : QStringView(list).tokenize(u' ', Qt::SkipEmptyParts)) {
        qsizetype at = 0;
        // Example: "@+Ana" skips two prefix characters, leaving "Ana" marked as prefixed.
        while (at < piece.size() && (piece[at] == u'@' || piece[at] == u'+'))
            ++at;
        const bool prefixed = at > 0;
        const QStringView name = piece.mid(at);
        if (prefixed && name == c.CurrentNick)
            c.IsOperator = true;
        if (name.isEmpty())
            continue;
        UserEntry e;
        e.nick = name.toString();
        e.icon = prefixed ? kIconPrefixed : (name == c.CurrentNick ? kIconOwn : kIconUser);
        fresh.append(std::move(e));
    }
    // Nicks listed already, or twice in the line, are left out there.
    main_.addMissing(fresh);
}

}  // namespace quibra::conversations
