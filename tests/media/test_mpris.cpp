// The now-playing channel on a real bus: a private dbus-daemon started by the
// test, read the way a desktop panel reads an MPRIS 2 player.
#include "irc/OptionSwitches.h"
#include "media/NowPlayingAnnouncer.h"
#include "media/NowPlayingTexts.h"
#include "platform/mpris/MprisPublisher.h"
#include "support/QtPrinters.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QObject>
#include <QProcess>

using namespace quibra;
using platform::mpris::MprisPublisher;

namespace {

// Runs the MPRIS publisher against a private bus daemon and reads it back as a desktop panel
// would, through GetAll calls and PropertiesChanged signals. SetUp starts the daemon, reads its
// address from the first output line and connects a client; each test hands that address to its
// own publishers. TearDown drops the client before stopping the daemon. kService, kPath and
// kPlayer are the bus name, object path and player interface used by the calls and by the signal
// match. The last test points publishers at buses that do not exist and expects no logged message.
const QString kService = QStringLiteral("org.mpris.MediaPlayer2.quibra");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// What a panel hears: the player's PropertiesChanged signals.
class ChangeListener : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
public slots:
    void changed(const QString& interface, const QVariantMap& properties, const QStringList&)
    {
        // Only the player interface is kept, so root interface changes never count toward the
        // tallies the tests wait for.
        if (interface == kPlayer)
            changes.append(properties);
    }
};

class Mpris : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QUIBRA_DBUS_DAEMON names the daemon executable. --nofork keeps the daemon as this child
        // process so terminate reaches it, and --print-address writes the bus address to its
        // output.
        daemon_.start(QStringLiteral(QUIBRA_DBUS_DAEMON),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon_.waitForStarted()) << "dbus-daemon did not start";
        // Waits up to 5 s per read until a whole line, the address, is available.
        while (!daemon_.canReadLine())
            ASSERT_TRUE(daemon_.waitForReadyRead(5000)) << "dbus-daemon gave no address";
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        // Connects under a fixed name, the same name TearDown disconnects.
        client_ = QDBusConnection::connectToBus(address_, QStringLiteral("mpris-test-client"));
        ASSERT_TRUE(client_.isConnected()) << client_.lastError().message().toStdString();
        // An empty service matches the signal from any sender at the player's object path.
        client_.connect(QString(), kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("PropertiesChanged"), &listener_,
                        SLOT(changed(QString, QVariantMap, QStringList)));
    }
    void TearDown() override
    {
        // Without this, the next SetUp's connectToBus under the same name would return the old
        // connection to the stopped daemon.
        QDBusConnection::disconnectFromBus(QStringLiteral("mpris-test-client"));
        daemon_.terminate();
        daemon_.waitForFinished();
    }

    // Calls without blocking the thread our own player answers on.
    QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client_.asyncCall(message, 5000);
        // Polls for up to 6000 ms, one second past the 5000 ms call timeout, so a call that times
        // out still ends before the wait gives up.
        EXPECT_TRUE(test::waitFor([&] { return pending.isFinished(); }, 6000));
        return pending.reply();
    }
    bool nameOnBus(const QString& name)
    {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"), {name});
        // An error reply carries no arguments, so it reads as false.
        return reply.arguments().value(0).toBool();
    }
    QVariantMap properties(const QString& interface, const QString& service = kService)
    {
        const QDBusMessage reply =
            call(service, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"), {interface});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // The a{sv} map arrives wrapped as a QDBusArgument and needs qdbus_cast to become a
        // QVariantMap.
        return qdbus_cast<QVariantMap>(reply.arguments().value(0));
    }
    static QVariantMap metadataOf(const QVariantMap& player)
    {
        return qdbus_cast<QVariantMap>(player.value(QStringLiteral("Metadata")));
    }

    QProcess daemon_;
    QString address_;
    // Starts as an unnamed, unconnected connection and is replaced in SetUp.
    QDBusConnection client_{QString()};
    ChangeListener listener_;
};

