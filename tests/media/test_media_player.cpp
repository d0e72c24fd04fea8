// The real player (Qt Multimedia) under the media view, loaded from its module
// the way the program loads it: a short WAV made here plays to its end, the
// position bar moves on the way, and the next entry of the play list starts.
// Needs no sound card: the framework's own sink takes the sound when there is
// no device.
#include "config/ListFile.h"
#include "config/SettingsStore.h"
#include "irc/OptionSwitches.h"
#include "media/MediaView.h"
#include "media/RecordingListener.h"
#include "platform/media/MediaPlayerModule.h"
#include "platform/media/MediaSource.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSecretStore.h"
#include "support/QtPrinters.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMetaMethod>
#include <QTemporaryDir>
#include <QtEndian>

using namespace quibra;
using namespace quibra::media;
using platform::MediaPlayer;
using platform::qt::MediaPlayerModule;

namespace {

// A mono 16-bit PCM file of silence.
bool writeWav(const QString& path, double seconds)
{
    constexpr quint32 rate = 8000;
    const quint32 samples = quint32(rate * seconds);
    const quint32 dataBytes = samples * 2;
    QByteArray wav;
    auto put32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto put16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    put32(36 + dataBytes);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(dataBytes);
    wav.append(QByteArray(int(dataBytes), '\0'));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size();
}

const char* const kNoBackend =
    "The media framework did not start playing a WAV file within the time allowed. Qt Multimedia "
    "needs its GStreamer backend and plug-ins (scripts/deps installs libqt6multimedia6, "
    "gstreamer1.0-plugins-base and gstreamer1.0-plugins-good); with no sound device it plays into "
    "GStreamer's automatic sink.";

TEST(MediaSource, OnlyWebAddressesAreFetchedAndEverythingElseIsALocalFile)
{
    struct Case {
        const char* address;
        const char* web;  // the address fetched, or null: a local file of that very name
    };
    const Case cases[] = {
        {"http://radio.example.org/a.mp3", "http://radio.example.org/a.mp3"},
        {"HTTPS://radio.example.org/a.mp3", "https://radio.example.org/a.mp3"},
        {"/home/ana/Tema [en vivo].mp3", nullptr},
        {"file:///etc/passwd", nullptr},
        {"ftp://example.org/a.mp3", nullptr},
        {"javascript:alert(1)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const QUrl source = platform::qt::mediaSourceFor(QString::fromUtf8(c.address));
        if (c.web) {
            EXPECT_EQ(source.toString(), QString::fromUtf8(c.web));
        } else {
            EXPECT_TRUE(source.isLocalFile());
            EXPECT_EQ(source.toLocalFile(), QString::fromUtf8(c.address));
        }
    }
}

// The module's player is the program's MediaPlayer: one metaobject and one
// set of signals (the module takes them from the program), so casts work and
// the view's connections hear it.
TEST(MediaPlayerModule, ThePlayerItMakesIsTheProgramsMediaPlayer)
{
    test::FakeDialogs dialogs;
    MediaPlayerModule module(MediaPlayerModule::defaultPath(), dialogs);
    QObject owner;
    std::unique_ptr<MediaPlayer> player = module.create();
    ASSERT_NE(player, nullptr) << module.path().toStdString() << ": " << module.errorString().toStdString();
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_EQ(player->metaObject()->superClass(), &MediaPlayer::staticMetaObject);
    EXPECT_EQ(qobject_cast<MediaPlayer*>(player.get()), player.get());
    EXPECT_NE(dynamic_cast<MediaPlayer*>(static_cast<QObject*>(player.get())), nullptr);

    // The signal the program names is the one the module's player emits.
    EXPECT_EQ(QMetaMethod::fromSignal(&MediaPlayer::errorOccurred).methodIndex(),
              player->metaObject()->indexOfSignal("errorOccurred()"));
    int errors = 0;
    QStringList states;
    QObject::connect(player.get(), &MediaPlayer::errorOccurred, &owner, [&] { ++errors; });
    QObject::connect(player.get(), &MediaPlayer::playStateChanged, &owner,
                     [&](int state) { states.append(QString::number(state)); });
    QTemporaryDir dir;
    player->setUrl(dir.filePath(QStringLiteral("no esta.wav")));
    EXPECT_TRUE(test::waitFor([&] { return errors > 0; }, 15000)) << "states: " << states.join(u", ").toStdString();

    // A second player from the same module.
    EXPECT_NE(module.create(), nullptr);
}

class RealPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        first = dir.filePath(QStringLiteral("Primero.wav"));
        second = dir.filePath(QStringLiteral("Segundo [b].wav"));
        ASSERT_TRUE(writeWav(first, 1.5));
        ASSERT_TRUE(writeWav(second, 1.5));
        view.setListener(&heard);
    }

