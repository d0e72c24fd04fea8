#pragma once
// What reaches the desktop's notifications: a message naming us or a private
// message, while none of the client's windows is in front and the option
// allows it. The same messages leave the client "unread" until the user comes
// back to it, which the tray shows. The client's own sliding alerts are not
// this object's business.

#include "irc/OptionSwitches.h"
#include "platform/Desktop.h"
#include "platform/Notifier.h"

#include <QString>

#include <functional>

namespace quibra::app {

class DesktopNotices {
public:
    // How much of a message a notification shows.
    static constexpr qsizetype kBodyChars = 100;

    DesktopNotices(const irc::OptionSwitches& options, const platform::Desktop& desktop)
        : options_(options), desktop_(desktop)
    {
    }

    // Where notifications go; none: nowhere.
    void setNotifier(platform::Notifier* notifier) { notifier_ = notifier; }

    // A private message from `nick`; `bringUp` shows its window when the notification is clicked.
    void privateMessage(const QString& nick, const QString& text, std::function<void()> bringUp);
    // A message naming us from `nick` in `room` (with its "#").
    void mention(const QString& nick, const QString& room, const QString& text, std::function<void()> bringUp);

    // Whether a message naming us or a private message arrived while the
    // client was behind other windows and the user has not come back since.
    bool hasUnread() const { return unread_; }
    // The user brought one of the client's windows to the front.
    void clientActivated() { setUnread(false); }
    // Told each time hasUnread() changes.
    void setUnreadListener(std::function<void(bool)> listener) { unreadListener_ = std::move(listener); }

private:
    void setUnread(bool unread);
    void notify(const QString& title, const QString& text, std::function<void()> bringUp);

    const irc::OptionSwitches& options_;
    const platform::Desktop& desktop_;
    platform::Notifier* notifier_ = nullptr;
    bool unread_ = false;
    std::function<void(bool)> unreadListener_;
};

}  // namespace quibra::app
