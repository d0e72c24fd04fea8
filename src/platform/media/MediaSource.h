#pragma once
// What the media player plays for an address: http and https as they are,
// anything else as a local file's path. Header-only, so the tests check it
// without loading the player module.

#include <QString>
#include <QUrl>

namespace quibra::platform::qt {

inline QUrl mediaSourceFor(const QString& address)
{
    const QString scheme = address.section(u':', 0, 0).toLower();
    if (address.contains(u':') && (scheme == u"http" || scheme == u"https")) {
        const QUrl url(address.trimmed(), QUrl::StrictMode);
        if (url.isValid())
            return url;
    }
    return QUrl::fromLocalFile(address);
}

}  // namespace quibra::platform::qt