    QTemporaryDir dir;
    QString first;
    QString second;
    test::FakeClock clock;
    test::FakeDialogs dialogs;
    test::FakeSecretStore secrets;
    config::SettingsStore settings{dir.filePath(QStringLiteral("settings")), secrets};
    irc::OptionSwitches options;
    MediaPlayerModule module{MediaPlayerModule::defaultPath(), dialogs};
    MediaView view{clock, dialogs, settings, options, dir.filePath(MediaView::playListFileName()),
                   [this] { return module.create(); }};
    test::RecordingListener heard;
};

TEST_F(RealPlayerTest, AWavPlaysToItsEndAndTheNextEntryStarts)
{
    QFile list(dir.filePath(MediaView::playListFileName()));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(config::formatListFile({playListEntry(first), playListEntry(second)}));
    list.close();
    view.Form_Load();
    ASSERT_EQ(view.playList().size(), 2);

    QList<int> positions;
    QObject::connect(&view, &MediaView::positionChanged, [&] { positions.append(view.positionValue()); });

    view.selectEntry(0);
    ASSERT_NE(view.player(), nullptr) << module.errorString().toStdString();
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    ASSERT_TRUE(test::waitFor([&] { return view.player()->playState() == MediaPlayer::Playing; }, 15000))
        << kNoBackend << " Events: " << heard.events.join(u", ").toStdString();
    EXPECT_EQ(view.player()->itemName(), QStringLiteral("Primero"));  // untagged: the file name
    EXPECT_TRUE(view.positionEnabled());

    // The position bar moves while it plays.
    ASSERT_TRUE(test::waitFor([&] { return view.positionValue() >= 1; }, 15000))
        << "the position never reached one second; positions seen: " << positions.size();
    EXPECT_EQ(view.positionMaximum(), 2);  // 1.5 s, rounded
    EXPECT_EQ(view.durationCaption(), QStringLiteral("0:00.02"));

    // Its end selects the next entry, which plays.
    ASSERT_TRUE(test::waitFor([&] { return view.selectedIndex() == 1; }, 15000))
        << "the first entry never ended; events: " << heard.events.join(u", ").toStdString();
    EXPECT_EQ(view.player()->url(), second);
    ASSERT_TRUE(test::waitFor([&] { return view.player()->playState() == MediaPlayer::Playing; }, 15000));
    EXPECT_EQ(view.player()->itemName(), QStringLiteral("Segundo [b]"));
    const qsizetype ended = heard.events.indexOf(QStringLiteral("ended"));
    ASSERT_GE(ended, 0);
    EXPECT_EQ(heard.events.value(ended + 1), QStringLiteral("opened ") + second);
    EXPECT_FALSE(heard.events.contains(QStringLiteral("error")));

    view.stopClicked();
    EXPECT_TRUE(test::waitFor([&] { return view.player()->playState() == MediaPlayer::Stopped; }, 5000));
}

TEST_F(RealPlayerTest, AMissingFileReportsAnError)
{
    view.Form_Load();
    dialogs.fileAnswers.push_back(dir.filePath(QStringLiteral("no esta.wav")));
    view.openMedia();
    ASSERT_NE(view.player(), nullptr);
    EXPECT_TRUE(test::waitFor([&] { return heard.events.contains(QStringLiteral("error")); }, 15000))
        << heard.events.join(u", ").toStdString();
}

}  // namespace
