#include "platform/qt/QtDesktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

namespace quibra::platform::qt {

bool QtDesktop::openAddress(const QString& address)
{
    // Every caller's address passes the same check: a profile address run
    // together with a nick may be anything the nick looks like.
    QUrl url;
    if (!isOpenableAddress(address, &url))
        return false;
    return QDesktopServices::openUrl(url);
}

QRect QtDesktop::workArea() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool QtDesktop::isClientActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

}  // namespace quibra::platform::qt
