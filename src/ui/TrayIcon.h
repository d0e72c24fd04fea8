#pragma once
// The client in the desktop's system tray: shows and hides the main window,
// marks when a message naming us or a private message waits unread, and
// quits through the main window's own close confirmation.

#include <QIcon>
#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace quibra::app {
class DesktopNotices;
}

namespace quibra::ui {

class TrayIcon : public QObject {
public:
    // `window` is the main window; the icon shows at once when the desktop
    // has a tray (and stays hidden otherwise).
    TrayIcon(QWidget& window, app::DesktopNotices& notices);
    ~TrayIcon() override;

    // The tray's picture: the client's mark, with a dot when something waits unread.
    static QIcon picture(bool unread);

    // A click on the icon: hides the main window when it shows, brings it up otherwise.
    void toggleWindow();
    // "Cerrar": the main window comes up and asks, as its own "Cerrar" does.
    void quit();

    QMenu* menu() const { return menu_; }
    bool unreadShown() const { return unreadShown_; }

private:
    void showUnread(bool unread);
    void refreshMenu();

    QWidget& window_;
    app::DesktopNotices& notices_;
    QSystemTrayIcon* icon_;
    QMenu* menu_;
    QAction* showHide_;
    bool unreadShown_ = false;
};

}  // namespace quibra::ui
