#pragma once
// The desktop's notifications: a short message beside the screen's edge that
// the user may click. Delivering never reports a failure; with no
// notification service nothing happens.

#include <QString>

#include <functional>

namespace quibra::platform {

class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows `body` (plain text) under `title`; `onClicked` runs when the user
    // clicks the notification (never, when it is closed without a click).
    virtual void notify(const QString& title, const QString& body, std::function<void()> onClicked) = 0;
};

}  // namespace quibra::platform
