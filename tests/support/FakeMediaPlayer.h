#pragma once
// A media player the test drives by hand: it records what it is asked and
// reports the states, durations and positions the test gives it.

#include "platform/MediaPlayer.h"

#include <QStringList>

namespace quibra::test {

class FakeMediaPlayer final : public platform::MediaPlayer {
    Q_OBJECT
public:
    using platform::MediaPlayer::MediaPlayer;

    void setUrl(const QString& address) override;
    QString url() const override { return url_; }
    void play() override { ++plays; }
    void pause() override { ++pauses; }
    void stop() override { ++stops; }
    double position() const override { return position_; }
    void setPosition(double seconds) override { seeks.append(seconds); }
    double duration() const override { return duration_; }
    QString itemName() const override { return name; }
    QString itemArtist() const override { return artist; }
    void setVolume(int value) override { volumes.append(value); }
    int playState() const override { return state_; }

    // Driving it.
    void reportState(int state);
    void setDuration(double seconds);
    void advanceTo(double seconds);
    void fail() { emit errorOccurred(); }

    // What the item is called.
    QString name;
    QString artist;

    // Record.
    QStringList urls;
    int plays = 0;
    int pauses = 0;
    int stops = 0;
    QList<double> seeks;
    QList<int> volumes;

private:
    QString url_;
    int state_ = Undefined;
    double position_ = 0;
    double duration_ = 0;
};

}  // namespace quibra::test
