// The media view on screen: its captions and tooltips, the buttons clicked,
// the pop-ups, and the panels "Mostrar > Media Player" and "Play List" switch.
#include "app/FrmMain.h"
#include "config/ListFile.h"
#include "config/SettingsStore.h"
#include "irc/OptionSwitches.h"
#include "media/MediaView.h"
#include "support/ClientWorld.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeMediaPlayer.h"
#include "support/FakeSecretStore.h"
#include "support/QtPrinters.h"
#include "ui/MainWindowView.h"
#include "ui/MediaPlayerView.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quibra;
using test::FakeMediaPlayer;

namespace {

QString entry(const QString& title, const QString& path)
{
    // A playlist line is the title, kEntryPadding spaces, then the path in brackets. The fixture
    // writes its file in this form so that MediaView can read it back.
    return title + QString(media::kEntryPadding, u' ') + u'[' + path + u']';
}

QStringList actionTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

QAction* action(QMenu* menu, const QString& text)
{
    // The match is on the exact text, '&' escapes included. It returns nullptr when no action
    // matches.
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

struct MediaWidgets : ::testing::Test {
    QTemporaryDir dir;
    test::FakeClock clock;
    test::FakeDialogs dialogs;
    test::FakeSecretStore secrets;
    // Fields are built in the order they are declared, so dir exists before the settings and logic
    // paths are taken from it.
    config::SettingsStore settings{dir.filePath(QStringLiteral("settings")), secrets};
    irc::OptionSwitches options;
    FakeMediaPlayer* player = nullptr;
    // The factory records the player it makes in player. That pointer stays null until the logic
    // first asks for a player, and ThePopUps relies on this.
    media::MediaView logic{clock, dialogs, settings, options, dir.filePath(media::MediaView::playListFileName()), [this] {
                               auto made = std::make_unique<FakeMediaPlayer>();
                               player = made.get();
                               return made;
                           }};
    std::unique_ptr<ui::MediaControlsView> controls;
    std::unique_ptr<ui::MediaPlayerView> panel;
    std::unique_ptr<ui::PlayListView> list;

    MediaWidgets()
    {
        // The playlist file must be written before Form_Load reads it.
        QFile file(dir.filePath(media::MediaView::playListFileName()));
        file.open(QIODevice::WriteOnly);
        file.write(config::formatListFile(
            {entry("Uno", "/m/Uno.mp3"), entry("Dos & tres", "/m/Dos & tres.mp3"), entry("Cuatro", "/m/Cuatro.mp3")}));
        file.close();
        logic.Form_Load();
        // The views are built after loading, so they start out showing the three entries.
        controls = std::make_unique<ui::MediaControlsView>(logic);
        panel = std::make_unique<ui::MediaPlayerView>(logic);
        list = std::make_unique<ui::PlayListView>(logic);
        controls->show();
        panel->show();
        list->show();
    }
    void click(const char* name)
    {
        QPushButton* b = controls->button(QString::fromLatin1(name));
        // A failed ASSERT here returns only from click. The calling test goes on.
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST_F(MediaWidgets, ControlsCarryTheirCaptionsAndTooltips)
{
    struct Case {
        const char* name;
        const char* caption;
        const char* tip;
    };
    const Case cases[] = {
        {"Command13", "Open", "Abrir Archivos / Open Media Files"},
        {"Command12", "Play", "Reproducir / Play"},
        {"Command8", "Pause", "Pausar / Pause"},
        {"Command9", "Stop", "Detener / Stop"},
        {"Command10", "<<", "Anterior / Back"},
        {"Command11", ">>", "Siguiente / Foward"},
        {"MediaClose", "x", "Ocultar Media Player / Hide Media Player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton* b = controls->button(QString::fromLatin1(c.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(c.tip));
    }
    // The hide button is disabled while the media panel is not the one shown.
    EXPECT_FALSE(controls->button(QStringLiteral("MediaClose"))->isEnabled());
    QLineEdit* title = controls->titleBox();
    EXPECT_EQ(title->objectName(), QStringLiteral("CurrentTitle"));
    EXPECT_EQ(title->text(), QStringLiteral("Quibra-Media Player "));
    EXPECT_EQ(title->toolTip(), QStringLiteral("Titulo /Tittle"));
    EXPECT_EQ(title->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(controls->volumeBar()->value(), 50);
    EXPECT_FALSE(panel->positionBar()->isEnabled());
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Dos & tres"));
}

TEST_F(MediaWidgets, ButtonsDriveThePlayerAndTheList)
{
    // With nothing loaded, Play shows only a message box and creates no player.
    click("Command12");  // nothing loaded
    EXPECT_EQ(dialogs.boxTexts(), (QStringList{"No Hay Archivo En Reproductor"}));
    // Next with no current entry starts at row 0.
    click("Command11");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->url(), QStringLiteral("/m/Uno.mp3"));
    EXPECT_EQ(list->currentRow(), 0);
    // Back from row 0 wraps around to the last row, 2.
    click("Command10");
    EXPECT_EQ(player->url(), QStringLiteral("/m/Cuatro.mp3"));
    EXPECT_EQ(list->currentRow(), 2);
    click("Command12");
    click("Command8");
    click("Command9");
    EXPECT_EQ(player->plays, 1);
    EXPECT_EQ(player->pauses, 1);
    EXPECT_EQ(player->stops, 1);

    // A click in the list plays that entry.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(player->url(), QStringLiteral("/m/Dos & tres.mp3"));

    // Playing: the title scrolls on dark blue and the position bar follows.
    player->name = QStringLiteral("Dos");
    player->reportState(FakeMediaPlayer::Playing);
    player->setDuration(215);
    player->advanceTo(30);
    // One marquee interval moves the title one step. The expected text shows the name framed by
    // dots.
    clock.advance(media::MediaView::kMarqueeIntervalMs);
    EXPECT_EQ(controls->titleBox()->text(), QStringLiteral("... Dos ...  "));
    EXPECT_EQ(controls->titleBox()->palette().color(QPalette::Base), QColor(0, 0, 192));
    EXPECT_TRUE(panel->positionBar()->isEnabled());
    EXPECT_EQ(panel->positionBar()->maximum(), 215);
    EXPECT_EQ(panel->positionBar()->value(), 30);
    // A page step on the bar gives exactly one seek request.
    panel->positionBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(player->seeks.size(), 1);

    controls->volumeBar()->setValue(30);
    EXPECT_EQ(logic.volume(), 30);
    EXPECT_EQ(player->volumes.last(), 30);
}

TEST_F(MediaWidgets, ThePopUps)
{
    click("Command13");
    ASSERT_NE(controls->openMenu(), nullptr);
    EXPECT_EQ(actionTexts(controls->openMenu()), (QStringList{"Open Url", "Abrir Flash", "Open Media"}));
    int flash = 0;
    QObject::connect(&logic, &media::MediaView::openFlashRequested, [&flash] { ++flash; });
    action(controls->openMenu(), QStringLiteral("Abrir Flash"))->trigger();
    EXPECT_EQ(flash, 1);

    // The right button does not change the selection: nothing selected, no pop-up.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, second);
    // A right click alone selects nothing, so no pop-up is built and no player is created.
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_EQ(list->popup(), nullptr);
    EXPECT_EQ(player, nullptr);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    // The right click falls on row 2, but the pop-up acts on the row picked by the left click, row
    // 1.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(list->currentRow(), 1);
    ASSERT_NE(list->popup(), nullptr);
    // The '&' in the title is doubled so the menu shows it literally.
    EXPECT_EQ(actionTexts(list->popup()), (QStringList{"Remover: Dos && tres ", "Remover Todos", "-", "Mostrar Usuarios"}));
    list->popup()->actions().first()->trigger();
    EXPECT_EQ(logic.titles(), (QStringList{"Uno", "Cuatro"}));
    EXPECT_EQ(list->count(), 2);
    // Removing an entry also leaves the player with no URL.
    EXPECT_EQ(player->url(), QString());
}

struct WindowWithMedia : ::testing::Test, test::ClientWorld<> {
    ui::MainWindowView window{frm, nullptr};
    // Unlike WindowFixture, this fixture does not connect. Only the panel switching is tested.
    WindowWithMedia() { window.show(); }
};

TEST_F(WindowWithMedia, MostrarSwitchesToTheMediaPanelsAndTheHideButtonGoesBack)
{
    QAction* mediaEntry = nullptr;
    QAction* playListEntry = nullptr;
    QAction* usersEntry = nullptr;
    for (QAction* menu : window.menuBar()->actions()) {
        if (menu->text().remove(u'&') != QStringLiteral("Mostrar"))
            continue;
        mediaEntry = action(menu->menu(), QStringLiteral("Media Player"));
        playListEntry = action(menu->menu(), QStringLiteral("Play List"));
        usersEntry = action(menu->menu(), QStringLiteral("Usuarios"));
    }
    ASSERT_TRUE(mediaEntry && playListEntry && usersEntry);
    auto* close = window.findChild<QPushButton*>(QStringLiteral("MediaClose"));
    ASSERT_NE(close, nullptr);
    // The hide button lives inside the main window and starts out disabled there too.
    EXPECT_FALSE(close->isEnabled());

    mediaEntry->trigger();
    EXPECT_EQ(window.leftStack()->currentWidget()->objectName(), QStringLiteral("MediaPlayer"));
    EXPECT_TRUE(mediaEntry->isChecked());
    EXPECT_TRUE(close->isEnabled());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(frm.leftPanel(), app::FrmMain::LeftPanel::Chat);
    // Hiding returns the left stack to page 0, the chat panel.
    EXPECT_EQ(window.leftStack()->currentIndex(), 0);
    EXPECT_FALSE(mediaEntry->isChecked());
    EXPECT_FALSE(close->isEnabled());

    playListEntry->trigger();
    EXPECT_EQ(window.rightStack()->currentWidget()->objectName(), QStringLiteral("PlayList"));
    EXPECT_TRUE(playListEntry->isChecked());
    // "Play List" and "Usuarios" share the right stack, so checking one unchecks the other.
    EXPECT_FALSE(usersEntry->isChecked());
    // The media controls stay under the message box whichever panel shows.
    EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("MediaControls"))->isVisible());
}

}  // namespace
