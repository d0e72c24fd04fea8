#include "irc/NumericReplies.h"

namespace quibra::irc::numeric {

QString replyText(const ParsedLine& p)
{
    return processRest(p.LineParams);
}

void show(IrcContext& context, ParsedLine& p)
{
    context.display(replyText(p));
}

void nothing(IrcContext&, ParsedLine&) {}

void endOfMotd(IrcContext& context, ParsedLine& p)
{
    show(context, p);
    context.send(QStringLiteral("JOIN ") + context.connection().CurrentChannel);
}

void listStart(IrcContext& context, ParsedLine&)
{
    context.showRoomList();
}

void listEnd(IrcContext& context, ParsedLine& p)
{
    show(context, p);
    context.showRoomList();
}

}  // namespace quibra::irc::numeric
