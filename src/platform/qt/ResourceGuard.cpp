#include "platform/qt/ResourceGuard.h"

#include <QPixmap>
#include <QTextDocument>

namespace quibra::platform::qt {

QVariant guardedResource(const QUrl& name)
{
    // Compiled into the program: no file is read for them.
    if (name.scheme().compare(QLatin1StringView("qrc"), Qt::CaseInsensitive) == 0 ||
        name.path().startsWith(QLatin1StringView(":/")))
        return {};
    QPixmap blank(1, 1);
    blank.fill(Qt::transparent);
    return blank;
}

void installResourceGuard()
{
    QTextDocument::setDefaultResourceProvider(guardedResource);
}

}  // namespace quibra::platform::qt
