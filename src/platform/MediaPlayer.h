#pragma once
// The embedded media player: the operations the media view needs of it.
// Events arrive on the UI thread, one at a time.

#include <QObject>
#include <QString>

namespace quibra::platform {

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    // The play states the media view reacts to; others may be reported.
    enum PlayState : int { Undefined = 0, Stopped = 1, Paused = 2, Playing = 3, Buffering = 6, MediaEnded = 8 };

    using QObject::QObject;
    ~MediaPlayer() override = default;

    // Setting an address starts playback by itself; an empty one unloads.
    // An address is an http or https URL or else a local file's path: no
    // other scheme is ever fetched (a "file:" or "ftp:" text names no file).
    virtual void setUrl(const QString& address) = 0;
    virtual QString url() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Seconds.
    virtual double position() const = 0;
    virtual void setPosition(double seconds) = 0;
    virtual double duration() const = 0;
    // The current item's "name" and "artist" (empty when unknown).
    virtual QString itemName() const = 0;
    virtual QString itemArtist() const = 0;
    // 0..100.
    virtual void setVolume(int volume) = 0;
    virtual int playState() const = 0;

signals:
    void playStateChanged(int state);
    // Seconds; reported while playing, often enough to move a position bar.
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void errorOccurred();
};

}  // namespace quibra::platform
