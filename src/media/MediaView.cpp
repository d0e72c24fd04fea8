/*
 * Keeps a play list of entries of the form title, kSeparator, path and a closing bracket, stored
 * through the list file helpers and shown by title. The media player is created on first use and
 * its reports come back through onPlayState and onProgress, which move the marquee, the position
 * bar and the listener's announcements. Form_Load must run first: it loads the list and starts the
 * marquee timer. selected_ is the highlighted entry, remembered_ the last entry actually played,
 * and playingUrl_ marks a web address, which turns off progress captions and moving on to the next
 * entry.
 */
#include "media/MediaView.h"

#include "config/ListFile.h"
#include "config/SettingsStore.h"
#include "irc/OptionSwitches.h"

#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>

namespace quibra::media {

namespace {

// kEntryPadding blanks followed by an opening bracket separate an entry's title from its path;
// entryPath and entryTitle split on this exact text.
const QString kSeparator = QString(kEntryPadding, u' ') + u'[';

qint64 wholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return 0;
    return qint64(std::llround(seconds));
}

// Rotates by one character; a character outside the basic plane moves whole.
QString rotateLeft(const QString& text)
{
    if (text.isEmpty())
        return text;
    // A surrogate pair counts as one character, so "😀ab" becomes "ab😀" and is never split into
    // halves.
    const qsizetype first = (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()) ? 2 : 1;
    return text.mid(first) + text.left(first);
}

}  // namespace

// Hours are not padded. Worked example: 3725 gives h=1, m=62-60=2, sec=5, so the result is
// "1:02.05". A negative input becomes "0:00.00".
QString TimeString(qint64 seconds)
{
    const qint64 s = std::max<qint64>(seconds, 0);
    const qint64 h = s / 3600;
    const qint64 m = s / 60 - 60 * h;
    const qint64 sec = s % 60;
    return QString::number(h) + u':' + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + u'.' +
           QStringLiteral("%1").arg(sec, 2, 10, QLatin1Char('0'));
}