TEST_F(Mpris, ATrackStartingAndStoppingAsThePanelSeesIt)
{
    MprisPublisher publisher(address_);
    irc::OptionSwitches options;
    options.ShowInMessenger = true;
    // A host that reports no connection and drops room messages, so the publisher is the
    // announcer's only visible output.
    struct NoClient final : media::NowPlayingHost {
        void RoomMsg(const QString&, const QString&) override {}
        QString CurrentChannel() const override { return {}; }
        QStringList openRoomWindows() const override { return {}; }
        void ShowAlert(const QString&, const QString&, const QString&, std::function<void()>) override {}
        bool IsConnected() const override { return false; }
    } host;
    media::NowPlayingAnnouncer announcer(host, options);
    announcer.setPublisher(&publisher);

    EXPECT_FALSE(nameOnBus(kService)) << "nothing on the bus before the first record";

    // While nothing plays a tick shows the title and clears it at once: the panel hears nothing.
    announcer.marqueeTick(QStringLiteral("   Quibra Media Player "), false);
    // Opening a track and starting playback produce the first record, which puts the service on
    // the bus.
    announcer.trackOpened(QStringLiteral("/musica/tema.mp3"));
    announcer.playbackStarted(QStringLiteral("Tema"), QStringLiteral("Grupo"));
    ASSERT_TRUE(test::waitFor([&] { return !listener_.changes.isEmpty(); }));
    EXPECT_EQ(listener_.changes.first().value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    EXPECT_EQ(qdbus_cast<QVariantMap>(listener_.changes.first().value(QStringLiteral("Metadata")))
                  .value(QStringLiteral("xesam:title"))
                  .toString(),
              QStringLiteral("Reproduciendo: Tema"))
        << "the first thing heard is the track, not the idle tick";
    EXPECT_TRUE(nameOnBus(kService));

    const QVariantMap root = properties(QStringLiteral("org.mpris.MediaPlayer2"));
    EXPECT_EQ(root.value(QStringLiteral("Identity")).toString(), QStringLiteral("Quibra"));
    EXPECT_EQ(root.value(QStringLiteral("CanQuit")), QVariant(false));
    EXPECT_EQ(root.value(QStringLiteral("HasTrackList")), QVariant(false));

    QVariantMap player = properties(kPlayer);
    EXPECT_EQ(player.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    QVariantMap metadata = metadataOf(player);
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Reproduciendo: Tema"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:artist")).toStringList(),
              QStringList{QStringLiteral("Quibra-Media Player : ")});
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("Debut"));
    EXPECT_TRUE(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path().startsWith(u'/'));
    EXPECT_EQ(player.value(QStringLiteral("CanControl")), QVariant(false)) << "no control handler was given";

    // The marquee while playing: the scrolling title.
    announcer.marqueeTick(QStringLiteral(" ... Tema ... Grupo"), true);
    // Each step is awaited through the number of signals heard: at least two after the tick, three
    // after the stop.
    ASSERT_TRUE(test::waitFor([&] { return listener_.changes.size() >= 2; }));
    metadata = metadataOf(properties(kPlayer));
    // The tick's text replaces the track title, wrapped in brackets with one blank added at each
    // end.
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("[  ... Tema ... Grupo ]"));

    announcer.playbackStopped();
    ASSERT_TRUE(test::waitFor([&] { return listener_.changes.size() >= 3; }));
    EXPECT_EQ(listener_.changes.last().value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    player = properties(kPlayer);
    EXPECT_EQ(player.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    // A stopped player publishes empty metadata.
    EXPECT_TRUE(metadataOf(player).isEmpty());
}

TEST_F(Mpris, ASecondCopyTakesAnInstanceName)
{
    MprisPublisher first(address_);
    MprisPublisher second(address_);
    // Both publishers use the same private bus; the second cannot own the plain name and takes one
    // with an .instance suffix.
    first.publish(media::musicRecord(media::playingMusicInfo(QStringLiteral("Uno"))));
    second.publish(media::musicRecord(media::playingMusicInfo(QStringLiteral("Dos"))));
    ASSERT_TRUE(first.isRegistered());
    ASSERT_TRUE(second.isRegistered());
    EXPECT_EQ(first.serviceName(), kService);
    EXPECT_TRUE(second.serviceName().startsWith(kService + QStringLiteral(".instance")));
    // Read through the second publisher's own name, to show that each copy answers separately.
    EXPECT_EQ(metadataOf(properties(kPlayer, second.serviceName())).value(QStringLiteral("xesam:title")).toString(),
              QStringLiteral("Reproduciendo: Dos"));
}

TEST_F(Mpris, TheDesktopsButtonsReachTheControlHandler)
{
    MprisPublisher publisher(address_);
    QList<MprisPublisher::Command> commands;
    // With a control handler set, CanPause reads true, whereas the first test saw CanControl false
    // without one.
    publisher.setControl([&](MprisPublisher::Command command) { commands.append(command); });
    publisher.publish(media::musicRecord(media::clearMusicInfo()));
    ASSERT_TRUE(publisher.isRegistered());
    EXPECT_EQ(properties(kPlayer).value(QStringLiteral("CanPause")), QVariant(true));
    for (const char* method : {"PlayPause", "Next", "Stop"})
        call(kService, kPath, kPlayer, QString::fromLatin1(method));
    EXPECT_EQ(commands, (QList<MprisPublisher::Command>{MprisPublisher::Command::PlayPause, MprisPublisher::Command::Next,
                                                        MprisPublisher::Command::Stop}));
}

// With no bus the records go nowhere, quietly.
QStringList g_messages;

TEST(MprisWithoutBus, NothingBreaksAndNothingIsLogged)
{
    // Kept raw so that an unset variable, a null array, can be told apart from an empty one when
    // restoring.
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quibra-test-bus");
    g_messages.clear();
    // The handler is a plain function pointer, so the lambda captures nothing and writes to the
    // global list instead.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { g_messages.append(text); });
    {
        MprisPublisher fromEnvironment;
        MprisPublisher explicitAddress(QStringLiteral("unix:path=/nonexistent/other-bus"));
        for (MprisPublisher* publisher : {&fromEnvironment, &explicitAddress}) {
            // Twenty alternating scrolling and clear records per publisher show that repeated
            // publishing stays silent, not just the first attempt.
            for (int tick = 0; tick < 20; ++tick) {
                publisher->publish(media::musicRecord(media::scrollingMusicInfo(QStringLiteral("abc"))));
                publisher->publish(media::musicRecord(media::clearMusicInfo()));
            }
            EXPECT_FALSE(publisher->isRegistered());
        }
        // Lets queued work run while both publishers still exist, so anything it logs is caught
        // before the previous handler returns.
        QCoreApplication::processEvents();
    }
    qInstallMessageHandler(previous);
    if (saved.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    // Any captured messages are printed in the failure output.
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(u'\n').toStdString();
}

}  // namespace

#include "test_mpris.moc"
