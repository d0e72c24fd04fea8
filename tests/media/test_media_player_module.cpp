// The player module missing or broken: the media view plays nothing, one box
// says the player is not available, and the client carries on.
#include "config/SettingsStore.h"
#include "irc/OptionSwitches.h"
#include "media/MediaView.h"
#include "media/RecordingListener.h"
#include "platform/media/MediaPlayerModule.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSecretStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace quibra;
using namespace quibra::media;
using platform::qt::MediaPlayerModule;

namespace {

// Checks that a player module path which does not load leaves the media view working without a
// player. Three paths are tried: a missing file, a text file named like the library, and a folder.
// Each gets its own clock, dialogs, settings and view, and the view's factory calls the module's
// create and counts the calls. After every control is pressed, the test expects no player and
// exactly one box with the module's unavailable text and title. It also expects no opened or
// started event, the chosen files still listed, and Play still giving its usual no-media box.
TEST(MediaPlayerModule, WhenTheModuleCannotBeLoadedTheViewPlaysNothingAndOneBoxSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notALibrary = dir.filePath(QStringLiteral("libquibra_media_player.so"));
    {
        QFile file(notALibrary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Plain text with no shared-object header, so this case fails on the file's content rather
        // than on its absence.
        file.write("not a shared object\n");
    }
    struct Case {
        const char* what;
        QString path;
    };
    const Case cases[] = {
        {"no such file", dir.filePath(QStringLiteral("lib/quibra/libquibra_media_player.so"))},
        {"not a library", notALibrary},
        {"a folder", dir.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeClock clock;
        test::FakeDialogs dialogs;
        test::FakeSecretStore secrets;
        config::SettingsStore settings{dir.filePath(QStringLiteral("settings")), secrets};
        irc::OptionSwitches options;
        MediaPlayerModule module(c.path, dialogs);
        int asked = 0;
        // One list file per case, named after the case, so the entries one case saves never reach
        // the next case's view.
        const QString listPath = dir.filePath(QString::fromUtf8(c.what) + QStringLiteral(".ini"));
        MediaView view(clock, dialogs, settings, options, listPath, [&] {
            ++asked;
            return module.create();
        });
        test::RecordingListener heard;
        view.setListener(&heard);
        view.Form_Load();

        // Two files chosen, a web address, the buttons: one box, no player.
        dialogs.fileAnswers = {QStringLiteral("/m/Uno.mp3"), QStringLiteral("/m/Dos.mp3")};
        view.openMedia();
        view.openMedia();
        dialogs.inputAnswers = {QStringLiteral("http://radio.example.org/a.mp3")};
        view.openUrl();
        view.pauseClicked();
        view.stopClicked();
        view.nextClicked();
        view.previousClicked();
        view.positionDragged(3);

        // At least three requests but only one box: a failed load does not stop later actions from
        // asking again, yet the warning is not repeated.
        EXPECT_GE(asked, 3);
        EXPECT_EQ(view.player(), nullptr);
        EXPECT_EQ(dialogs.boxTexts(), QStringList{MediaPlayerModule::unavailableText()});
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_EQ(dialogs.boxes.first().title, MediaPlayerModule::unavailableTitle());
        // The module keeps its own description of the failure, apart from the single box text.
        EXPECT_FALSE(module.errorString().isEmpty());
        // Nothing was announced as opened or playing.
        EXPECT_FALSE(heard.events.join(u'\n').contains(QStringLiteral("opened")));
        EXPECT_FALSE(heard.events.join(u'\n').contains(QStringLiteral("started")));
        // The list still takes the files.
        EXPECT_EQ(view.titles(), (QStringList{QStringLiteral("Uno"), QStringLiteral("Dos")}));

        // Play with nothing playing answers as always.
        dialogs.boxes.clear();
        // Boxes were cleared just before, so this shows Play alone yields the no-media text,
        // unaffected by the failed module.
        view.playClicked();
        EXPECT_EQ(dialogs.boxTexts(), QStringList{MediaView::noMediaText()});
    }
}

// The path must end in lib/quibra and hold no '..' step, so the program folder's parent is
// resolved rather than left relative.
TEST(MediaPlayerModule, TheDefaultPathIsBesideTheProgramsFolder)
{
    // <bin>/../lib/quibra/, in the build folder and when installed.
    EXPECT_TRUE(MediaPlayerModule::defaultPath().endsWith(QStringLiteral("/lib/quibra/libquibra_media_player.so")))
        << MediaPlayerModule::defaultPath().toStdString();
    EXPECT_FALSE(MediaPlayerModule::defaultPath().contains(QStringLiteral("..")));
}

}  // namespace
