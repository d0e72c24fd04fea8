/*
 * Checks and normalises movie locations for the Flash viewer. Absolute paths and file: addresses
 * become cleaned local-file URLs, and http and https keep the strictly parsed URL with a
 * lower-case scheme. Everything else is refused, and so is the bare root.
 */
#include "platform/FlashViewer.h"

#include <QDir>

namespace quibra::platform {

bool isFlashMovieAddress(const QString& text, QUrl* out)
{
    const QString trimmed = text.trimmed();
    QUrl url;
    // A leading slash is taken as a local path without parsing it as a URL.
    if (trimmed.startsWith(u'/')) {
        url = QUrl::fromLocalFile(QDir::cleanPath(trimmed));
    } else {
        const QUrl given(trimmed, QUrl::StrictMode);
        const QString scheme = given.scheme().toLower();
        if (!given.isValid())
            return false;
        if (scheme == u"http" || scheme == u"https") {
            if (given.host().isEmpty())
                return false;
            url = given;
            url.setScheme(scheme);
        } else if (scheme == u"file") {
            // Only this machine's files: no host but localhost, an absolute path.
            const QString host = given.host().toLower();
            if (!(host.isEmpty() || host == u"localhost") || !given.path().startsWith(u'/'))
                return false;
            url = QUrl::fromLocalFile(QDir::cleanPath(given.path()));
        } else {
            return false;
        }
    }
    // A path that cleans down to the root, such as "/" or "/..", names no movie.
    if (url.isLocalFile() && url.toLocalFile() == QStringLiteral("/"))
        return false;
    if (out)
        *out = url;
    return true;
}

}  // namespace quibra::platform
