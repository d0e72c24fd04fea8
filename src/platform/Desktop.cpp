#include "platform/Desktop.h"

namespace quibra::platform {

bool isOpenableAddress(const QString& address, QUrl* out)
{
    QString text = address.trimmed();
    if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return false;
    if (out)
        *out = url;
    return true;
}

}  // namespace quibra::platform