QString FileFromPath(const QString& path)
{
    // Both kinds of slash are accepted. With neither present, lastIndexOf gives -1, so cut+1 is 0
    // and the whole path is returned.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

QString titleFromFileName(const QString& fileName)
{
    // A dot at position 0 is not treated as an extension, so ".mp3" stays whole while "song.mp3"
    // becomes "song". A name with no dot is returned unchanged.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

QString playListEntry(const QString& path)
{
    // A path ending in a slash has an empty title; the caller then plays it without adding it to
    // the list.
    const QString title = titleFromFileName(FileFromPath(path));
    if (title.isEmpty())
        return QString();
    return title + kSeparator + path + u']';
}

// The path runs from just after the separator to the last closing bracket. Entries without the
// padding fall back to the first opening bracket. An empty or reversed span, such as "[]", gives
// nullopt.
std::optional<QString> entryPath(const QString& entry)
{
    const qsizetype end = entry.lastIndexOf(u']');
    qsizetype start = entry.indexOf(kSeparator);
    if (start >= 0)
        start += kSeparator.size();
    else if ((start = entry.indexOf(u'[')) >= 0)
        ++start;
    if (start < 0 || end <= start)
        return std::nullopt;
    return entry.mid(start, end - start);
}

QString entryTitle(const QString& entry)
{
    // An entry without the separator is its own title.
    const qsizetype cut = entry.indexOf(kSeparator);
    return cut >= 0 ? entry.left(cut) : entry;
}

bool isWebAddress(const QString& address)
{
    // Strict parsing of the trimmed text. Only http or https with a non-empty host passes, so file
    // and other schemes are refused.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString MediaView::openUrlPrompt()
{
    return QStringLiteral("Introduce Url de archivo que deses reproducir.\r\nEl Cliente recordara este archivo.");
}

QString MediaView::refusedAddressText()
{
    return QStringLiteral("Solo se pueden reproducir direcciones http:// o https://");
}

MediaView::MediaView(platform::Clock& clock, platform::Dialogs& dialogs, config::SettingsStore& settings,
                     const irc::OptionSwitches& options, QString playListPath, PlayerFactory makePlayer,
                     QObject* parent)
    : QObject(parent),
      clock_(clock),
      dialogs_(dialogs),
      settings_(settings),
      options_(options),
      playListPath_(std::move(playListPath)),
      makePlayer_(std::move(makePlayer))
{
}

MediaView::~MediaView()
{
    // The player's last reports must not reach a half-destroyed view.
    if (player_)
        player_->disconnect(this);
}

// Must run once before use. It fills the list from disk, tells the view, and starts the timer that
// drives marqueeStep.
void MediaView::Form_Load()
{
    config::LoadList(playList_, playListPath_, dialogs_);
    emit playListChanged();
    marqueeTimer_ = clock_.createTimer();
    connect(marqueeTimer_.get(), &platform::Timer::timeout, this, &MediaView::marqueeStep);
    marqueeTimer_->start(kMarqueeIntervalMs);
}

QStringList MediaView::titles() const
{
    QStringList out;
    out.reserve(playList_.size());
    for (const QString& entry : playList_)
        out.append(entryTitle(entry));
    return out;
}

platform::MediaPlayer* MediaView::ensurePlayer()
{
    // The player is created once. A missing factory, or a factory that returns null, leaves
    // player_ null, and later calls simply retry.
    if (player_ || !makePlayer_)
        return player_.get();
    player_ = makePlayer_();
    if (!player_)
        return nullptr;
    // Volume set before the first track is applied here, so earlier bar moves are kept.
    player_->setVolume(volume_);
    connect(player_.get(), &platform::MediaPlayer::playStateChanged, this, &MediaView::onPlayState);
    connect(player_.get(), &platform::MediaPlayer::positionChanged, this, &MediaView::onProgress);
    connect(player_.get(), &platform::MediaPlayer::durationChanged, this, &MediaView::onProgress);
    connect(player_.get(), &platform::MediaPlayer::errorOccurred, this, [this] {
        if (listener_)
            listener_->playerError();
    });
    return player_.get();
}

int MediaView::playState() const
{
    return player_ ? player_->playState() : platform::MediaPlayer::Undefined;
}

void MediaView::setAddress(const QString& address)
{
    // An empty address only clears an existing player; unloading never creates one.
    platform::MediaPlayer* player = address.isEmpty() ? player_.get() : ensurePlayer();
    if (!player)
        return;
    // Told first: the player may report playing from inside setUrl.
    if (listener_)
        listener_->trackOpened(address);
    player->setUrl(address);
}

void MediaView::selectEntry(int index)
{
    // Out-of-range indexes are ignored. Choosing the same index again still reloads its address,
    // so the entry plays again.
    if (index < 0 || index >= playList_.size())
        return;
    if (selected_ != index) {
        selected_ = index;
        emit selectionChanged(index);
    }
    const std::optional<QString> path = entryPath(playList_.at(index));
    // An entry without a readable path keeps the highlight but does not change what plays or
    // remembered_.
    if (!path)
        return;
    selectedPath_ = *path;
    setAddress(selectedPath_);
    remembered_ = index;
    playingUrl_ = false;
}

void MediaView::Playsong()
{
    // newEntry_ must be set before this call, as openMedia does. The same entry can be added more
    // than once.
    playList_.append(newEntry_);
    emit playListChanged();
    selectEntry(int(playList_.size()) - 1);
    savePlayList();
    playingUrl_ = false;
}

void MediaView::savePlayList()
{
    config::SaveList(playList_, playListPath_, dialogs_);
}

void MediaView::openMedia()
{
    // The QPointer drops the answer if the view is destroyed while the dialog is open.
    dialogs_.openFile(openMediaTitle(), openMediaFilter(), [self = QPointer<MediaView>(this)](const QString& path) {
        if (!self || path.isEmpty())
            return;
        const QString entry = playListEntry(path);
        if (entry.isEmpty()) {
            // Nothing to call it by: it plays, but stays out of the list.
            self->setAddress(path);
            return;
        }
        self->newEntry_ = entry;
        self->Playsong();
    });
}

void MediaView::openUrl()
{
    dialogs_.inputBox(openUrlPrompt(), openUrlTitle(), settings_.settings().Location,
                      [self = QPointer<MediaView>(this)](const QString& answer) {
                          if (!self || answer.isEmpty())
                              return;
                          // Anything but a web address could reach files or programs the user never chose.
                          if (!isWebAddress(answer)) {
                              self->dialogs_.messageBox(
                                  {refusedAddressText(), openUrlTitle(), platform::BoxIcon::Warning, platform::BoxButtons::Ok});
                              return;
                          }
                          // The untrimmed answer is stored as the next default, while the player
                          // gets the trimmed address.
                          self->settings_.settings().Location = answer;
                          self->setAddress(answer.trimmed());
                          // Set after setAddress, because setAddress itself leaves playingUrl_
                          // untouched.
                          self->playingUrl_ = true;
                          self->settings_.SaveSettings();
                      });
}

void MediaView::playClicked()
{
    // The notice is shown, but play is still called on an existing player.
    if (!player_ || player_->url().isEmpty())
        dialogs_.messageBox({noMediaText(), QString(), platform::BoxIcon::None, platform::BoxButtons::Ok});
    if (player_)
        player_->play();
}

void MediaView::pauseClicked()
{
    if (player_)
        player_->pause();
}

void MediaView::stopClicked()
{
    if (player_)
        player_->stop();
    if (listener_)
        listener_->playbackStopped();
}

void MediaView::previousClicked()
{
    if (playList_.isEmpty())
        return;
    // Wraps from the first entry, or from no selection (-1), to the last.
    selectEntry(selected_ > 0 ? selected_ - 1 : int(playList_.size()) - 1);
}

void MediaView::nextClicked()
{
    if (playList_.isEmpty())
        return;
    // With no selection (-1), this goes to entry 0. After the last entry it goes back to the
    // first.
    selectEntry(selected_ < playList_.size() - 1 ? selected_ + 1 : 0);
}

void MediaView::hideClicked()
{
    emit hideRequested();
    setCloseEnabled(false);
}

void MediaView::setCloseEnabled(bool enabled)
{
    if (closeEnabled_ == enabled)
        return;
    closeEnabled_ = enabled;
    emit closeEnabledChanged(enabled);
}

bool MediaView::playListReleased(bool rightButton)
{
    if (!rightButton || selected_ < 0 || selected_ >= playList_.size())
        return false;
    const QString& entry = playList_.at(selected_);
    // The right-click caption keeps the entry up to and including the first of four blanks. The
    // method returns true only when the caption was prepared.
    const qsizetype blanks = entry.indexOf(QStringLiteral("    "));
    if (blanks < 0)
        return false;
    removeCaption_ = QStringLiteral("Remover: ") + entry.left(blanks + 1);
    return true;
}

void MediaView::removeClicked()
{
    // Removes remembered_, the last played entry, which may differ from the highlighted one. It
    // saves and unloads even when nothing was removed.
    if (remembered_ >= 0 && remembered_ < playList_.size()) {
        playList_.removeAt(remembered_);
        selected_ = -1;
        emit selectionChanged(-1);
        emit playListChanged();
    }
    savePlayList();
    unload();
}

void MediaView::removeAllClicked()
{
    playList_.clear();
    selected_ = -1;
    emit selectionChanged(-1);
    emit playListChanged();
    savePlayList();
    unload();
}

void MediaView::unload()
{
    if (!player_)
        return;
    // Also reports an empty track to the listener through setAddress before the player stops.
    setAddress(QString());
    player_->stop();
    // Nothing plays any more: the announcers stop showing the removed track.
    if (listener_)
        listener_->playbackStopped();
}

void MediaView::positionDragged(int seconds)
{
    if (player_)
        player_->setPosition(seconds);
}

void MediaView::volumeBarChanged(int value)
{
    // Out-of-range values are clamped, and an unchanged value emits nothing.
    value = std::clamp(value, 0, 100);
    if (value == volume_)
        return;
    volume_ = value;
    emit volumeChanged(value);
    if (player_)
        player_->setVolume(value);
}

void MediaView::setMarquee(const QString& text)
{
    marquee_ = text;
}

void MediaView::marqueeStep()
{
    // The listener receives the rotated text. When not playing, marquee_ is reset to the idle
    // text, so each tick shows that text shifted by only one character.
    marquee_ = rotateLeft(marquee_);
    title_ = marquee_;
    const bool playing = playState() == platform::MediaPlayer::Playing;
    if (listener_)
        listener_->marqueeTick(marquee_, playing);
    if (playing) {
        titleBackground_ = kPlayingBackground;
    } else {
        titleBackground_ = kIdleBackground;
        marquee_ = idleMarquee();
    }
    emit titleChanged();
}

void MediaView::onPlayState(int state)
{
    if (!player_)
        return;
    // The checks run in order, and a later setMarquee overrides an earlier one within the same
    // report.
    if (player_->url().isEmpty())
        setMarquee(unloadedMarquee());
    if (state == platform::MediaPlayer::MediaEnded) {
        if (options_.ShowInMessenger)
            setMarquee(unloadedMarquee());
        if (listener_)
            listener_->mediaEnded();
    }
    if (state == platform::MediaPlayer::Paused)
        setMarquee(pausedMarquee());
    if (state == platform::MediaPlayer::Playing) {
        const QString name = player_->itemName();
        const QString artist = player_->itemArtist();
        setMarquee(QStringLiteral(" ... ") + name + QStringLiteral(" ... ") + artist);
        if (listener_)
            listener_->playbackStarted(name, artist);
        // The bar is enabled only while playing. Its maximum and value stay as they were, so only
        // the enabled flag can change here.
        setPositionBar(true, positionMaximum_, positionValue_);
    } else {
        setPositionBar(false, positionMaximum_, positionValue_);
    }
    // The track played to its end: the next entry, the first after the last.
    // (Comparing the formatted times instead would fire while a track loads,
    // when both read 0:00.00.)
    if (state == platform::MediaPlayer::MediaEnded && !playingUrl_ && !playList_.isEmpty())
        selectEntry(selected_ < playList_.size() - 1 ? selected_ + 1 : 0);
}

void MediaView::onProgress()
{
    // For web addresses the captions and bar stay as they were.
    if (playingUrl_ || !player_)
        return;
    const qint64 duration = wholeSeconds(player_->duration());
    const qint64 position = wholeSeconds(player_->position());
    durationCaption_ = TimeString(duration);
    positionCaption_ = TimeString(position);
    // Values are capped at INT_MAX so the cast to int cannot wrap.
    setPositionBar(positionEnabled_, int(std::min<qint64>(duration, INT_MAX)), int(std::min<qint64>(position, INT_MAX)));
}

void MediaView::setPositionBar(bool enabled, int maximum, int value)
{
    // positionChanged is emitted only when at least one of the three values changes.
    if (enabled == positionEnabled_ && maximum == positionMaximum_ && value == positionValue_)
        return;
    positionEnabled_ = enabled;
    positionMaximum_ = maximum;
    positionValue_ = value;
    emit positionChanged();
}

}  // namespace quibra::media
