#pragma once
// Tells others what the user listens to: the alert on our own screen, the
// announcement in the rooms ("Publicar lo que escucho", where `Donde` says)
// and the record for the desktop's now-playing channel ("Mostrar lo que
// escucho en Messenger").
//
// The alert, the playing record and the room announcements come once per
// start of a track: a new address, or the same one again after it stopped,
// ended or failed. The player reports "playing" again on resume after a pause
// and may repeat the report; neither is a start. No room announcement is made
// while disconnected.

#include "media/NowPlaying.h"
#include "media/NowPlayingTexts.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quibra::irc {
struct OptionSwitches;
}
namespace quibra::platform {
class NowPlayingPublisher;
}

namespace quibra::media {

// What the announcer needs of the client.
class NowPlayingHost {
public:
    virtual ~NowPlayingHost() = default;
    // Sends `says` to `room` (with "#") dressed in the main room's style, with a local copy.
    virtual void RoomMsg(const QString& says, const QString& room) = 0;
    virtual QString CurrentChannel() const = 0;
    // Names (without "#") of the open room windows, in table order.
    virtual QStringList openRoomWindows() const = 0;
    virtual void ShowAlert(const QString& body, const QString& title, const QString& link,
                           std::function<void()> onDone = {}) = 0;
    virtual bool IsConnected() const = 0;
};

class NowPlayingAnnouncer final : public NowPlayingListener {
public:
    // `options` holds PublishListening, ShowInMessenger and Donde, read at each event.
    NowPlayingAnnouncer(NowPlayingHost& host, const irc::OptionSwitches& options);

    // Where the records go; none until set.
    void setPublisher(platform::NowPlayingPublisher* publisher) { publisher_ = publisher; }

    // NowPlayingListener
    void trackOpened(const QString& address) override { address_ = address; }
    void playbackStarted(const QString& name, const QString& artist) override;
    void playbackStopped() override { finished(); }
    void mediaEnded() override { finished(); }
    void playerError() override { finished(); }
    void marqueeTick(const QString& marqueeText, bool playing) override;

    // Builds the record from its pieces and hands it to the publisher.
    void SetMusicInfo(const QString& r_sArtist, const QString& r_sAlbum, const QString& r_sTitle,
                      const QString& r_sWMContentID, const QString& r_sFormat, bool r_bShow);

private:
    void finished();
    void send(const MusicInfo& info);
    void announceInRooms(const QString& name, const QString& artist);

    NowPlayingHost& host_;
    const irc::OptionSwitches& options_;
    platform::NowPlayingPublisher* publisher_ = nullptr;
    // The address last set, and what the current track was announced as
    // (nothing once it stopped, ended or failed).
    QString address_;
    std::optional<QString> announced_;
};

}  // namespace quibra::media
