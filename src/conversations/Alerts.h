#pragma once
// Pop-up alerts: small windows that slide up from the bottom-right corner of
// the desktop's work area, stack above each other, stay a moment and slide
// back down. A click acts on what the alert announces. The widget view only
// draws an alert's state and forwards clicks and the close command.

#include "platform/Clock.h"
#include "platform/Desktop.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace quibra::conversations {

// What a click on an alert may do to the rest of the client.
class AlertHost {
public:
    virtual ~AlertHost() = default;
    // Brings up the open private window with this caption in normal state, if there is one.
    virtual void showPrivateWindow(const QString& caption) = 0;
    // An accepted invitation: the main view and user list emptied, the socket
    // closed when connected, `channel` the new main room, `channelBox` the
    // main window's room box, and a new connection.
    virtual void moveToInvitedRoom(const QString& channel, const QString& channelBox) = 0;
};

class Alerts;

class FrmAlert : public QObject {
    Q_OBJECT
public:
    // Sizes in device-independent pixels (the given twips at 15 per pixel).
    static constexpr int kWidth = 194;
    static constexpr int kHeight = 139;
    static constexpr int kStep = 3;  // 50 twips
    static constexpr int kDisplayCount = 300;
    // One tick of the rising and falling timers: the smallest interval of the
    // desktop the timings were laid down for, so the stay lasts about five seconds.
    static constexpr int kTickMs = 16;
    static QString caption() { return QStringLiteral("Quibra Ravude"); }

    ~FrmAlert() override;

    QString Label1() const { return title_; }  // title
    QString Label4() const { return body_; }   // body
    QString Label2() const { return link_; }   // link, never shown
    int slot() const { return slot_; }
    QRect geometry() const { return {left_, top_, kWidth, kHeight}; }
    bool isVisible() const { return visible_; }
    bool isTopmost() const { return topmost_; }
    bool wasClicked() const { return clicked_; }
    int displayCount() const { return count_; }
    bool isRising() const { return rising_->isActive(); }
    bool isFalling() const { return falling_->isActive(); }

    // A click anywhere on the alert.
    void click();
    // The desktop's close command: only hides the alert; its timers run on.
    void close();
    // A click only opens the link: for alerts whose texts come from outside
    // (a heading from the web must not act as an invitation).
    void setLinkOnly() { linkOnly_ = true; }

signals:
    // Position, visibility or topmost state changed.
    void changed();
    // The alert has fallen and is about to be destroyed.
    void gone();

private:
    friend class Alerts;
    FrmAlert(Alerts& table, int slot, const QString& body, const QString& title, const QString& link,
             std::function<void()> onDone);
    void start();
    void risingTick();
    void fallingTick();
    void hide();
    void finishWait();

    Alerts& table_;
    int slot_;
    QString body_, title_, link_;
    std::function<void()> onDone_;
    int left_ = 0;
    int top_ = 0;
    int count_ = kDisplayCount;
    bool visible_ = false;
    bool topmost_ = false;
    bool clicked_ = false;
    bool linkOnly_ = false;
    std::unique_ptr<platform::Timer> rising_;
    std::unique_ptr<platform::Timer> falling_;
};

// The alerts on screen and their slots.
class Alerts : public QObject {
    Q_OBJECT
public:
    Alerts(AlertHost& host, platform::Clock& clock, platform::Desktop& desktop, QObject* parent = nullptr);
    ~Alerts() override;

    // Shows a new alert in the lowest free slot. `onDone` runs once, when the
    // alert has been clicked (after the click's action) or is no longer shown:
    // the caller's next steps go there.
    FrmAlert* ShowAlert(const QString& body, const QString& title, const QString& link,
                        std::function<void()> onDone = {});
    // The number of alerts on screen.
    int AlertCount() const { return int(slots_.size()); }
    // Alerts stacked on screen at once; a server sending thousands of memos or
    // invitations must not open thousands of pop-ups.
    static constexpr int kMaxOnScreen = 10;
    // The alerts not yet destroyed, oldest first.
    std::vector<FrmAlert*> alerts() const;

    // The address a click opens for `link`, or empty: only http and https
    // addresses; "www." gets "https://" in front.
    static QString addressToOpen(const QString& link);

signals:
    // A new alert: the UI gives it a view.
    void opened(quibra::conversations::FrmAlert* alert);

private:
    friend class FrmAlert;
    void fallen(FrmAlert* alert);

    AlertHost& host_;
    platform::Clock& clock_;
    platform::Desktop& desktop_;
    std::set<int> slots_;
    std::vector<QPointer<FrmAlert>> alerts_;
};

}  // namespace quibra::conversations
