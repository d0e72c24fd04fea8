#pragma once
// The now-playing record published as an MPRIS 2 media player
// ("org.mpris.MediaPlayer2.quibra" on the session bus), so the desktop's
// panels and lock screen show what plays. A record that shows gives the
// status "Playing" with its title, artist and album; one that clears gives
// "Stopped" and no metadata.
//
// Nothing is registered until the first record, so an idle start-up never
// touches the bus. With no bus the records are dropped quietly (one attempt
// per run, no messages).

#include "platform/NowPlayingPublisher.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace quibra::platform::mpris {

class MprisPublisher final : public QObject, public NowPlayingPublisher {
    Q_OBJECT
public:
    static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.quibra";
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

    // `busAddress`: the bus to use; empty for the session bus of the environment.
    explicit MprisPublisher(QString busAddress = {}, QObject* parent = nullptr);
    ~MprisPublisher() override;

    void publish(const QString& record) override;

    // What the desktop's buttons ask of the player; without a handler the
    // player says it cannot be controlled.
    enum class Command { Play, Pause, PlayPause, Stop, Next, Previous };
    void setControl(std::function<void(Command)> control);

    // Whether the player is on a bus, and the name it holds there.
    bool isRegistered() const { return registered_; }
    QString serviceName() const { return serviceName_; }

    // What the adaptors read.
    QString playbackStatus() const { return playing_ ? QStringLiteral("Playing") : QStringLiteral("Stopped"); }
    QVariantMap metadata() const { return metadata_; }
    bool canControl() const { return bool(control_); }
    void command(Command command);

private:
    bool ensureRegistered();
    // Tells the bus what changed since it was last told, once per event-loop turn.
    void scheduleChanged();
    void emitChanged();

    QString busAddress_;
    QString connectionName_;
    bool attempted_ = false;
    bool registered_ = false;
    QString serviceName_;
    std::function<void(Command)> control_;

    bool playing_ = false;
    QVariantMap metadata_;
    quint64 track_ = 0;
    bool changeScheduled_ = false;
    // What the bus was last told.
    QString toldStatus_ = QStringLiteral("Stopped");
    QVariantMap toldMetadata_;
    bool toldControl_ = false;
};

}  // namespace quibra::platform::mpris
