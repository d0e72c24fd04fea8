#include "services/ServiceLines.h"

#include "common/Text.h"

namespace quibra::services {

QString registerLine(const QString& mail)
{
    return QStringLiteral("PRIVMSG nick :register ") + mail;
}

QString confirmLine(const QString& code)
{
    return QStringLiteral("PRIVMSG nick :confirm ") + code;
}

QString passwordLine(const QString& password)
{
    return QStringLiteral("PRIVMSG nick :set password ") + password;
}

QString roomRegistrationLine(const QString& password, const QString& room, const QString& session,
                             const QString& description)
{
    // Two blanks after "registra": the service expects them.
    return QStringLiteral("PRIVMSG creg :registra  #") + room + u' ' + password + u' ' + session + u' ' + description;
}

QString identifyCommand(const QString& bot, const QString& room, const QString& password)
{
    return QStringLiteral("/msg ") + text::trimSpaces(bot) + QStringLiteral(" IDENTIFY #") + text::trimSpaces(room) +
           u' ' + password;
}

QString nickChangeLine(const QString& nick, const QString& password)
{
    // "nick:password" identifies on the networks' services; with no password
    // the bare nick, since a ":" inside a nick is refused by standard servers.
    if (password.isEmpty())
        return QStringLiteral("NICK :") + nick;
    return QStringLiteral("NICK :") + nick + u':' + password;
}

QString awayLine(const QString& reason)
{
    return QStringLiteral("AWAY ") + reason;
}

std::optional<QString> registeredNickIn(const QString& text)
{
    static const QString kMarker = QStringLiteral("RealName de ");
    // The marker's 12 characters and a colour code of 3.
    constexpr qsizetype kNickOffset = 15;
    const qsizetype marker = text.indexOf(kMarker);
    if (marker < 0)
        return std::nullopt;
    const qsizetype start = marker + kNickOffset;
    // Searched from the start of the text, not from the nick.
    const qsizetype end = text.indexOf(QString(QChar(3)) + u' ');
    if (end <= start)
        return std::nullopt;
    return text.mid(start, end - start);
}

}  // namespace quibra::services
