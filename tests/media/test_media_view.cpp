// The media view's logic with a player driven by hand: the play list and its
// file, the selection step, the buttons, the bars and the scrolling title.
#include "config/FrmOption.h"
#include "config/ListFile.h"
#include "config/SettingsStore.h"
#include "irc/OptionSwitches.h"
#include "media/MediaView.h"
#include "media/RecordingListener.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeMediaPlayer.h"
#include "support/FakeSecretStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace quibra;
using namespace quibra::media;
using test::FakeMediaPlayer;
using test::RecordingListener;

namespace {

// Tests the media view's play list, selection, buttons, position and volume bars, and scrolling
// title against a player made by hand, whose calls and reported states the tests drive directly.
// The fixture builds the view with a factory that keeps each FakeMediaPlayer it makes in player
// and counts them in playersMade, so a test can tell whether an action created a player at all.
// load writes a list file and then runs Form_Load, and tests call it before pressing anything.
// kBlanks is the run of kEntryPadding spaces that separates a title from its bracketed path.
const QString kBlanks(kEntryPadding, u' ');

QString entry(const QString& title, const QString& path)
{
    // Builds an entry in the form the view is expected to use: for Tema at /m/Tema.mp3 it gives
    // Tema, the padding blanks, then [/m/Tema.mp3].
    return title + kBlanks + u'[' + path + u']';
}

class MediaViewTest : public ::testing::Test {
protected:
    // The same path the view receives at construction, so what the view saves lands in the
    // temporary folder.
    QString listPath() const { return dir.filePath(MediaView::playListFileName()); }
    QStringList savedList() const
    {
        QStringList saved;
        // Reads the file back through the list reader, so tests compare what was written rather
        // than what the view holds.
        config::readListFile(listPath(), saved);
        return saved;
    }
    // Writes the play list file and loads the view from it.
    void load(const QStringList& entries)
    {
        QFile file(listPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(config::formatListFile(entries));
        file.close();
        view.Form_Load();
    }

    QTemporaryDir dir;
    test::FakeClock clock;
    test::FakeDialogs dialogs;
    test::FakeSecretStore secrets;
    // Uses dir and secrets, which are declared above it, so these members must keep their order.
    config::SettingsStore settings{dir.filePath(QString::fromLatin1(config::kSettingsFileName)), secrets};
    irc::OptionSwitches options;
    // Non-owning pointer into the player the view holds; null until the factory runs, and replaced
    // whenever another player is made.
    FakeMediaPlayer* player = nullptr;
    int playersMade = 0;
    // Initialised after every member it reads, including dir through listPath.
    MediaView view{clock, dialogs, settings, options, listPath(), [this] {
                       auto made = std::make_unique<FakeMediaPlayer>();
                       player = made.get();
                       ++playersMade;
                       return made;
                   }};
    RecordingListener listener;

    // The listener is attached before each test calls load, so events from Form_Load onward are
    // recorded.
    void SetUp() override { view.setListener(&listener); }
};

TEST(MediaText, TimeStringFileFromPathAndTitles)
{
    struct TimeCase {
        qint64 seconds;
        const char* expected;
    };
    // TimeString reads as hours:minutes.seconds. 215 s is 3 min 35 s, giving 0:03.35; 3725 s is 1
    // h 2 min 5 s, giving 1:02.05. A negative count shows as zero.
    for (const TimeCase& c : {TimeCase{0, "0:00.00"}, {59, "0:00.59"}, {60, "0:01.00"}, {215, "0:03.35"},
                              {3725, "1:02.05"}, {36000, "10:00.00"}, {-5, "0:00.00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeString(c.seconds), QString::fromLatin1(c.expected));
    }

    struct PathCase {
        const char* path;
        const char* file;
        const char* title;
    };
    // As the cases show, the title loses everything from the last dot, so dos.puntos.ogg keeps its
    // first dot. A name whose only dot is its first character, .oculto, stays whole.
    const PathCase paths[] = {
        {"C:\\Musica\\Tema.mp3", "Tema.mp3", "Tema"},
        {"/home/ana/Musica/Tema.mp3", "Tema.mp3", "Tema"},
        {"Tema.mp3", "Tema.mp3", "Tema"},
        {"/m/a.wav", "a.wav", "a"},                        // shorter than four characters once cut: still a title
        {"/m/cancion.flac", "cancion.flac", "cancion"},    // the whole extension goes, not four characters
        {"/m/sin extension", "sin extension", "sin extension"},
        {"/m/dos.puntos.ogg", "dos.puntos.ogg", "dos.puntos"},
        {"/m/.oculto", ".oculto", ".oculto"},
        {"/m/[Live] Tema [2009].mp3", "[Live] Tema [2009].mp3", "[Live] Tema [2009]"},
    };
    for (const PathCase& c : paths) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(FileFromPath(path), QString::fromUtf8(c.file));
        EXPECT_EQ(titleFromFileName(FileFromPath(path)), QString::fromUtf8(c.title));
        // Every path must survive the round trip from entry back to both path and title, brackets
        // inside the name included.
        EXPECT_EQ(playListEntry(path), entry(QString::fromUtf8(c.title), path));
        EXPECT_EQ(entryPath(playListEntry(path)), path);
        EXPECT_EQ(entryTitle(playListEntry(path)), QString::fromUtf8(c.title));
    }
}

// Each case first goes through entryPath alone. The same entries are then loaded and selected one
// by one, to show the view plays exactly what entryPath returns.
TEST_F(MediaViewTest, TheSelectionStepPlaysThePathBetweenTheBracketAfterTheBlanksAndTheLastBracket)
{
    struct Case {
        const char* name;
        QString entry;
        std::optional<QString> plays;
    };
    const Case cases[] = {
        {"plain entry", entry("Tema", "/m/Tema.mp3"), QStringLiteral("/m/Tema.mp3")},
        {"title with brackets", entry("Tema [en vivo]", "/m/Tema [en vivo].mp3"),
         QStringLiteral("/m/Tema [en vivo].mp3")},
        {"path with a closing bracket", entry("a]b", "/m/a]b.mp3"), QStringLiteral("/m/a]b.mp3")},
        {"title ending in blanks", entry("Tema  ", "/m/Tema  .mp3"), QStringLiteral("/m/Tema  .mp3")},
        {"written by hand without the blanks", QStringLiteral("Tema[/m/Tema.mp3]"), QStringLiteral("/m/Tema.mp3")},
        {"no brackets", QStringLiteral("Tema"), std::nullopt},
        {"nothing between the brackets", QStringLiteral("Tema") + kBlanks + QStringLiteral("[]"), std::nullopt},
        {"no closing bracket", QStringLiteral("Tema") + kBlanks + QStringLiteral("[/m/Tema.mp3"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entryPath(c.entry), c.plays);
    }

    // A playable entry comes first, so a player exists and has an address before any refused case
    // is selected.
    QStringList entries = {entry("Primero", "/m/Primero.mp3")};
    for (const Case& c : cases)
        entries.append(c.entry);
    load(entries);
    view.selectEntry(0);
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Captured before each selection to show that a refused entry changes neither the
        // remembered index nor the player's address.
        const int before = view.rememberedIndex();
        const QString playing = player->url();
        view.selectEntry(i + 1);
        // The selection itself moves even when the entry cannot be played.
        EXPECT_EQ(view.selectedIndex(), i + 1);
        if (cases[i].plays) {
            EXPECT_EQ(player->url(), *cases[i].plays);
            EXPECT_EQ(view.selectedPath(), *cases[i].plays);
            EXPECT_EQ(view.rememberedIndex(), i + 1);
        } else {
            // Neither the address nor the remembered entry change.
            EXPECT_EQ(player->url(), playing);
            EXPECT_EQ(view.rememberedIndex(), before);
        }
    }
}

TEST_F(MediaViewTest, PreviousAndNextWrapAroundAndDoNothingOnAnEmptyList)
{
    load({});
    view.previousClicked();
    view.nextClicked();
    EXPECT_EQ(view.selectedIndex(), -1);
    // Neither button creates a player while the list is empty.
    EXPECT_EQ(playersMade, 0);

    view.removeAllClicked();  // leaves the file empty, still nothing made
    load({entry("A", "/m/A.mp3"), entry("B", "/m/B.mp3"), entry("C", "/m/C.mp3")});
    struct Step {
        void (MediaView::*button)();
        int selects;
    };
    // With nothing selected Next picks index 0. With three entries, Next from 2 wraps to 0 and
    // Previous from 0 wraps to 2.
    const Step steps[] = {
        {&MediaView::nextClicked, 0},      // nothing selected: the first
        {&MediaView::nextClicked, 1},
        {&MediaView::nextClicked, 2},
        {&MediaView::nextClicked, 0},      // past the last: the first
        {&MediaView::previousClicked, 2},  // before the first: the last
        {&MediaView::previousClicked, 1},
    };
    for (const Step& s : steps) {
        (view.*s.button)();
        EXPECT_EQ(view.selectedIndex(), s.selects);
        // Each step also plays the entry it selects.
        EXPECT_EQ(player->url(), entryPath(view.playList().at(s.selects)));
    }
}

TEST_F(MediaViewTest, RemoverTakesTheRememberedEntryAndSavesTheList)
{
    load({entry("A", "/m/A.mp3"), entry("B", "/m/B.mp3"), QStringLiteral("sin corchetes"), entry("C", "/m/C.mp3")});
    view.selectEntry(1);

    // The caption appears only for the true release; with B remembered, it reads the title
    // followed by one blank.
    EXPECT_FALSE(view.playListReleased(false));
    ASSERT_TRUE(view.playListReleased(true));
    EXPECT_EQ(view.removeCaption(), QStringLiteral("Remover: B "));

    // An entry without brackets is selected but not remembered; its text has no run of blanks.
    view.selectEntry(2);
    EXPECT_FALSE(view.playListReleased(true));
    listener.events.clear();
    // Removes the remembered B, not the selected bracketless entry, then stops and clears the
    // player. That is why the events read an opened with an empty address followed by stopped.
    view.removeClicked();

    const QStringList expected = {entry("A", "/m/A.mp3"), QStringLiteral("sin corchetes"), entry("C", "/m/C.mp3")};
    EXPECT_EQ(view.playList(), expected);
    // The file is rewritten at once with the shorter list.
    EXPECT_EQ(savedList(), expected);
    EXPECT_EQ(view.titles(), (QStringList{"A", "sin corchetes", "C"}));
    // Removing also clears the selection.
    EXPECT_EQ(view.selectedIndex(), -1);
    EXPECT_EQ(player->url(), QString());
    EXPECT_EQ(player->stops, 1);
    EXPECT_EQ(listener.events, (QStringList{"opened ", "stopped"}));
    EXPECT_FALSE(view.playListReleased(true));  // nothing selected

    view.removeAllClicked();
    EXPECT_TRUE(view.playList().isEmpty());
    // After Remove all the list file reads as zero bytes, and no box asks for confirmation.
    EXPECT_EQ(QFile(listPath()).size(), 0);
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(MediaViewTest, OpenMediaAddsTheFileUnderItsTitleAndPlaysIt)
{
    load({entry("Viejo", "/m/Viejo.mp3")});
    const QStringList chosen = {"/m/a.wav", "/m/sin extension", "/m/cancion.flac", "/m/Tema [en vivo].mp3"};
    for (const QString& path : chosen) {
        SCOPED_TRACE(path.toStdString());
        dialogs.fileAnswers.push_back(path);
        view.openMedia();
        EXPECT_EQ(view.newEntry(), playListEntry(path));
        EXPECT_EQ(view.playList().last(), playListEntry(path));
        EXPECT_EQ(view.selectedIndex(), view.playList().size() - 1);
        EXPECT_EQ(player->url(), path);
        // A file chosen from disk is not a web address, so PlayingUrl stays false.
        EXPECT_FALSE(view.PlayingUrl());
    }
    EXPECT_EQ(dialogs.fileTitles.first(), QStringLiteral("Abriendo Media Player"));
    EXPECT_EQ(MediaView::openMediaFilter(), QStringLiteral("Media  Files  (*.Mp3; *.Wav; *.Mpg; *.Mid )"));
    EXPECT_EQ(view.titles(), (QStringList{"Viejo", "a", "sin extension", "cancion", "Tema [en vivo]"}));

    // The file round trip: a new view reads the same list.
    test::FakeClock otherClock;
    // Built without the factory argument, since only reading the list back is needed.
    MediaView reread(otherClock, dialogs, settings, options, listPath());
    reread.Form_Load();
    EXPECT_EQ(reread.playList(), view.playList());

    // Cancelling adds and plays nothing.
    const int count = int(view.playList().size());
    view.openMedia();
    EXPECT_EQ(view.playList().size(), count);
    // The player saw exactly the four chosen paths; loading the list played none of them.
    EXPECT_EQ(player->urls.size(), int(chosen.size()));
}

TEST_F(MediaViewTest, OpenUrlPlaysWebAddressesOnlyAndRemembersThem)
{
    load({});
    EXPECT_EQ(MediaView::openUrlPrompt(), QStringLiteral("Introduce Url de archivo que deses reproducir.\r\n"
                                                         "El Cliente recordara este archivo."));
    struct Case {
        const char* answer;
        bool plays;
    };
    // Only http and https play, with the scheme matched regardless of case. A bare scheme with no
    // host is refused, the same as the other schemes and plain paths.
    const Case cases[] = {
        {"http://radio.example.org/stream.mp3", true},
        {"HTTPS://radio.example.org/tema.ogg", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/tema.mp3", false},
        {"/home/ana/tema.mp3", false},
        {"http://", false},
    };
    // The last accepted address; a refused answer must leave both the player and the saved
    // Location on it.
    QString location;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        dialogs.boxes.clear();
        dialogs.inputAnswers.push_back(QString::fromLatin1(c.answer));
        view.openUrl();
        EXPECT_EQ(dialogs.inputTitles.last(), QStringLiteral("Open Url"));
        EXPECT_EQ(dialogs.inputPrompts.last(), MediaView::openUrlPrompt());
        if (c.plays) {
            location = QString::fromLatin1(c.answer);
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->url(), location);
            EXPECT_TRUE(view.PlayingUrl());
            EXPECT_TRUE(dialogs.boxes.isEmpty());
        } else {
            ASSERT_EQ(dialogs.boxes.size(), 1);
            EXPECT_EQ(dialogs.boxes.first().text, MediaView::refusedAddressText());
            EXPECT_EQ(dialogs.boxes.first().title, QStringLiteral("Open Url"));
            // Before the first accepted answer there may be no player at all.
            EXPECT_TRUE(!player || player->url() == location);
        }
        // Location changes in the settings only when an answer is accepted.
        EXPECT_EQ(settings.settings().Location, location);
    }
    // Saved under "Location=".
    QFile file(settings.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The settings file on disk holds the last accepted address, the uppercase HTTPS one.
    EXPECT_TRUE(file.readAll().contains("Location=HTTPS://radio.example.org/tema.ogg"));

    // An empty answer (or cancelling) does nothing.
    dialogs.boxes.clear();
    view.openUrl();
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_EQ(settings.settings().Location, location);
}

TEST_F(MediaViewTest, PlayingUrlKeepsThePositionBarAndTheListStillUntilAnEntryIsSelected)
{
    load({entry("A", "/m/A.mp3"), entry("B", "/m/B.mp3")});
    view.selectEntry(0);
    dialogs.inputAnswers.push_back(QStringLiteral("http://radio.example.org/stream"));
    view.openUrl();
    ASSERT_TRUE(view.PlayingUrl());
    player->setDuration(300);
    player->advanceTo(120);
    // While a web address plays, the end report neither moves to a list entry nor feeds the
    // position bar. The bar keeps value 0 and an empty caption despite a 300 s duration at 120 s.
    player->reportState(FakeMediaPlayer::MediaEnded);
    EXPECT_EQ(view.positionValue(), 0);
    EXPECT_EQ(view.positionCaption(), QString());
    EXPECT_EQ(player->url(), QStringLiteral("http://radio.example.org/stream"));

    // Selecting an entry ends web address mode. A position of 3.6 s then rounds to a bar value of
    // 4, against a maximum of 215.
    view.selectEntry(1);
    EXPECT_FALSE(view.PlayingUrl());
    player->setDuration(215);
    player->advanceTo(3.6);
    EXPECT_EQ(view.positionMaximum(), 215);
    EXPECT_EQ(view.positionValue(), 4);
}

TEST_F(MediaViewTest, TheEndOfATrackPlaysTheNextAndTheLastWrapsToTheFirst)
{
    load({entry("A", "/m/A.mp3"), entry("B", "/m/B.mp3")});
    view.selectEntry(0);
    // While a track loads its duration and position both read 0:00.00: that is no end.
    player->setDuration(0);
    player->advanceTo(0);
    player->reportState(FakeMediaPlayer::Playing);
    // Equal captions at 0:00.00 while the player reports Playing must not be treated as an end, so
    // the address stays on A.
    EXPECT_EQ(view.durationCaption(), view.positionCaption());
    EXPECT_EQ(player->url(), QStringLiteral("/m/A.mp3"));

    listener.events.clear();
    // A real end reports ended, then opens and plays the next entry. From B, the last of two, the
    // next end wraps to A.
    player->reportState(FakeMediaPlayer::MediaEnded);
    EXPECT_EQ(view.selectedIndex(), 1);
    EXPECT_EQ(player->url(), QStringLiteral("/m/B.mp3"));
    EXPECT_EQ(listener.events, (QStringList{"ended", "opened /m/B.mp3"}));
    player->reportState(FakeMediaPlayer::MediaEnded);
    EXPECT_EQ(view.selectedIndex(), 0);
    EXPECT_EQ(player->url(), QStringLiteral("/m/A.mp3"));
}

TEST_F(MediaViewTest, ThePositionBarFollowsThePlayerAndMovesIt)
{
    load({entry("A", "/m/A.mp3")});
    EXPECT_FALSE(view.positionEnabled());
    // Before any player exists the bar is disabled, with a default maximum of 100.
    EXPECT_EQ(view.positionMaximum(), 100);
    view.selectEntry(0);
    player->reportState(FakeMediaPlayer::Playing);
    EXPECT_TRUE(view.positionEnabled());
    player->setDuration(3725.4);
    player->advanceTo(214.6);
    // 3725.4 s gives a maximum of 3725, and 214.6 s gives a value of 215. The captions show these
    // as 1:02.05 and 0:03.35.
    EXPECT_EQ(view.positionMaximum(), 3725);
    EXPECT_EQ(view.positionValue(), 215);
    EXPECT_EQ(view.durationCaption(), QStringLiteral("1:02.05"));
    EXPECT_EQ(view.positionCaption(), QStringLiteral("0:03.35"));
    view.positionDragged(60);
    // Dragging seeks the player to the dragged second.
    EXPECT_EQ(player->seeks, (QList<double>{60}));
    player->reportState(FakeMediaPlayer::Paused);
    // The bar stays enabled only while the player reports Playing.
    EXPECT_FALSE(view.positionEnabled());
}

TEST_F(MediaViewTest, TheTitleScrollsAndTellsWhatPlays)
{
    load({entry("A", "/m/A.mp3")});
    EXPECT_EQ(view.titleText(), QStringLiteral("Quibra-Media Player "));
    // Each interval moves the marquee's first character to its end. The idle marquee, starting
    // with three blanks, therefore shows two blanks, the words and two trailing blanks after the
    // second tick.
    clock.advance(MediaView::kMarqueeIntervalMs);
    EXPECT_EQ(view.titleText(), QString());
    EXPECT_EQ(view.marqueeText(), QStringLiteral("   Quibra Media Player "));
    clock.advance(MediaView::kMarqueeIntervalMs);
    EXPECT_EQ(view.titleText(), QStringLiteral("  Quibra Media Player  "));
    EXPECT_EQ(view.titleBackground(), MediaView::kIdleBackground);
    EXPECT_EQ(playersMade, 0);  // scrolling alone makes no player

    view.selectEntry(0);
    player->name = QStringLiteral("Tema");
    player->artist = QStringLiteral("Grupo");
    player->reportState(FakeMediaPlayer::Playing);
    // The playing marquee joins name and artist with ' ... ' separators. One tick moves its
    // leading blank to the end and switches to the playing background.
    EXPECT_EQ(view.marqueeText(), QStringLiteral(" ... Tema ... Grupo"));
    clock.advance(MediaView::kMarqueeIntervalMs);
    EXPECT_EQ(view.titleText(), QStringLiteral("... Tema ... Grupo "));
    EXPECT_EQ(view.titleBackground(), MediaView::kPlayingBackground);
    // Each tick hands the listener the shown text and whether something is playing.
    EXPECT_EQ(listener.ticks.last(), QStringLiteral("... Tema ... Grupo "));
    EXPECT_TRUE(listener.lastTickPlaying);
    EXPECT_TRUE(listener.events.contains(QStringLiteral("started Tema|Grupo")));

    // Every report of playing is told, a resume too.
    player->reportState(FakeMediaPlayer::Paused);
    // Pausing shows a paused line for one tick, after which the marquee returns to the idle text
    // and the listener is told nothing plays.
    EXPECT_EQ(view.marqueeText(), QStringLiteral(" ... Quibra-Media Paused "));
    clock.advance(MediaView::kMarqueeIntervalMs);
    EXPECT_EQ(view.titleText(), QStringLiteral("... Quibra-Media Paused  "));
    EXPECT_EQ(view.titleBackground(), MediaView::kIdleBackground);
    EXPECT_EQ(view.marqueeText(), QStringLiteral("   Quibra Media Player "));
    EXPECT_FALSE(listener.lastTickPlaying);
    player->name.clear();
    player->artist.clear();
    player->reportState(FakeMediaPlayer::Playing);
    // With no name or artist the separators remain, and the second Playing report still sends a
    // started event.
    EXPECT_EQ(view.marqueeText(), QStringLiteral(" ...  ... "));
    EXPECT_EQ(listener.events.count(QStringLiteral("started |")), 1);

    // The end with the messenger line on, and a player unloaded.
    options.ShowInMessenger = true;
    player->reportState(FakeMediaPlayer::MediaEnded);
    // With ShowInMessenger on, both the end and the later stop leave the marquee on the idle title
    // with a leading ' ... '.
    EXPECT_EQ(view.marqueeText(), QStringLiteral(" ... Quibra Media Player "));
    view.removeAllClicked();
    player->reportState(FakeMediaPlayer::Stopped);
    EXPECT_EQ(view.marqueeText(), QStringLiteral(" ... Quibra Media Player "));

    player->fail();
    // A player failure reaches the listener as an error event.
    EXPECT_EQ(listener.events.last(), QStringLiteral("error"));
}

TEST_F(MediaViewTest, TheButtons)
{
    load({entry("A", "/m/A.mp3")});
    // Play with nothing loaded says so and makes no player.
    view.playClicked();
    EXPECT_EQ(dialogs.boxTexts(), (QStringList{"No Hay Archivo En Reproductor"}));
    EXPECT_EQ(playersMade, 0);

    view.selectEntry(0);
    dialogs.boxes.clear();
    view.playClicked();
    view.pauseClicked();
    view.stopClicked();
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    // Each button forwards exactly one call to the existing player and shows no box.
    EXPECT_EQ(player->plays, 1);
    EXPECT_EQ(player->pauses, 1);
    EXPECT_EQ(player->stops, 1);
    EXPECT_EQ(listener.events.last(), QStringLiteral("stopped"));

    // The hide button: enabled by the menu, back to the chat, disabled again.
    int hides = 0;
    QObject::connect(&view, &MediaView::hideRequested, [&hides] { ++hides; });
    // Close starts disabled; hiding emits hideRequested once and leaves Close disabled again.
    EXPECT_FALSE(view.closeEnabled());
    view.setCloseEnabled(true);
    view.hideClicked();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(view.closeEnabled());

    int flash = 0;
    int openMenus = 0;
    QObject::connect(&view, &MediaView::openFlashRequested, [&flash] { ++flash; });
    QObject::connect(&view, &MediaView::openMenuRequested, [&openMenus] { ++openMenus; });
    // Open and Flash only emit their requests, once each.
    view.openClicked();
    view.openFlash();
    EXPECT_EQ(openMenus, 1);
    EXPECT_EQ(flash, 1);
}

TEST_F(MediaViewTest, TheVolumeBarAndTheOptionsSliderFollowEachOther)
{
    config::FrmOption frmOption(options);
    QObject::connect(&frmOption, &config::FrmOption::volumeRequested, &view, &MediaView::volumeBarChanged);
    QObject::connect(&view, &MediaView::volumeChanged, &frmOption, &config::FrmOption::setVolumeFromBar);
    load({entry("A", "/m/A.mp3")});
    // Both the bar and the options slider start at 50 after load.
    EXPECT_EQ(view.volume(), 50);
    EXPECT_EQ(frmOption.Slider1(), 50);

    view.volumeBarChanged(70);
    EXPECT_EQ(frmOption.Slider1(), 70);
    EXPECT_EQ(frmOption.volumeCaption(), QStringLiteral("Volumen 70%"));
    // Moving the bar before any player exists updates the slider and its caption without creating
    // a player.
    EXPECT_EQ(playersMade, 0);

    // The player made later starts at the bar's volume.
    view.selectEntry(0);
    // A new player receives the bar's current volume once, when it is made.
    EXPECT_EQ(player->volumes, (QList<int>{70}));
    frmOption.sliderMoved(20);
    EXPECT_EQ(view.volume(), 20);
    EXPECT_EQ(player->volumes, (QList<int>{70, 20}));
    view.volumeBarChanged(150);
    // A value above 100 is clamped to 100 on both sides.
    EXPECT_EQ(view.volume(), 100);
    EXPECT_EQ(frmOption.Slider1(), 100);
}

TEST_F(MediaViewTest, AnEmptyListFileLoadsNothingAndShowsNoBox)
{
    load({});
    EXPECT_TRUE(view.playList().isEmpty());
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    // No file at all is an empty list too.
    QFile::remove(listPath());
    test::FakeClock otherClock;
    MediaView fresh(otherClock, dialogs, settings, options, listPath());
    fresh.Form_Load();
    EXPECT_TRUE(fresh.playList().isEmpty());
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

}  // namespace
