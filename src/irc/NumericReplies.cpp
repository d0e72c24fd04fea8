#include "irc/NumericReplies.h"

#include "common/Text.h"
#include "irc/NickRules.h"

#include <vector>

namespace quibra::irc::numeric {

using namespace quibra::text;
using platform::BoxButtons;
using platform::BoxIcon;

namespace {

QString afterFirstColon(const QString& s)
{
    const int colon = instr1(s, u':');
    return colon == 0 ? QString() : mid1(s, colon + 1);
}

const QString kRefusedNotice = QStringLiteral("Ha ocurido un error al tratar de conectar el nick ");

}  // namespace

QString replyText(const ParsedLine& p)
{
    return processRest(p.LineParams);
}

void show(IrcContext& context, const ParsedLine& p)
{
    context.display(replyText(p));
}

void nothing(IrcContext&, const ParsedLine&) {}

void welcome(IrcContext& context, const ParsedLine& p)
{
    // Registered: a later refusal may fall back again.
    context.connection().NickFallbacks = 0;
    context.connection().Registered = true;
    show(context, p);
}

void endOfMotd(IrcContext& context, const ParsedLine& p)
{
    show(context, p);
    context.send(QStringLiteral("JOIN ") + context.connection().CurrentChannel);
}

void listStart(IrcContext& context, const ParsedLine&)
{
    context.replies().showRoomList();
}

void listEnd(IrcContext& context, const ParsedLine& p)
{
    show(context, p);
    context.replies().showRoomList();
}

namespace {

// The colour patterns in the order they are blanked; each round of the
// replacement can make the next ones match, so the order is kept.
struct ColorPatterns {
    std::vector<QString> patterns;
    ColorPatterns()
    {
        const QString c(QChar(3));
        for (int i = 0; i <= 15; ++i) {
            const QString n = QString::number(i);
            patterns.insert(patterns.end(), {
                                                i < 10 ? c + u'0' + n : c + n,
                                                c + QStringLiteral("1,") + n,
                                                QStringLiteral("["),
                                                QStringLiteral("]"),
                                                QString(QChar(2)),
                                                c + n + u',' + n,
                                                QStringLiteral(" ") + n,
                                                c + n,
                                            });
        }
    }
};

// What a text holds that a pattern could start with: the digits right after
// a colour code and after a blank, and the single characters.
struct PatternStarts {
    quint32 afterColor = 0;
    quint32 afterBlank = 0;
    bool singles = false;  // "[", "]" or the bold code

    explicit PatternStarts(QStringView text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t ch = text[i].unicode();
            if (ch == u'[' || ch == u']' || ch == 2)
                singles = true;
            if ((ch == 3 || ch == u' ') && i + 1 < text.size()) {
                const char16_t next = text[i + 1].unicode();
                if (next >= u'0' && next <= u'9')
                    (ch == 3 ? afterColor : afterBlank) |= 1u << (next - u'0');
            }
        }
    }
    bool any() const { return singles || afterColor || afterBlank; }
    bool mayMatch(const QString& pattern) const
    {
        const char16_t digit = pattern.at(1).unicode() - u'0';
        return ((pattern.at(0) == QChar(3) ? afterColor : afterBlank) >> digit) & 1u;
    }
};

}  // namespace

QString StripColorCodes(const QString& input)
{
    static const ColorPatterns table;
    QString text = input;
    PatternStarts starts(text);
    if (!starts.any())
        return text;
    const QString blank = QStringLiteral(" ");
    for (const QString& pattern : table.patterns) {
        // Without a start left, nothing further can match.
        if (!starts.any())
            break;
        if (pattern.size() == 1) {
            if (!starts.singles)
                continue;
            // "[", "]" and the bold code come one after the other and nothing
            // brings them back: one pass blanks all three.
            for (QChar& ch : text)
                if (ch == u'[' || ch == u']' || ch == QChar(2))
                    ch = u' ';
            starts = PatternStarts(text);
            continue;
        }
        // Skip what cannot occur; a replacement (always shorter than its
        // pattern) may bring new starts.
        if (!starts.mayMatch(pattern))
            continue;
        const qsizetype before = text.size();
        text.replace(pattern, blank, Qt::CaseSensitive);
        if (text.size() != before)
            starts = PatternStarts(text);
    }
    return text;
}

