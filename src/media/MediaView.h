#pragma once
// The media view's logic: the play list, the buttons, the position and volume
// bars and the scrolling title. The widget views draw this state and forward
// the user's actions.
//
// The player is made on first use (a file or an address to play), so a run
// that never plays loads no media framework. Until then the view answers as
// a stopped player with nothing loaded.
//
// A play list entry is the title, 116 blanks, "[", the file's path, "]". The
// list shows only the titles; the path is what plays.

#include "media/NowPlaying.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/MediaPlayer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quibra::config {
class SettingsStore;
}
namespace quibra::irc {
struct OptionSwitches;
}

namespace quibra::media {

inline constexpr int kEntryPadding = 116;

// H:MM.SS for whole seconds (0 or more).
QString TimeString(qint64 seconds);
// The text after the last path separator (backslash or slash); the whole text without one.
QString FileFromPath(const QString& path);
// A file name without its extension, whatever its length; a name with no
// extension (or only a leading dot) is kept whole.
QString titleFromFileName(const QString& fileName);
// The play list entry for a file.
QString playListEntry(const QString& path);
// The path an entry plays: what stands between the "[" after the run of
// blanks and the entry's final "]". Entries written without the run (by hand)
// go from their first "[" to their final "]". Nothing when there is none.
std::optional<QString> entryPath(const QString& entry);
// What the list shows of an entry: the text before the run of blanks (the whole entry without one).
QString entryTitle(const QString& entry);
// Only http and https addresses are played from "Open Url".
bool isWebAddress(const QString& address);

class MediaView : public QObject {
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<platform::MediaPlayer>()>;

    static constexpr int kMarqueeIntervalMs = 130;
    static constexpr int kStartVolume = 50;
    // CurrentTitle's background while playing (red 0, green 0, blue 192); black otherwise.
    static constexpr unsigned kPlayingBackground = 0x0000C0;
    static constexpr unsigned kIdleBackground = 0x000000;

    static QString playListFileName() { return QStringLiteral("Play List.ini"); }
    static QString openMediaTitle() { return QStringLiteral("Abriendo Media Player"); }
    static QString openMediaFilter() { return QStringLiteral("Media  Files  (*.Mp3; *.Wav; *.Mpg; *.Mid )"); }
    static QString openUrlTitle() { return QStringLiteral("Open Url"); }
    static QString openUrlPrompt();
    static QString noMediaText() { return QStringLiteral("No Hay Archivo En Reproductor"); }
    static QString refusedAddressText();
    static QString startTitle() { return QStringLiteral("Quibra-Media Player "); }
    static QString idleMarquee() { return QStringLiteral("   Quibra Media Player "); }
    static QString unloadedMarquee() { return QStringLiteral(" ... Quibra Media Player "); }
    static QString pausedMarquee() { return QStringLiteral(" ... Quibra-Media Paused "); }

    // `makePlayer` may give nothing (no media support): the view then plays nothing.
    MediaView(platform::Clock& clock, platform::Dialogs& dialogs, config::SettingsStore& settings,
              const irc::OptionSwitches& options, QString playListPath, PlayerFactory makePlayer = {},
              QObject* parent = nullptr);
    ~MediaView() override;

    void setPlayerFactory(PlayerFactory makePlayer) { makePlayer_ = std::move(makePlayer); }
    // Who hears about playback; may be null.
    void setListener(NowPlayingListener* listener) { listener_ = listener; }

    // At the main window's load: the play list from its file, and the title starts scrolling.
    void Form_Load();

    // The play list.
    const QStringList& playList() const { return playList_; }
    QStringList titles() const;
    int selectedIndex() const { return selected_; }
    int rememberedIndex() const { return remembered_; }
    QString selectedPath() const { return selectedPath_; }
    QString newEntry() const { return newEntry_; }
    bool PlayingUrl() const { return playingUrl_; }
    // Selects entry `index` (a click, or the view moving on), which plays it.
    void selectEntry(int index);

    // The buttons.
    void openClicked() { emit openMenuRequested(); }
    void openMedia();
    void openUrl();
    void openFlash() { emit openFlashRequested(); }
    void playClicked();
    void pauseClicked();
    void stopClicked();
    void previousClicked();
    void nextClicked();
    void hideClicked();
    bool closeEnabled() const { return closeEnabled_; }
    // "Mostrar > Media Player" enables the hide button.
    void setCloseEnabled(bool enabled);

    // The play list's pop-up: a right-button release over the list. True when
    // the pop-up is to show, with removeCaption() on its first entry.
    bool playListReleased(bool rightButton);
    QString removeCaption() const { return removeCaption_; }
    void removeClicked();
    void removeAllClicked();

    // The position bar (whole seconds).
    bool positionEnabled() const { return positionEnabled_; }
    int positionMaximum() const { return positionMaximum_; }
    int positionValue() const { return positionValue_; }
    void positionDragged(int seconds);
    // Formatted duration and position (the hidden captions Media(0) and Media(1)).
    QString durationCaption() const { return durationCaption_; }
    QString positionCaption() const { return positionCaption_; }

    // The volume bar (0..100); the options dialog's slider follows it.
    int volume() const { return volume_; }
    void volumeBarChanged(int value);

    // The scrolling title.
    QString marqueeText() const { return marquee_; }
    QString titleText() const { return title_; }
    unsigned titleBackground() const { return titleBackground_; }
    void marqueeStep();

    // The player, once made; null before first use.
    platform::MediaPlayer* player() const { return player_.get(); }

signals:
    void playListChanged();
    void selectionChanged(int index);
    void titleChanged();
    void positionChanged();
    void volumeChanged(int value);
    void closeEnabledChanged(bool enabled);
    // The Open button shows its pop-up ("Open Url", "Abrir Flash", "Open Media").
    void openMenuRequested();
    // "Abrir Flash": the Flash viewer's owner answers it.
    void openFlashRequested();
    // The hide button: back to the chat view.
    void hideRequested();

private:
    platform::MediaPlayer* ensurePlayer();
    void setAddress(const QString& address);
    void Playsong();
    void savePlayList();
    void unload();
    void onPlayState(int state);
    void onProgress();
    void setMarquee(const QString& text);
    void setPositionBar(bool enabled, int maximum, int value);
    int playState() const;

    platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    config::SettingsStore& settings_;
    const irc::OptionSwitches& options_;
    QString playListPath_;
    PlayerFactory makePlayer_;
    std::unique_ptr<platform::MediaPlayer> player_;
    std::unique_ptr<platform::Timer> marqueeTimer_;
    NowPlayingListener* listener_ = nullptr;

    QStringList playList_;
    int selected_ = -1;
    int remembered_ = 0;
    QString selectedPath_;
    QString newEntry_;
    bool playingUrl_ = false;
    bool closeEnabled_ = false;
    QString removeCaption_ = QStringLiteral("Remover:");

    QString marquee_;
    QString title_ = startTitle();
    unsigned titleBackground_ = kIdleBackground;
    bool positionEnabled_ = false;
    int positionMaximum_ = 100;
    int positionValue_ = 0;
    QString durationCaption_;
    QString positionCaption_;
    int volume_ = kStartVolume;
};

}  // namespace quibra::media
