/*
 * Draws the tray icon and its menu and keeps both in step with the main window and with the unread
 * state reported by app::DesktopNotices. Whether the window counts as shown (visible and not
 * minimized) decides both what a click on the icon does and which caption the menu shows. The
 * notices object calls back through a listener that the constructor installs and the destructor
 * removes. "Cerrar" only asks the window to close, so any confirmation stays with the window.
 */
#include "ui/TrayIcon.h"

#include "app/DesktopNotices.h"
#include "ui/WindowFront.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

namespace quibra::ui {

namespace {

// Every coordinate is a fraction of `size`, so each size that picture() asks for draws the same
// shape, scaled.
QPixmap drawMark(int size, bool unread)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A speech bubble in the skin's blue.
    const qreal s = size;
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(s * 0.06, s * 0.10, s * 0.88, s * 0.62), s * 0.18, s * 0.18);
    QPainterPath tail;
    tail.moveTo(s * 0.26, s * 0.66);
    tail.lineTo(s * 0.20, s * 0.92);
    tail.lineTo(s * 0.48, s * 0.68);
    tail.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3d, 0x6f, 0xd6));
    // The bubble and tail are joined into one path, so they fill as a single shape.
    painter.drawPath(bubble.united(tail));
    painter.setBrush(Qt::white);
    // The dot centres fall at 0.30, 0.50 and 0.70 of the width; at size 32 that is x = 9.6, 16 and
    // 22.4.
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QPointF(s * (0.30 + 0.20 * i), s * 0.41), s * 0.065, s * 0.065);
    if (unread) {
        painter.setBrush(QColor(0xe0, 0x30, 0x30));
        painter.setPen(QPen(Qt::white, s * 0.05));
        painter.drawEllipse(QPointF(s * 0.78, s * 0.24), s * 0.20, s * 0.20);
    }
    return pixmap;
}

}  // namespace

QIcon TrayIcon::picture(bool unread)
{
    QIcon icon;
    // Several sizes let the tray pick the pixmap that suits its own icon size.
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(drawMark(size, unread));
    return icon;
}

TrayIcon::TrayIcon(QWidget& window, app::DesktopNotices& notices)
    : window_(window), notices_(notices), icon_(new QSystemTrayIcon(this)), menu_(new QMenu(&window))
{
    // The caption starts empty; refreshMenu() fills it.
    showHide_ = menu_->addAction(QString());
    connect(showHide_, &QAction::triggered, this, &TrayIcon::toggleWindow);
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Cerrar")), &QAction::triggered, this, &TrayIcon::quit);
    // The caption says what a click will do, so it is set just before the menu opens.
    connect(menu_, &QMenu::aboutToShow, this, &TrayIcon::refreshMenu);
    refreshMenu();
    icon_->setContextMenu(menu_);
    // Only a single click or a double click toggles the window; the context menu handles the other
    // button.
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            toggleWindow();
    });
    notices.setUnreadListener([this](bool unread) { showUnread(unread); });
    // This picks up the unread state as it stands now, instead of waiting for the listener's next
    // call.
    showUnread(notices.hasUnread());
    if (QSystemTrayIcon::isSystemTrayAvailable())
        icon_->show();
}

TrayIcon::~TrayIcon()
{
    // This removes the callback that captures `this`, so the notices object no longer calls into a
    // destroyed icon.
    notices_.setUnreadListener({});
}

void TrayIcon::toggleWindow()
{
    // Not "active": a click in the panel takes the activation from the window first.
    if (window_.isVisible() && !window_.isMinimized()) {
        window_.hide();
        return;
    }
    bringToFront(window_);
}

void TrayIcon::quit()
{
    // The confirmation belongs to a window the user can see.
    if (!window_.isVisible() || window_.isMinimized())
        toggleWindow();
    window_.close();
}

void TrayIcon::showUnread(bool unread)
{
    unreadShown_ = unread;
    icon_->setIcon(picture(unread));
    icon_->setToolTip(unread ? QStringLiteral("Quibra - mensajes sin leer") : QStringLiteral("Quibra"));
}

void TrayIcon::refreshMenu()
{
    // This is the same test that toggleWindow() uses, so the caption names what a click will do.
    const bool shown = window_.isVisible() && !window_.isMinimized();
    showHide_->setText(shown ? QStringLiteral("Ocultar") : QStringLiteral("Mostrar"));
}

}  // namespace quibra::ui