namespace {

// QString::remove(needle, Qt::CaseInsensitive) for a needle that starts with
// the reply's number and a blank, which have no letter case: only places
// holding those need the slower comparison.
void removeCaseless(QString& text, const QString& needle, qsizetype fixed)
{
    const QStringView head = QStringView(needle).first(fixed);
    for (QChar ch : head) {
        if (!ch.isDigit() && ch != u' ') {
            text.remove(needle, Qt::CaseInsensitive);
            return;
        }
    }
    QString out;
    qsizetype kept = 0;
    for (qsizetype at = text.indexOf(head); at >= 0 && at + needle.size() <= text.size();) {
        if (QStringView(text).mid(at, needle.size()).compare(needle, Qt::CaseInsensitive) == 0) {
            out += QStringView(text).mid(kept, at - kept);
            kept = at + needle.size();
            at = text.indexOf(head, kept);
        } else {
            at = text.indexOf(head, at + 1);
        }
    }
    if (kept == 0)
        return;
    out += QStringView(text).mid(kept);
    text = out;
}

}  // namespace

std::optional<RoomListEntry> parseRoomListEntry(const QString& numeric, const QString& nick, const QString& text)
{
    QString r = text;
    removeCaseless(r, numeric + u' ' + nick, numeric.size() + 1);
    r = r.mid(1);
    r.replace(u' ', u'[');
    r.remove(u'#');
    r.replace(QStringLiteral(" :"), QStringLiteral("]"));
    const int p = instr1(r, u'[');
    if (p == 0)
        return std::nullopt;
    RoomListEntry e;
    e.room = left(r, p - 1);
    const int end = instr1(r, QStringLiteral("[:"), p + 1);
    if (end == 0)
        return std::nullopt;
    e.users = mid1(r, p + 1, end - p - 1);
    bool ok = false;
    const int count = e.users.trimmed().toInt(&ok);
    if (!ok || count < -32768 || count > 32767)
        return std::nullopt;
    e.topic = afterFirstColon(r);
    if (e.room.isEmpty())
        return std::nullopt;
    return e;
}

void listEntry(IrcContext& context, const ParsedLine& p)
{
    const std::optional<RoomListEntry> e =
        parseRoomListEntry(QStringLiteral("322"), context.connection().CurrentNick, p.LineRest);
    if (!e)
        return;
    context.replies().addRoomListRow(e->room, e->users, StripColorCodes(e->topic),
                                     context.replies().isInRoom(e->room) ? 5 : 6);
}

void whoisRegistered(IrcContext& context, const ParsedLine& p)
{
    show(context, p);
    context.replies().whois().WhoRegistered = replyText(p);
}

void whoisUser(IrcContext& context, const ParsedLine& p)
{
    const QString r = replyText(p);
    ReplyEvents::Whois& w = context.replies().whois();
    const int s = instr1(r, u' ');
    w.WhoNick = left(r, s);
    const int star = instr1(r, u'*');
    w.WhoUserHost = star > s ? mid1(r, s, star - s) : QString();
    w.WhoRealName = afterFirstColon(r);
}

void whoisServer(IrcContext& context, const ParsedLine& p)
{
    context.replies().whois().WhoServer = afterFirstColon(replyText(p));
}

void whoisChannels(IrcContext& context, const ParsedLine& p)
{
    QString rooms = afterFirstColon(replyText(p));
    rooms.remove(u'#');
    rooms.remove(u'@');
    rooms.remove(u'+');
    rooms.replace(u' ', QStringLiteral(" | "));
    context.replies().whois().WhoChannels = rooms;
}

void whoisHost(IrcContext& context, const ParsedLine& p)
{
    context.replies().whois().WhoUserHost = replyText(p);
}

void whoisEnd(IrcContext& context, const ParsedLine&)
{
    ReplyEvents::Whois& w = context.replies().whois();
    ReplyEvents::Whois shown = w;
    shown.WhoUserHost = trimSpaces(w.WhoUserHost);
    context.replies().showWhois(shown);
    // What the next whois does not bring stays empty, except nick and host.
    w.WhoRealName.clear();
    w.WhoChannels.clear();
    w.WhoServer.clear();
    w.WhoRegistered.clear();
}

void hostHidden(IrcContext& context, const ParsedLine& p)
{
    ConnectionState& c = context.connection();
    QString nick = mid1(p.LineRest, 5, 15);
    c.CurrentNick = nick;
    context.replies().nickSetByServer(nick);
}

