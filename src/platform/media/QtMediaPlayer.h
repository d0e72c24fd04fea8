#pragma once
// The media player on Qt Multimedia, built into the player module
// (MediaPlayerModule.h), which the program loads on first use.
//
// The item's name is its title tag, else the file name without its
// extension; its artist is the contributing artist tag, else the album
// artist (empty when neither is tagged).

#include "platform/MediaPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace quibra::platform::qt {

class QtMediaPlayer final : public MediaPlayer {
    Q_OBJECT
public:
    explicit QtMediaPlayer(QObject* parent = nullptr);
    ~QtMediaPlayer() override;

    void setUrl(const QString& address) override;
    QString url() const override { return address_; }
    void play() override;
    void pause() override;
    void stop() override;
    double position() const override;
    void setPosition(double seconds) override;
    double duration() const override;
    QString itemName() const override;
    QString itemArtist() const override;
    void setVolume(int volume) override;
    int playState() const override { return state_; }

private:
    void report(int state);
    void onPlaybackState(QMediaPlayer::PlaybackState state);
    void onMediaStatus(QMediaPlayer::MediaStatus status);

    QMediaPlayer player_;
    QAudioOutput output_;
    QString address_;
    int state_ = Undefined;
    // Counts the addresses set, so an end reported late is not taken for the next item's.
    quint64 generation_ = 0;
    QString shownName_;
    QString shownArtist_;
};

}  // namespace quibra::platform::qt
