// Desktop notifications on a real bus: a private dbus-daemon started by the
// test, with a notification service of the test's own registered on it, and
// the wired client's notifier talking to it.
#include "app/FrmMain.h"
#include "platform/notify/DBusNotifier.h"
#include "support/ClientWorld.h"
#include "support/QtPrinters.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace quibra;

namespace {

// Object path and interface the fake service is exported under, and the path and interface the
// click test's ActionInvoked signals are sent from.
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The desktop's side: records every Notify and answers with increasing numbers.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One recorded Notify call. It keeps only the fields the tests compare, and drops the replaced
    // id, icon, hints and timeout.
    struct Call {
        QString app;
        QString summary;
        QString body;
        QStringList actions;
    };
    // Answer to GetCapabilities. The markup test appends "body-markup" before the service is
    // registered, so the notifier sees it on its first query.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    QList<Call> calls;

public slots:
    // Reachable over the bus because startService exports all slots.
    QStringList GetCapabilities() { return capabilities; }
    // Follows the Notify signature of the desktop notification interface: app name, replaced id,
    // icon, summary, body, actions, hints, timeout.
    uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int)
    {
        calls.append({app, summary, body, actions});
        // The first call returns 101 and the second 102. This is how the click test knows 101 is
        // its own notification and 999 is not.
        return uint(100 + calls.size());
    }
};

// Each test gets its own dbus-daemon, a named desktop-side connection and a DBusNotifier on the
// same address. The wired client is already connected to a room when the test body starts.
struct BusFixture : ::testing::Test, test::ClientWorld<> {
    QProcess daemon;
    QString address;
    // Starts unconnected and is replaced in the constructor. If the daemon never started, it stays
    // unconnected and SetUp fails the test.
    QDBusConnection desktopBus{QString()};
    FakeNotificationService service;
    std::unique_ptr<platform::notify::DBusNotifier> notifier;

    BusFixture()
    {
        // Runs the daemon named by the QUIBRA_DBUS_DAEMON macro. With --nofork it stays a child
        // that terminate() can stop, and --print-address makes its first output line the bus
        // address.
        daemon.start(QStringLiteral(QUIBRA_DBUS_DAEMON),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        // On a failed start the connection stays unconnected and the notifier stays null. SetUp
        // then stops the test before anything uses them.
        if (!daemon.waitForStarted())
            return;
        // Waits until a whole line is buffered, up to 5 s per wait. If output stops, the line read
        // below may be empty or partial, and the connection fails.
        while (!daemon.canReadLine() && daemon.waitForReadyRead(5000)) {
        }
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        // The same connection name is used in the destructor to disconnect.
        desktopBus = QDBusConnection::connectToBus(address, QStringLiteral("notifications-test-desktop"));
        notifier = std::make_unique<platform::notify::DBusNotifier>(address);
        // The client gets only a raw pointer; the fixture keeps ownership of the notifier.
        frm.desktopNotices().setNotifier(notifier.get());
        // Connects as pepe and moves the fake clock on 1 s before any test body runs.
        connectTo(QStringLiteral("irc://h/sala?nick=pepe"));
        clock.advance(1000);
    }
    ~BusFixture() override
    {
        // Teardown order: first the notifier, while its bus is still up, then the desktop
        // connection, then the daemon.
        notifier.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("notifications-test-desktop"));
        daemon.terminate();
        daemon.waitForFinished();
    }
    // The bus check is made here because fatal gtest assertions cannot be used in a constructor.
    void SetUp() override { ASSERT_TRUE(desktopBus.isConnected()) << "no private bus"; }

