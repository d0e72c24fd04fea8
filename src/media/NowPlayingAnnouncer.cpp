/*
 * Turns the media view's playback events into announcements. playbackStarted builds a key for the
 * track, from the address last given to trackOpened or else from the item's name and artist, and
 * sends the messenger record, the alert and the room text only when that key differs from the one
 * kept in announced_. finished clears the key, so the same track announces again after a stop, an
 * end or an error. The option switches are read at each event, and records are dropped until a
 * publisher is set.
 */
#include "media/NowPlayingAnnouncer.h"

#include "irc/OptionSwitches.h"
#include "media/NowPlayingTexts.h"
#include "platform/NowPlayingPublisher.h"

namespace quibra::media {

NowPlayingAnnouncer::NowPlayingAnnouncer(NowPlayingHost& host, const irc::OptionSwitches& options)
    : host_(host), options_(options)
{
}

void NowPlayingAnnouncer::playbackStarted(const QString& name, const QString& artist)
{
    // The address tells tracks apart; without one, what the item is called.
    const QString track = address_.isEmpty() ? QStringLiteral("item:") + name + u'\n' + artist
                                             : QStringLiteral("address:") + address_;
    // Example: playing "a.mp3", pausing and resuming gives "address:a.mp3" both times, so the
    // second report stops here.
    if (announced_ == track)
        return;  // resumed after a pause, or the same report again
    announced_ = track;

    if (options_.ShowInMessenger)
        send(playingMusicInfo(name));
    host_.ShowAlert(playingTitle(name), QStringLiteral("Media Player"), QString());
    if (options_.PublishListening)
        announceInRooms(name, artist);
}

void NowPlayingAnnouncer::announceInRooms(const QString& name, const QString& artist)
{
    // The text is empty when the name is, so an item with no name is never announced in a room.
    const QString text = roomAnnouncement(name, artist);
    // Sending while disconnected would only raise a box per track.
    if (text.isEmpty() || !host_.IsConnected())
        return;
    if (irc::selectsMainRoom(options_.Donde)) {
        const QString room = host_.CurrentChannel();
        if (!room.isEmpty())
            host_.RoomMsg(text, room);
    }
    if (irc::selectsSecondaryRooms(options_.Donde)) {
        // The window names come without "#", so it is put back before sending.
        for (const QString& room : host_.openRoomWindows())
            host_.RoomMsg(text, QStringLiteral("#") + room);
    }
}

void NowPlayingAnnouncer::finished()
{
    // Resetting to nothing rather than empty means the next playbackStarted never matches, even
    // for the same address.
    announced_.reset();
    if (options_.ShowInMessenger)
        send(clearMusicInfo());
}

void NowPlayingAnnouncer::marqueeTick(const QString& marqueeText, bool playing)
{
    if (!options_.ShowInMessenger)
        return;
    // Every step sends a record when the option is on, so the scrolling text reaches the publisher
    // at the marquee's pace.
    send(scrollingMusicInfo(marqueeText));
    // While nothing plays the line is cleared straight after.
    if (!playing)
        send(clearMusicInfo());
}

void NowPlayingAnnouncer::SetMusicInfo(const QString& r_sArtist, const QString& r_sAlbum, const QString& r_sTitle,
                                       const QString& r_sWMContentID, const QString& r_sFormat, bool r_bShow)
{
    // With no publisher the record is built nowhere and the call does nothing.
    if (publisher_)
        publisher_->publish(musicRecord({r_sArtist, r_sAlbum, r_sTitle, r_sWMContentID, r_sFormat, r_bShow}));
}

void NowPlayingAnnouncer::send(const MusicInfo& info)
{
    SetMusicInfo(info.artist, info.album, info.title, info.contentId, info.format, info.show);
}

}  // namespace quibra::media
