#pragma once
// Notifications through the desktop's notification service
// ("org.freedesktop.Notifications" on the session bus). A click on the
// notification's body (its "default" action) runs what notify was given.
//
// Nothing touches the bus until the first notification. With no bus, one
// attempt per run; with no service, each notification is dropped quietly.
// Nothing is ever logged.

#include "platform/Notifier.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>

namespace quibra::platform::notify {

class DBusNotifier final : public QObject, public Notifier {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";
    // Clicks remembered for notifications still on screen; the oldest go first.
    static constexpr int kMaxRemembered = 32;
    // Notifications waiting for the service's capabilities.
    static constexpr int kMaxWaiting = 8;

    // `busAddress`: the bus to use; empty for the session bus of the environment.
    explicit DBusNotifier(QString busAddress = {}, QObject* parent = nullptr);
    ~DBusNotifier() override;

    void notify(const QString& title, const QString& body, std::function<void()> onClicked) override;

private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    struct Waiting {
        QString title;
        QString body;
        std::function<void()> onClicked;
    };

    bool ensureConnected();
    void askCapabilities();
    void send(const Waiting& notification);
    void remember(uint id, std::function<void()> onClicked);

    QString busAddress_;
    QString connectionName_;
    bool attempted_ = false;
    bool connected_ = false;
    // What the service said it does; asked again after a failed question.
    bool capabilitiesKnown_ = false;
    bool asking_ = false;
    bool markup_ = false;
    bool actions_ = false;
    std::deque<Waiting> waiting_;
    QHash<uint, std::function<void()>> clicks_;
    std::deque<uint> order_;
};

}  // namespace quibra::platform::notify