    bool startService()
    {
        // The service needs both steps: the object exported at kPath and the well-known name
        // owned. Only then can the notifier reach it, and tests that skip this call see no
        // service.
        return desktopBus.registerObject(kPath, &service, QDBusConnection::ExportAllSlots) &&
               desktopBus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    void privateFrom(const QString& nick, const QString& text)
    {
        // Builds a raw IRC line from nick!u@h to pepe. For example, ana and "hola" give ":ana!u@h
        // PRIVMSG pepe :hola\r\n".
        receive(QStringLiteral(":") + nick + QStringLiteral("!u@h PRIVMSG pepe :") + text + QStringLiteral("\r\n"));
    }
};

TEST_F(BusFixture, APrivateMessageWhileInactiveIsOneNotificationAndNoneOtherwise)
{
    ASSERT_TRUE(startService());
    desktop.active = false;
    // The text is "hola pepe, " (11 characters) after the control characters around "hola" are
    // removed, followed by 150 letters.
    privateFrom(QStringLiteral("ana"), QStringLiteral("\x02hola\x02 pepe, ") + QString(150, u'a'));
    ASSERT_TRUE(test::waitFor([&] { return !service.calls.isEmpty(); }));
    const FakeNotificationService::Call first = service.calls.first();
    EXPECT_EQ(first.app, QStringLiteral("Quibra"));
    EXPECT_EQ(first.summary, QStringLiteral("ana"));
    // Stripping comes before the cut: the 11 visible characters plus 89 of the a's make the 100.
    EXPECT_EQ(first.body, (QStringLiteral("hola pepe, ") + QString(150, u'a')).left(100));
    // The "default" key with the label "Abrir" is what makes a click on the body arrive as an
    // ActionInvoked with "default".
    EXPECT_EQ(first.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Abrir")}));

    // In front, then with the option off: nothing. The last one, allowed again,
    // is the next call the service gets, so the two before sent nothing.
    desktop.active = true;
    privateFrom(QStringLiteral("luis"), QStringLiteral("estoy aqui"));
    desktop.active = false;
    session.options.DesktopNotifications = false;
    privateFrom(QStringLiteral("marta"), QStringLiteral("y yo"));
    session.options.DesktopNotifications = true;
    privateFrom(QStringLiteral("sol"), QStringLiteral("ultimo"));
    ASSERT_TRUE(test::waitFor([&] { return service.calls.size() >= 2; }));
    EXPECT_EQ(service.calls.size(), 2);
    EXPECT_EQ(service.calls[1].summary, QStringLiteral("sol"));
}

TEST_F(BusFixture, ClickingTheNotificationBringsTheWindowUp)
{
    ASSERT_TRUE(startService());
    desktop.active = false;
    privateFrom(QStringLiteral("ana"), QStringLiteral("hola"));
    ASSERT_TRUE(test::waitFor([&] { return service.calls.size() == 1; }));
    // Ana's private window exists once her message has been handled.
    conversations::FrmPrivado* ana = frm.privateWindows().find(QStringLiteral("ana"));
    ASSERT_NE(ana, nullptr);
    QSignalSpy shown(ana, &conversations::FrmPrivado::showRequested);

    // Emits ActionInvoked from the desktop connection with an id and an action key, as a
    // notification server does on a click.
    auto signal = [&](uint id, const QString& action) {
        QDBusMessage m = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
        m << id << action;
        desktopBus.send(m);
    };
    signal(999, QStringLiteral("default"));           // someone else's notification
    signal(101, QStringLiteral("otra-accion"));       // not a click on the body
    // 101 is the id the fake service returned for the first Notify.
    signal(101, QStringLiteral("default"));
    ASSERT_TRUE(test::waitFor([&] { return shown.count() > 0; }));
    // Only the matching id together with "default" raises the window, so showRequested fires
    // exactly once and its argument is true.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.first().first().toBool(), true);
}

TEST_F(BusFixture, AServiceReadingMarkupGetsTheTextEscaped)
{
    service.capabilities.append(QStringLiteral("body-markup"));
    ASSERT_TRUE(startService());
    desktop.active = false;
    privateFrom(QStringLiteral("ana"), QStringLiteral("<b>no</b> & <a href=x>"));
    ASSERT_TRUE(test::waitFor([&] { return service.calls.size() == 1; }));
    EXPECT_EQ(service.calls[0].body, QStringLiteral("&lt;b&gt;no&lt;/b&gt; &amp; &lt;a href=x&gt;"));
}

// Global because a Qt message handler is a plain function with no context. It is null outside this
// test, so the handler then drops messages.
QStringList* logged = nullptr;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (logged)
        logged->append(message);
}

TEST_F(BusFixture, WithoutAServiceNothingHappensAndNothingIsLogged)
{
    desktop.active = false;
    QStringList messages;
    logged = &messages;
    // From here until the previous handler is restored, every Qt log message of the process lands
    // in messages.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    for (int i = 0; i < 5; ++i)
        privateFrom(QStringLiteral("ana%1").arg(i), QStringLiteral("hola"));
    // Every question the notifier asked has had its answer: a call of our own after them comes back.
    QDBusMessage ping = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    // GetId is answered by the daemon itself, so this call needs no notification service.
    QDBusPendingCall pending = desktopBus.asyncCall(ping);
    EXPECT_TRUE(test::waitFor([&] { return pending.isFinished(); }));
    // Waits a further 200 ms on a condition that never holds, so that late replies or log lines
    // can arrive. The false result is ignored.
    test::waitFor([] { return false; }, 200);
    qInstallMessageHandler(previous);
    logged = nullptr;
    // Any warning about the missing service would have been recorded and would fail here.
    EXPECT_EQ(messages, QStringList());

    // A service that starts later gets the next notification.
    ASSERT_TRUE(startService());
    privateFrom(QStringLiteral("luis"), QStringLiteral("ya"));
    ASSERT_TRUE(test::waitFor([&] { return service.calls.size() == 1; }));
    EXPECT_EQ(service.calls[0].summary, QStringLiteral("luis"));
}

}  // namespace

#include "test_notifications_bus.moc"
