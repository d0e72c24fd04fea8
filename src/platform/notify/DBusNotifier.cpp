/*
 * Sends desktop notifications over a private named D-Bus connection and runs a callback when one
 * is clicked. notify connects once, then sends at once if the service's capabilities are known.
 * Otherwise it queues the notification and asks GetCapabilities, sending the queue once the answer
 * tells whether the body is read as markup and whether actions work. Each sent notification that
 * has a callback maps its returned id in clicks_, with order_ keeping the ids oldest first for
 * trimming. ActionInvoked runs the callback, and NotificationClosed forgets it.
 */
#include "platform/notify/DBusNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace quibra::platform::notify {

namespace {

// Escapes only &, < and >: "a<b & c" becomes "a&lt;b &amp; c".
QString escapeMarkup(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

DBusNotifier::DBusNotifier(QString busAddress, QObject* parent)
    : QObject(parent),
      busAddress_(std::move(busAddress)),
      connectionName_(QStringLiteral("quibra-notify-%1").arg(quintptr(this), 0, 16))
{
}

DBusNotifier::~DBusNotifier()
{
    // The named connection exists only after an attempt.
    if (attempted_)
        QDBusConnection::disconnectFromBus(connectionName_);
}

bool DBusNotifier::ensureConnected()
{
    if (attempted_)
        return connected_;
    // Set before trying, so a bus that cannot be reached is not tried again this run.
    attempted_ = true;
    // Read now rather than at start-up, so the environment at the first notification counts.
    const QString address =
        busAddress_.isEmpty() ? qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS") : busAddress_;
    QDBusConnection bus = address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_)
                                            : QDBusConnection::connectToBus(address, connectionName_);
    if (!bus.isConnected())
        return false;
    // Any sender: the service may start after us, and the numbers are only ever ours.
    const QString path = QString::fromLatin1(kPath);
    const QString interface = QString::fromLatin1(kInterface);
    // Subscribing here, before any Notify is sent, lets a click on the very first notification
    // reach actionInvoked.
    bus.connect(QString(), path, interface, QStringLiteral("ActionInvoked"), this,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(QString(), path, interface, QStringLiteral("NotificationClosed"), this,
                SLOT(notificationClosed(uint, uint)));
    connected_ = true;
    return true;
}

void DBusNotifier::notify(const QString& title, const QString& body, std::function<void()> onClicked)
{
    if (!ensureConnected())
        return;
    Waiting notification{title, body, std::move(onClicked)};
    if (capabilitiesKnown_) {
        send(notification);
        return;
    }
    // Whether the body is read as markup decides how it is written: wait for the answer.
    if (waiting_.size() >= std::size_t(kMaxWaiting))
        waiting_.pop_front();
    // The queue holds at most kMaxWaiting (8) notifications; a ninth one pushes out the oldest.
    waiting_.push_back(std::move(notification));
    askCapabilities();
}

void DBusNotifier::askCapabilities()
{
    // Only one question is out at a time; notifications that arrive meanwhile join the queue its
    // answer sends.
    if (asking_)
        return;
    asking_ = true;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
        QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(connectionName_).asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        asking_ = false;
        const QDBusPendingReply<QStringList> reply = *w;
        // The queue is taken before the error check, so a failed answer drops these notifications
        // instead of keeping them.
        std::deque<Waiting> waiting = std::exchange(waiting_, {});
        if (reply.isError())
            return;  // no service: these are dropped, and the next notification asks again
        const QStringList capabilities = reply.value();
        markup_ = capabilities.contains(QStringLiteral("body-markup"));
        actions_ = capabilities.contains(QStringLiteral("actions"));
        capabilitiesKnown_ = true;
        for (const Waiting& notification : waiting)
            send(notification);
    });
}

void DBusNotifier::send(const Waiting& notification)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("quibra"));
    // Pairs the key "default", which actionInvoked matches, with its label, and is sent only when
    // the service supports actions and there is a callback to run.
    const QStringList actions =
        actions_ && notification.onClicked ? QStringList{QStringLiteral("default"), QStringLiteral("Abrir")} : QStringList();
    // Notify's arguments in order are the application name, replaces-id 0 for a new notification,
    // no icon, the summary, the body (escaped only when the service reads markup), the actions,
    // the hints, and timeout -1 for the service's default.
    call << QStringLiteral("Quibra") << uint(0) << QString() << notification.title
         << (markup_ ? escapeMarkup(notification.body) : notification.body) << actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(connectionName_).asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onClicked = notification.onClicked](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError()) {
                    // The service went away: ask what the next one does.
                    capabilitiesKnown_ = false;
                    return;
                }
                // The reply's id is the key that ActionInvoked and NotificationClosed later carry.
                if (onClicked)
                    remember(reply.value(), onClicked);
            });
}

void DBusNotifier::remember(uint id, std::function<void()> onClicked)
{
    // A new id joins order_ at the back, while an id seen again only replaces its callback and
    // keeps its place. Once there are more than kMaxRemembered (32), the oldest are forgotten.
    if (!clicks_.contains(id))
        order_.push_back(id);
    clicks_.insert(id, std::move(onClicked));
    while (order_.size() > std::size_t(kMaxRemembered)) {
        clicks_.remove(order_.front());
        order_.pop_front();
    }
}

void DBusNotifier::actionInvoked(uint id, const QString& action)
{
    if (action != QLatin1StringView("default"))
        return;
    const auto it = clicks_.constFind(id);
    if (it == clicks_.constEnd())
        return;
    // The callback is copied out before it runs, so it may add or remove clicks without touching
    // the one running.
    const std::function<void()> onClicked = it.value();
    onClicked();
}

void DBusNotifier::notificationClosed(uint id, uint)
{
    // order_ holds exactly the ids in clicks_, so this find succeeds whenever the removal did. The
    // close reason is not used.
    if (clicks_.remove(id) > 0)
        order_.erase(std::find(order_.begin(), order_.end(), id));
}

}  // namespace quibra::platform::notify
