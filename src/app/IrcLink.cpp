#include "app/IrcLink.h"

#include <QUrl>
#include <QUrlQuery>

namespace quibra::app {
namespace {

// A name passes only when it is non-empty, at most `maxLength` characters, and has no blanks,
// control characters, DEL, commas or colons.
bool isSafeName(const QString& s, int maxLength)
{
    if (s.isEmpty() || s.size() > maxLength)
        return false;
    for (QChar c : s) {
        if (c.unicode() < 0x21 || c == u',' || c == u':' || c == QChar(0x7F))
            return false;
    }
    return true;
}

std::optional<IrcLink> fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<IrcLink> parseIrcLink(const QString& text, QString* error)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("irc") && scheme != QLatin1String("ircs")))
        return fail(error, QStringLiteral("La direccion no es un enlace irc://"));
    IrcLink link;
    link.tls = scheme == QLatin1String("ircs");
    link.host = url.host();
    if (link.host.isEmpty())
        return fail(error, QStringLiteral("Falta el servidor en el enlace"));
    // A link without a port gets 6697 for ircs and 6667 for irc.
    const int port = url.port(link.tls ? 6697 : 6667);
    if (port < 1 || port > 65535)
        return fail(error, QStringLiteral("Puerto no valido en el enlace"));
    link.port = quint16(port);

    QString room = url.path(QUrl::FullyDecoded);
    while (room.startsWith(u'/'))
        room.remove(0, 1);
    if (room.isEmpty() && url.hasFragment())
        room = url.fragment(QUrl::FullyDecoded);  // irc://host/#sala
    if (!room.startsWith(u'#'))
        room.prepend(u'#');
    // The length limit counts the "#". The minimum of 2 refuses a bare "#", which is what a link
    // with neither path nor fragment ends up as.
    if (!isSafeName(room, 64) || room.size() < 2)
        return fail(error, QStringLiteral("Nombre de sala no valido en el enlace"));
    link.room = room;

    const QUrlQuery query(url);
    const QString nick = query.queryItemValue(QStringLiteral("nick"), QUrl::FullyDecoded);
    if (!nick.isEmpty()) {
        // A nick may not start with "#", so it cannot look like a room.
        if (!isSafeName(nick, 30) || nick.startsWith(u'#'))
            return fail(error, QStringLiteral("Nick no valido en el enlace"));
        link.nick = nick;
    }
    return link;
}

}  // namespace quibra::app