void nickRefused(IrcContext& context, const ParsedLine& p)
{
    ConnectionState& c = context.connection();
    const QString& code = p.LineCommand;
    const bool erroneous = code == QStringLiteral("432");
    const QString text = code == QStringLiteral("431")
                             ? QStringLiteral("<!> Error al Intentar conecta el Nick (Nick No Valido)!")
                         : erroneous
                             ? QStringLiteral("<!> Error al Intentar cambiar Nick (Nick No Valido)!")
                             : QStringLiteral("<!> Error al intentar cambiar el nick (El nicknameesta en uso.)");
    if (c.Registered) {
        // A nick change refused once we are in: the server keeps the nick we
        // have, and so do we; trying others would rename the user unasked.
        // The nick bar took the asked-for nick at once and kept the old one
        // as the fallback: back to it.
        const QString refused = p.LineParams.section(u' ', 1, 1);
        if (refused == c.CurrentNick && !c.AlternateNick.isEmpty() && c.AlternateNick != refused) {
            c.CurrentNick = c.AlternateNick;
            context.replies().setNickBox(c.CurrentNick);
        }
        context.display(text);
        context.replies().mainNotice(kRefusedNotice + p.LineParams.section(u' ', 1, 1));
        return;
    }
    // The alternate nick, then that nick with a digit, and no more: a server
    // that refuses everything must not keep us sending NICK forever. The base
    // stays the same through one run of refusals, so digits never pile up.
    if (c.NickFallbacks == 0)
        c.FallbackBase = c.AlternateNick.isEmpty() ? c.CurrentNick : c.AlternateNick;
    // A nick refused as erroneous is most often too long: shorten, never lengthen.
    const int limit = erroneous ? nickLengthLimit(c) : c.NickLength;
    QString next;
    while (c.NickFallbacks < kMaxNickFallbacks && next.isEmpty()) {
        const QString candidate = fallbackNick(c.FallbackBase, c.NickFallbacks, erroneous, limit);
        ++c.NickFallbacks;
        if (candidate != c.CurrentNick && !candidate.isEmpty())
            next = candidate;
    }
    c.FailedNick = c.CurrentNick;
    context.display(text);
    if (next.isEmpty()) {
        c.NickGivenUp = true;
        const QString giveUp = QStringLiteral("<!> El servidor no acepta ninguno de tus nicks (") +
                               c.FailedNick + QStringLiteral("). Elige otro nick y vuelve a conectar.");
        context.display(giveUp);
        context.replies().mainNotice(giveUp);
        return;
    }
    context.send(QStringLiteral("NICK ") + next);
    c.CurrentNick = next;
    // A server that refused the first nick also refused the USER line that
    // came with it; without sending it again registration never completes.
    if (!c.Registered) {
        const QString user = context.replies().registrationUserLine();
        if (!user.isEmpty())
            context.send(user);
    }
    context.replies().setNickBox(next);
    context.replies().mainNotice(kRefusedNotice + c.FailedNick);
}

void isupport(IrcContext& context, const ParsedLine& p)
{
    // How long a nick may be here: a guest nick or a fallback must fit.
    if (const int length = advertisedNickLength(p.LineParams); length > 0)
        context.connection().NickLength = length;
    show(context, p);
}

void notRegistered(IrcContext& context, const ParsedLine& p)
{
    ConnectionState& c = context.connection();
    // While the server is still registering us, a 451 answers a line that
    // overtook the welcome; no nick was refused, and the user is not told one was.
    if (!c.Registered && !c.NickGivenUp) {
        show(context, p);
        return;
    }
    c.FailedNick = c.CurrentNick;
    context.replies().mainNotice(kRefusedNotice + c.FailedNick);
    show(context, p);
}

void bannedFromServer(IrcContext& context, const ParsedLine& p)
{
    context.replies().messageBox({afterFirstColon(p.LineRest),
                                  QStringLiteral("Mensaje de ") + context.connection().CurrentServer, BoxIcon::Critical,
                                  BoxButtons::Ok});
}

void bannedFromRoom(IrcContext& context, const ParsedLine& p)
{
    if (context.options().ShowUserMovement)
        context.replies().bannedFromRoom(processParam(p.LineParams));
    context.display(QStringLiteral("<!> ") + replyText(p) + QStringLiteral(" <!>"));
}

void needsRegistration(IrcContext& context, const ParsedLine& p)
{
    const QString nick = processParam(p.LineParams);
    const int hash = instr1(p.LineRest, u'#');
    const int colon = instr1(p.LineRest, u':', hash + 1);
    const QString room = hash > 0 && colon > hash ? mid1(p.LineRest, hash + 1, colon - hash - 1) : QString();
    context.replies().messageBox({nick + QStringLiteral(" para entrar al canal ") + room +
                                      QStringLiteral(" debes estar registrado."),
                                  QString(), BoxIcon::None, BoxButtons::Ok});
}

void notOperator(IrcContext& context, const ParsedLine&)
{
    context.replies().messageBox({QStringLiteral("No puedes ejecutar comandos de Operador, no tienes o no estas "
                                                 "autorizado a ese nivel."),
                                  QStringLiteral("Mensaje de Cliente"), BoxIcon::Information, BoxButtons::Ok});
}

}  // namespace quibra::irc::numeric
