/*
 * Publishes now-playing records as an MPRIS 2 player on a private named D-Bus connection. publish
 * parses the record, registers the object and service on the first record that parses, and updates
 * playing_ and metadata_; setControl changes what canControl reports. Both only schedule
 * emitChanged, which runs once per event-loop turn. It sends one PropertiesChanged holding just
 * the properties that differ from what the bus was last told. The adaptors read the same state
 * back through the public getters.
 */
#include "platform/mpris/MprisPublisher.h"

#include "media/NowPlayingTexts.h"
#include "platform/mpris/MprisAdaptors.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMetaObject>

namespace quibra::platform::mpris {

namespace {

const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

}  // namespace

MprisPublisher::MprisPublisher(QString busAddress, QObject* parent)
    : QObject(parent),
      busAddress_(std::move(busAddress)),
      connectionName_(QStringLiteral("quibra-mpris-%1").arg(quintptr(this), 0, 16))
{
    new RootAdaptor(this);
    new PlayerAdaptor(this);
}

MprisPublisher::~MprisPublisher()
{
    // Only an attempt opened the named connection; unregistering first releases the service name
    // on the bus.
    if (attempted_) {
        QDBusConnection bus(connectionName_);
        if (registered_) {
            bus.unregisterObject(QString::fromLatin1(kObjectPath));
            bus.unregisterService(serviceName_);
        }
        QDBusConnection::disconnectFromBus(connectionName_);
    }
}

bool MprisPublisher::ensureRegistered()
{
    if (attempted_)
        return registered_;
    // Set before trying, so a failure is final for this object and later records are dropped.
    attempted_ = true;
    // Read now rather than at start-up, so the environment at the first record counts.
    const QString address =
        busAddress_.isEmpty() ? qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS") : busAddress_;
    // An empty address here means neither the constructor nor the environment gave one.
    QDBusConnection bus = address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_)
                                            : QDBusConnection::connectToBus(address, connectionName_);
    if (!bus.isConnected() ||
        !bus.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors))
        return false;
    // A second copy of the client takes an instance name, as MPRIS 2 asks.
    const QString name = QString::fromLatin1(kServiceName);
    // When the plain name is taken, pid 4242 for example gives
    // "org.mpris.MediaPlayer2.quibra.instance4242".
    serviceName_ = bus.registerService(name)
                       ? name
                       : name + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    if (serviceName_ != name && !bus.registerService(serviceName_)) {
        // Undoes the object registration, so nothing stays half published.
        bus.unregisterObject(QString::fromLatin1(kObjectPath));
        serviceName_.clear();
        return false;
    }
    registered_ = true;
    return true;
}

void MprisPublisher::publish(const QString& record)
{
    const std::optional<media::MusicInfo> info = media::readMusicRecord(record);
    // An unreadable record is dropped before the bus is touched.
    if (!info || !ensureRegistered())
        return;
    if (info->show) {
        // A new track id starts each time a show follows a clear. The first show is track 1,
        // further shows while playing keep 1, and a clear followed by a show gives 2.
        if (!playing_)
            ++track_;
        QVariantMap metadata;
        metadata.insert(QStringLiteral("mpris:trackid"),
                        QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/quibra/track/%1").arg(track_))));
        if (!info->title.isEmpty())
            metadata.insert(QStringLiteral("xesam:title"), info->title);
        if (!info->artist.isEmpty())
            metadata.insert(QStringLiteral("xesam:artist"), QStringList{info->artist});
        if (!info->album.isEmpty())
            metadata.insert(QStringLiteral("xesam:album"), info->album);
        metadata_ = metadata;
    } else {
        metadata_.clear();
    }
    playing_ = info->show;
    scheduleChanged();
}

void MprisPublisher::setControl(std::function<void(Command)> control)
{
    control_ = std::move(control);
    // Before registration there is nothing to tell; the first emitChanged after registering
    // includes the control flags anyway.
    if (registered_)
        scheduleChanged();
}

void MprisPublisher::command(Command command)
{
    if (control_)
        control_(command);
}

void MprisPublisher::scheduleChanged()
{
    // A tick that shows the title and clears it at once tells the bus nothing.
    if (changeScheduled_)
        return;
    changeScheduled_ = true;
    QMetaObject::invokeMethod(this, &MprisPublisher::emitChanged, Qt::QueuedConnection);
}

void MprisPublisher::emitChanged()
{
    // Cleared first, so a change made after this point schedules a new turn.
    changeScheduled_ = false;
    if (!registered_)
        return;
    QVariantMap changed;
    if (playbackStatus() != toldStatus_) {
        toldStatus_ = playbackStatus();
        changed.insert(QStringLiteral("PlaybackStatus"), toldStatus_);
    }
    if (metadata_ != toldMetadata_) {
        toldMetadata_ = metadata_;
        changed.insert(QStringLiteral("Metadata"), metadata_);
    }
    if (canControl() != toldControl_) {
        toldControl_ = canControl();
        // All five properties read canControl, so they are told together.
        for (const char* property : {"CanControl", "CanPlay", "CanPause", "CanGoNext", "CanGoPrevious"})
            changed.insert(QString::fromLatin1(property), toldControl_);
    }
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // PropertiesChanged takes the interface, the changed properties and a list of invalidated
    // ones, which is empty here.
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection(connectionName_).send(signal);
}

}  // namespace quibra::platform::mpris
