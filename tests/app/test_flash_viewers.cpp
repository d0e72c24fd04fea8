// "Abrir Flash": the prompt, the remembered address, one viewer per use with
// its own caption, the addresses refused, and the boxes when the viewer
// cannot open.
#include "app/FlashViewers.h"
#include "common/FilesFolder.h"
#include "support/ClientWorld.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeFlashLauncher.h"
#include "support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quibra;
using app::FlashViewers;
using Problem = platform::FlashViewerLauncher::Problem;

namespace {

// Fixture with the clock fixed at 21:04:09 and a remembered address set beforehand; saves counts
// the calls of the save callback that FlashViewers receives.
struct AbrirFlash : ::testing::Test {
    AbrirFlash()
    {
        clock.setNow(QDateTime(QDate(2024, 5, 1), QTime(21, 4, 9)));
        flash.setLauncher(&launcher);
        settings.Flash = QStringLiteral("/home/ana/previo.swf");
    }

    // One use of the menu entry, answering the prompt with `answer` (null: cancel).
    void use(const QString& answer)
    {
        dialogs.inputAnswers.push_back(answer);
        flash.mnuswf_Click();
    }

    test::FakeDialogs dialogs;
    test::FakeClock clock;
    test::FakeFlashLauncher launcher;
    config::UserSettings settings;
    int saves = 0;
    // Members are built in the order they are declared, so flash comes after the dialogs, clock
    // and settings it refers to; the C locale gives captions like "21:04:09".
    FlashViewers flash{dialogs, clock, settings, [this] { ++saves; }, QLocale::c()};
};

TEST_F(AbrirFlash, AsksWithThePromptPrefilledWithTheLastAddress)
{
    // A null QString stands for a cancelled prompt.
    use(QString());
    ASSERT_EQ(dialogs.inputPrompts.size(), 1);
    EXPECT_EQ(dialogs.inputTitles.first(), QStringLiteral("Open Url"));
    EXPECT_EQ(dialogs.inputPrompts.first(),
              QStringLiteral("Introduce Url de archivo que deses reproducir.\r\nEl Cliente recordara este archivo."));
    EXPECT_EQ(dialogs.inputDefaults.first(), QStringLiteral("/home/ana/previo.swf"));
}

TEST_F(AbrirFlash, CancelOrEmptyOpensNothingAndKeepsTheAddress)
{
    // A null answer (cancelled) and an empty answer must both leave everything untouched and show
    // no box.
    for (const QString& answer : {QString(), QStringLiteral("")}) {
        SCOPED_TRACE(answer.isNull() ? "cancelled" : "empty");
        use(answer);
        EXPECT_TRUE(launcher.opened.isEmpty());
        EXPECT_EQ(settings.Flash, QStringLiteral("/home/ana/previo.swf"));
        EXPECT_EQ(saves, 0);
        EXPECT_TRUE(dialogs.boxes.isEmpty());
    }
}

TEST_F(AbrirFlash, EveryUseOpensOneMoreViewerWithItsOwnCaptionAndMovie)
{
    use(QStringLiteral("/home/ana/uno.swf"));
    // 21:04:09 plus 7000 ms gives the second caption 21:04:16.
    clock.advance(7000);
    use(QStringLiteral("https://juegos.example/dos.swf"));

    ASSERT_EQ(launcher.opened.size(), 2);
    EXPECT_EQ(launcher.opened[0].caption, QStringLiteral("Visor de Flash 21:04:09"));
    // A local path is opened as a file URL.
    EXPECT_EQ(launcher.opened[0].movie, QUrl(QStringLiteral("file:///home/ana/uno.swf")));
    EXPECT_EQ(launcher.opened[1].caption, QStringLiteral("Visor de Flash 21:04:16"));
    EXPECT_EQ(launcher.opened[1].movie, QUrl(QStringLiteral("https://juegos.example/dos.swf")));
    EXPECT_EQ(flash.opened(), 2);
    // The last address typed is remembered, and the settings were written each time.
    EXPECT_EQ(settings.Flash, QStringLiteral("https://juegos.example/dos.swf"));
    EXPECT_EQ(saves, 2);
    // The next prompt offers it.
    use(QString());
    EXPECT_EQ(dialogs.inputDefaults.last(), QStringLiteral("https://juegos.example/dos.swf"));
}

TEST_F(AbrirFlash, OnlyLocalFilesAndWebAddressesOpen)
{
    // Refused: script and data schemes, ftp, a file URL with a remote host, http with no host,
    // qrc, a relative name and a blank answer.
    const QString refused[] = {
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("data:application/x-shockwave-flash;base64,RldT"),
        QStringLiteral("ftp://archivos.example/a.swf"),
        QStringLiteral("file://otra-maquina/home/a.swf"),
        QStringLiteral("http:///sin-host.swf"),
        QStringLiteral("qrc:/flash/player.html"),
        QStringLiteral("juego.swf"),
        QStringLiteral("   "),
    };
    for (const QString& answer : refused) {
        SCOPED_TRACE(answer.toStdString());
        dialogs.boxes.clear();
        use(answer);
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_EQ(dialogs.boxes.first().text, FlashViewers::kRefused);
        EXPECT_EQ(dialogs.boxes.first().title, QStringLiteral("Abrir Flash"));
    }
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_EQ(settings.Flash, QStringLiteral("/home/ana/previo.swf"));
    EXPECT_EQ(saves, 0);
}

TEST_F(AbrirFlash, WhenTheViewerCannotOpenABoxSaysWhy)
{
    struct Case {
        const char* name;
        Problem problem;
        bool starts;
        QString box;
    };
    // A launcher that does not start gives the same box as a missing viewer.
    const Case cases[] = {
        {"viewer program missing", Problem::ViewerMissing, true, FlashViewers::kViewerMissing},
        {"Ruffle's files missing", Problem::RuffleMissing, true, FlashViewers::kRuffleMissing},
        {"viewer does not start", Problem::None, false, FlashViewers::kViewerMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.boxes.clear();
        launcher.problemNow = c.problem;
        launcher.starts = c.starts;
        use(QStringLiteral("/home/ana/peli.swf"));
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_EQ(dialogs.boxes.first().text, c.box);
        EXPECT_TRUE(launcher.opened.isEmpty());
        EXPECT_EQ(flash.opened(), 0);
    }
    // The address was still taken and saved, as when the viewer opens.
    EXPECT_EQ(settings.Flash, QStringLiteral("/home/ana/peli.swf"));
    // One save in each of the three cases, although no viewer opened.
    EXPECT_EQ(saves, 3);
}

TEST_F(AbrirFlash, WithoutAViewerAtAllTheBoxSaysItIsMissing)
{
    // With no launcher set at all, the box still reports that the viewer is missing.
    flash.setLauncher(nullptr);
    use(QStringLiteral("/home/ana/peli.swf"));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes.first().text, FlashViewers::kViewerMissing);
}

TEST_F(AbrirFlash, AViewerThatFailsLaterIsToldInABox)
{
    use(QStringLiteral("/home/ana/peli.swf"));
    ASSERT_TRUE(dialogs.boxes.isEmpty());
    // fail() reports a problem after the viewer was already open, and each report gives one box.
    launcher.fail(Problem::ViewerFailed);
    launcher.fail(Problem::RuffleMissing);
    ASSERT_EQ(dialogs.boxes.size(), 2);
    EXPECT_EQ(dialogs.boxes[0].text, FlashViewers::kViewerFailed);
    EXPECT_EQ(dialogs.boxes[1].text, FlashViewers::kRuffleMissing);
}

TEST(AbrirFlashInTheClient, TheMediaViewsEntryAsksAndTheAddressReachesTheViewerAndTheSettingsFile)
{
    test::ClientWorld<> world;
    test::FakeFlashLauncher launcher;
    world.frm.flashViewers().setLauncher(&launcher);
    world.frm.settings().Flash = QStringLiteral("/home/ana/previo.swf");
    // The settings file is removed first, so the file read at the end was written by this use.
    const QString path = filesPath(QString::fromLatin1(config::kSettingsFileName));
    QFile::remove(path);

    world.dialogs.inputAnswers.push_back(QStringLiteral("/home/ana/nueva.swf"));
    world.frm.media().openFlash();
    ASSERT_EQ(world.dialogs.inputTitles, QStringList{QStringLiteral("Open Url")});
    EXPECT_EQ(world.dialogs.inputDefaults.first(), QStringLiteral("/home/ana/previo.swf"));
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_TRUE(launcher.opened.first().caption.startsWith(QStringLiteral("Visor de Flash ")));
    EXPECT_EQ(launcher.opened.first().movie, QUrl(QStringLiteral("file:///home/ana/nueva.swf")));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The settings file uses CRLF line ends, and Flash holds the address just typed.
    EXPECT_TRUE(file.readAll().contains("\r\nFlash=/home/ana/nueva.swf\r\n"));
}

TEST(FlashMovieAddress, LocalFilesBecomeFileAddressesAndWebAddressesKeepTheirForm)
{
    struct Case {
        QString typed;
        QString url;
    };
    // Surrounding blanks are trimmed, ".." is resolved, %20 is decoded, localhost is dropped,
    // scheme and host are lower-cased, and the query is kept.
    const Case cases[] = {
        {QStringLiteral("/home/ana/uno.swf"), QStringLiteral("file:///home/ana/uno.swf")},
        {QStringLiteral("  /home/ana/../ana/dos.swf "), QStringLiteral("file:///home/ana/dos.swf")},
        {QStringLiteral("file:///tmp/con%20blanco.swf"), QStringLiteral("file:///tmp/con blanco.swf")},
        {QStringLiteral("file://localhost/tmp/a.swf"), QStringLiteral("file:///tmp/a.swf")},
        {QStringLiteral("HTTP://Juegos.example/a.swf"), QStringLiteral("http://juegos.example/a.swf")},
        {QStringLiteral("https://juegos.example/a.swf?nivel=2"), QStringLiteral("https://juegos.example/a.swf?nivel=2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QUrl url;
        ASSERT_TRUE(platform::isFlashMovieAddress(c.typed, &url));
        EXPECT_EQ(url, QUrl(c.url));
    }
    // The root alone and a relative file: URL are not accepted as movies.
    EXPECT_FALSE(platform::isFlashMovieAddress(QStringLiteral("/")));
    EXPECT_FALSE(platform::isFlashMovieAddress(QStringLiteral("file:relativo.swf")));
}

TEST(FlashCaption, TheTimeOfDayAsTheLocaleWritesItWithSecondsAndNoZone)
{
    struct Case {
        QLocale locale;
        QString text;
    };
    // Three locales give three forms of 09:05:03: zero-padded, unpadded, and 12-hour with AM.
    const QTime time(9, 5, 3);
    const Case cases[] = {
        {QLocale::c(), QStringLiteral("09:05:03")},
        {QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("9:05:03")},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("9:05:03 AM")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Newer locale data puts a narrow no-break space before AM.
        EXPECT_EQ(app::timeOfDayText(time, c.locale).replace(QChar(0x202f), u' '), c.text);
    }
}

}  // namespace
