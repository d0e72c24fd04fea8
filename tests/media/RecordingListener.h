/*
 * Stands in for the now-playing listener in media tests: each callback appends a short text to
 * events. Marquee ticks go to their own list, so events holds only opening, starting, stopping,
 * ending and errors.
 */
#pragma once
// A now-playing listener that writes down what it hears, in order.

#include "media/NowPlaying.h"

#include <QStringList>

namespace quibra::test {

class RecordingListener final : public media::NowPlayingListener {
public:
    void trackOpened(const QString& address) override { events.append(QStringLiteral("opened ") + address); }
    void playbackStarted(const QString& name, const QString& artist) override
    {
        events.append(QStringLiteral("started ") + name + u'|' + artist);
    }
    void playbackStopped() override { events.append(QStringLiteral("stopped")); }
    void mediaEnded() override { events.append(QStringLiteral("ended")); }
    void playerError() override { events.append(QStringLiteral("error")); }
    void marqueeTick(const QString& text, bool playing) override
    {
        ticks.append(text);
        // Each tick overwrites this, so only the last flag is kept.
        lastTickPlaying = playing;
    }
    QStringList events;
    QStringList ticks;
    bool lastTickPlaying = false;
};

}  // namespace quibra::test
