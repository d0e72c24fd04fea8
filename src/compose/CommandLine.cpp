#include "compose/CommandLine.h"

namespace quibra::compose {

QString Preparecommand(const QString& input)
{
    if (input.trimmed().isEmpty() || input.trimmed() == QStringLiteral("/"))
        return {};
    QString msg = input;
    if (!msg.startsWith(u'/'))
        msg.prepend(u'/');
    if (msg.left(4).toLower() == QStringLiteral("/msg")) {
        const qsizetype firstBlank = msg.indexOf(u' ');
        if (firstBlank < 0)
            return msg.mid(1);
        const QString rest = msg.mid(firstBlank + 1);
        const qsizetype nextBlank = rest.indexOf(u' ');
        const QString nick = nextBlank < 0 ? rest : rest.left(nextBlank);
        // The text is what follows the nick parameter itself, not the first
        // place its letters happen to occur.
        const QString text = nextBlank < 0 ? QString() : rest.mid(nextBlank + 1);
        return QStringLiteral("PRIVMSG ") + nick + QStringLiteral(" :") + text;
    }
    return msg.mid(1);
}

}  // namespace quibra::compose
