/*
 * Answers the server's PING, takes each received line apart and hands it to the handler its
 * command word or numeric selects. The constructor copies the static dispatch table into a hash
 * once. Each line then goes through processCommand in a fixed order: the PING check on the raw
 * text, parsing, the memo-notice check, a filter on the line's shape, and finally the lookup.
 * Words with no handler are shown in the status console.
 */
#include "irc/CommandDispatcher.h"

#include "common/Text.h"
#include "common/WireText.h"
#include "irc/MembershipLines.h"
#include "irc/Messages.h"
#include "irc/NumericReplies.h"

namespace quibra::irc {

using namespace quibra::text;

// Built once, on the first call, and shared by every dispatcher.
const QList<DispatchRow>& CommandDispatcher::table()
{
    using namespace numeric;
    // Command words first, then the numerics. A word without a row is shown
    // in the status console.
    static const QList<DispatchRow> rows = {
        {"NOTICE", messages::notice},
        {"PRIVMSG", messages::privmsg},
        {"JOIN", membership::join},
        {"PART", membership::part},
        {"KICK", membership::kick},
        {"QUIT", membership::quit},
        {"NICK", membership::nick},
        {"MODE", membership::mode},
        {"INVITE", membership::invite},
        {"TOPIC", membership::topic},
        {"001", welcome}, {"002", show}, {"003", show}, {"004", show}, {"005", isupport},
        {"250", show}, {"251", show}, {"252", show}, {"253", show}, {"254", show},
        {"255", show}, {"265", show}, {"266", show},
        {"306", show},
        {"307", whoisRegistered},
        {"311", whoisUser},
        {"312", whoisServer},
        {"315", show},
        {"318", whoisEnd},
        {"319", whoisChannels},
        {"321", listStart},
        {"322", listEntry},
        {"323", listEnd},
        {"331", nothing}, {"332", nothing}, {"333", nothing},
        {"353", membership::names},
        {"366", nothing},
        {"367", show}, {"368", show},
        {"372", show}, {"375", show},
        {"376", endOfMotd},
        {"378", whoisHost},
        {"379", show},
        {"396", hostHidden},
        {"403", show}, {"412", show}, {"421", show}, {"422", show}, {"401", show}, {"404", show},
        {"431", nickRefused}, {"432", nickRefused}, {"433", nickRefused},
        {"442", show},
        {"451", notRegistered},
        {"461", show},
        {"465", bannedFromServer},
        {"470", show},
        {"474", bannedFromRoom},
        {"477", needsRegistration},
        {"482", notOperator},
    };
    return rows;
}

CommandDispatcher::CommandDispatcher(IrcContext& context) : context_(context)
{
    // When a word appears in more than one row, the first row wins, so the table's order decides.
    for (const DispatchRow& row : table()) {
        const QString word = QString::fromLatin1(row.word);
        if (!handlers_.contains(word))
            handlers_.insert(word, row.handler);
    }
}

void CommandDispatcher::answerPing(const QString& line)
{
    // Only a real PING is answered: the letters inside other lines (a chat
    // message, "CASEMAPPING" in the server's 005) must not make us send junk.
    static const QString kPing = QStringLiteral("PING");
    // The size check comes first, so at(4) is only read when a fifth character exists. A word such
    // as "PINGX" therefore does not count.
    bool isPing = line.startsWith(kPing) && (line.size() == 4 || line.at(4) == u' ');
    // A prefixed line counts only when the word right after its first blank is PING.
    if (!isPing && line.startsWith(u':')) {
        const int blank = instr1(line, u' ');
        isPing = blank > 0 && QStringView(line).mid(blank).startsWith(QStringLiteral("PING "));
    }
    if (!isPing)
        return;
    const int at = instr1(line, kPing);
    // A server reads at most 512 bytes of a line, CR LF included: a longer
    // token is cut rather than sent whole (a flood of them would pile up here).
    constexpr qsizetype kMaxLineBytes = 512;
    // For "PING :abc" (9 characters, match at 1), the tail keeps 9 - 1 - 4 = 4 characters, so
    // "PONG :abc" is sent, cut to 510 bytes to leave room for CR LF.
    context_.send(fitUtf8(QStringLiteral("PONG ") + right(line, int(line.size()) - at - 4), kMaxLineBytes - 2));
    context_.display(QStringLiteral("PING? PONG!"));
}

void CommandDispatcher::showUnhandled(IrcContext& context, const ParsedLine& p)
{
    context.display(QStringLiteral("<") + p.LineNick + QStringLiteral("> ") + p.LineRest);
}

void CommandDispatcher::processCommand(const QString& line)
{
    // Runs on the raw line before any shape filtering, so even a line that is dropped below still
    // gets its PONG.
    answerPing(line);
    const ParsedLine p = parseLine(line);
    // A memo notice is consumed here and never reaches the table.
    if (messages::memoNotice(context_, p))
        return;
    switch (p.shape) {
    // Lines without a prefix end here silently; a PING among them was already answered above.
    case ParsedLine::Shape::NoPrefix:
        return;
    case ParsedLine::Shape::NoBlank:
    case ParsedLine::Shape::NoParams:
        showUnhandled(context_, p);
        return;
    case ParsedLine::Shape::Full:
        break;
    }
    // The lookup uses the exact LineCommand text, so letter case must match the table's words.
    const auto found = handlers_.constFind(p.LineCommand);
    if (found != handlers_.constEnd())
        (*found)(context_, p);
    else
        showUnhandled(context_, p);
}

}  // namespace quibra::irc
