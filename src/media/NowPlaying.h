#pragma once
// What the media view tells about playback, for those who announce it
// (the alert, the rooms, the desktop's now-playing channel).

#include <QString>

namespace quibra::media {

class NowPlayingListener {
public:
    virtual ~NowPlayingListener() = default;

    // A new address was set (an entry selected, a file or an address opened).
    // The announcers tell a new track from a resumed one by it; without it
    // they go by the item's name and artist.
    virtual void trackOpened(const QString& address) { (void)address; }
    // Playback started (every report of the playing state): the current
    // item's name and artist, either may be empty.
    virtual void playbackStarted(const QString& name, const QString& artist) = 0;
    // The user pressed Stop (after the player stopped).
    virtual void playbackStopped() = 0;
    // The current item played to its end.
    virtual void mediaEnded() = 0;
    virtual void playerError() = 0;
    // Every marquee step: the scrolling text just rotated, and whether the player plays.
    virtual void marqueeTick(const QString& marqueeText, bool playing) = 0;
};

}  // namespace quibra::media
