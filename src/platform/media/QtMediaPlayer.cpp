/*
 * Implements the media player over a QMediaPlayer with its own audio output, turning milliseconds
 * into seconds and framework states into the player's own states. Every state change goes through
 * report, which stores state_. On Playing, report also snapshots the shown name and artist, so a
 * later tag update announces Playing again only when they differ. setUrl bumps generation_ for
 * each address, and the end-of-media report is queued with the generation it was seen under, so a
 * late end from an earlier item is dropped. The exported C function is the module's factory.
 */
#include "platform/media/QtMediaPlayer.h"

#include "platform/media/MediaSource.h"

#include <QAudio>
#include <QFileInfo>
#include <QMediaMetaData>

#include <algorithm>
#include <cmath>

namespace quibra::platform::qt {

QtMediaPlayer::QtMediaPlayer(QObject* parent) : MediaPlayer(parent)
{
    player_.setAudioOutput(&output_);
    connect(&player_, &QMediaPlayer::playbackStateChanged, this, &QtMediaPlayer::onPlaybackState);
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &QtMediaPlayer::onMediaStatus);
    connect(&player_, &QMediaPlayer::positionChanged, this,
            [this](qint64 ms) { emit positionChanged(double(ms) / 1000.0); });
    connect(&player_, &QMediaPlayer::durationChanged, this,
            [this](qint64 ms) { emit durationChanged(double(ms) / 1000.0); });
    // Only a real error is passed on, and its text is not.
    connect(&player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
        if (error != QMediaPlayer::NoError)
            emit errorOccurred();
    });
    // Tags often arrive after playback started: the view hears "playing" again with them.
    connect(&player_, &QMediaPlayer::metaDataChanged, this, [this] {
        if (state_ == Playing && (itemName() != shownName_ || itemArtist() != shownArtist_))
            report(Playing);
    });
}

QtMediaPlayer::~QtMediaPlayer()
{
    // Keeps signals that player_ sends while the members are being destroyed from reaching this
    // object's handlers.
    player_.disconnect(this);
}

void QtMediaPlayer::setUrl(const QString& address)
{
    address_ = address;
    ++generation_;
    // An empty address clears the source without playing, and play() then does nothing.
    if (address.isEmpty()) {
        player_.setSource(QUrl());
        return;
    }
    // Setting a non-empty address starts playback at once.
    player_.setSource(mediaSourceFor(address));
    player_.play();
}

void QtMediaPlayer::play()
{
    if (!address_.isEmpty())
        player_.play();
}

void QtMediaPlayer::pause()
{
    player_.pause();
}

void QtMediaPlayer::stop()
{
    player_.stop();
}

double QtMediaPlayer::position() const
{
    return double(player_.position()) / 1000.0;
}

void QtMediaPlayer::setPosition(double seconds)
{
    // NaN and infinities are ignored and negatives seek to 0; for example, 2.5 seconds becomes
    // 2500 ms.
    if (std::isfinite(seconds))
        player_.setPosition(qint64(std::max(0.0, seconds) * 1000.0));
}

double QtMediaPlayer::duration() const
{
    return double(player_.duration()) / 1000.0;
}

QString QtMediaPlayer::itemName() const
{
    const QString title = player_.metaData().stringValue(QMediaMetaData::Title);
    // With no title and no address, the empty title is the answer.
    if (!title.isEmpty() || address_.isEmpty())
        return title;
    const QUrl source = player_.source();
    const QString file = source.isLocalFile() ? QFileInfo(source.toLocalFile()).fileName() : source.fileName();
    // Because the dot must be at index greater than 0, a name that only starts with a dot stays
    // whole: "song.mp3" gives "song", "a.b.ogg" gives "a.b" and ".ogg" stays ".ogg".
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot > 0 ? file.left(dot) : file;
}

QString QtMediaPlayer::itemArtist() const
{
    const QMediaMetaData tags = player_.metaData();
    const QString artist = tags.stringValue(QMediaMetaData::ContributingArtist);
    return artist.isEmpty() ? tags.stringValue(QMediaMetaData::AlbumArtist) : artist;
}

void QtMediaPlayer::setVolume(int volume)
{
    // The bar moves in steps the ear hears as even.
    const float linear = QAudio::convertVolume(float(std::clamp(volume, 0, 100)) / 100.0f,
                                               QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale);
    // The input is clamped first, so 150 plays as 100 (full linear volume 1.0) and -5 plays as
    // silence.
    output_.setVolume(linear);
}

void QtMediaPlayer::report(int state)
{
    state_ = state;
    // Only Playing takes the snapshot that the metaDataChanged handler compares against.
    if (state == Playing) {
        shownName_ = itemName();
        shownArtist_ = itemArtist();
    }
    emit playStateChanged(state);
}

void QtMediaPlayer::onPlaybackState(QMediaPlayer::PlaybackState state)
{
    switch (state) {
    case QMediaPlayer::PlayingState:
        report(Playing);
        break;
    case QMediaPlayer::PausedState:
        report(Paused);
        break;
    case QMediaPlayer::StoppedState:
        // At the end the end-of-media status follows; that is the report then.
        if (player_.mediaStatus() != QMediaPlayer::EndOfMedia)
            report(Stopped);
        break;
    }
}

void QtMediaPlayer::onMediaStatus(QMediaPlayer::MediaStatus status)
{
    if (status != QMediaPlayer::EndOfMedia)
        return;
    // Reported from the event loop: whoever hears it may set the next address,
    // which the framework does not take from inside its own notification.
    QMetaObject::invokeMethod(
        this,
        [this, generation = generation_] {
            // A setUrl after the end was seen has moved generation_ on, so this stale end is
            // dropped.
            if (generation == generation_)
                report(MediaEnded);
        },
        Qt::QueuedConnection);
}

}  // namespace quibra::platform::qt

// The module's one entry point (MediaPlayerModule.h).
extern "C" Q_DECL_EXPORT quibra::platform::MediaPlayer* quibra_create_media_player(QObject* parent)
{
    // The caller owns the player unless it passes a parent.
    return new quibra::platform::qt::QtMediaPlayer(parent);
}
