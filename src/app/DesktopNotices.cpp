/*
 * Turns private messages and mentions into desktop notifications and the unread flag. Both public
 * entry points build a title and pass it to notify, which drops the message while the client is in
 * front and otherwise marks the client unread before any notification goes out.
 */
#include "app/DesktopNotices.h"

#include "display/Mentions.h"

namespace quibra::app {

void DesktopNotices::privateMessage(const QString& nick, const QString& text, std::function<void()> bringUp)
{
    notify(nick, text, std::move(bringUp));
}

void DesktopNotices::mention(const QString& nick, const QString& room, const QString& text,
                             std::function<void()> bringUp)
{
    // The title reads as the nick, " en ", then the room as given, which mention() expects with
    // its "#".
    notify(nick + QStringLiteral(" en ") + room, text, std::move(bringUp));
}

void DesktopNotices::notify(const QString& title, const QString& text, std::function<void()> bringUp)
{
    // What is on screen in front of the user is seen already.
    if (desktop_.isClientActive())
        return;
    // Unread is set even when no notifier is set or the option is off, so the tray still marks the
    // message.
    setUnread(true);
    if (!notifier_ || !options_.DesktopNotifications)
        return;
    notifier_->notify(display::plainMessage(title, kBodyChars), display::plainMessage(text, kBodyChars),
                      std::move(bringUp));
}

void DesktopNotices::setUnread(bool unread)
{
    // The listener hears only real changes, so repeated messages while away call it once.
    if (unread_ == unread)
        return;
    unread_ = unread;
    if (unreadListener_)
        unreadListener_(unread);
}

}  // namespace quibra::app
