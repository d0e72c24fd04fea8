#include "app/AppWiring.h"

#include "app/ChatSession.h"
#include "app/FrmInicio.h"
#include "app/FrmMain.h"
#include "app/IrcLink.h"
#include "platform/mpris/MprisPublisher.h"
#include "platform/notify/DBusNotifier.h"
#include "platform/media/MediaPlayerModule.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtHttpGetter.h"
#include "platform/qt/QtHtmlView.h"
#include "platform/qt/KeychainSecretStore.h"
#include "platform/qt/NetworkImageStore.h"
#include "platform/qt/ProcessFlashLauncher.h"
#include "platform/qt/QtSocket.h"
#include "platform/qt/ResourceGuard.h"
#include "ui/MainWindowView.h"
#include "config/FrmOption.h"
#include "ui/AlertView.h"
#include "ui/ContestadorView.h"
#include "ui/OptionView.h"
#include "ui/PrivateWindowView.h"
#include "ui/RoomWindowView.h"
#include "ui/SplashView.h"
#include "ui/Skin.h"
#include "ui/TrayIcon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace quibra::app {

int runClient(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quibra"));
    // No display name: Qt would append it to every window title, and the
    // caption is the title. Boxes without a title show the application name.
    QApplication::setOrganizationName(QStringLiteral("Quibra"));
    // Qt's own buttons and dialogs ("S\u00ed", "Cancelar", the file dialog) in Spanish.
    QTranslator qtSpanish;
    if (qtSpanish.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtSpanish);
    ui::applySkin(application);
    // The client's mark on every window, in the task bar and in the tray.
    QApplication::setWindowIcon(ui::TrayIcon::picture(false));
    // Rich text never falls back to opening a name it holds as a file.
    platform::qt::installResourceGuard();

    platform::qt::QtSocket socket;
    platform::qt::QtClock clock;
    platform::qt::QtDialogs dialogs;
    platform::qt::QtDesktop desktop;
    ChatSession session;
    platform::qt::KeychainSecretStore keyring;
    platform::qt::NetworkImageStore images;
    QStringList imageFolders = {session.EmoticonBaseUrl, session.PictureBaseUrl};
    if (!session.ChatBackgroundUrl.isEmpty())
        imageFolders.append(session.ChatBackgroundUrl.left(session.ChatBackgroundUrl.lastIndexOf(u'/') + 1));
    images.setAllowedFolders(imageFolders);
    // Links in the chat open in the browser; the view lets only http and https through.
    auto openLink = [&desktop](const QUrl& url) { desktop.openAddress(url.toString()); };
    platform::qt::QtHtmlView mainView(nullptr, &images, openLink);
    mainView.setMentionBackground(ui::mentionBackground());
    // The desktop's now-playing channel; nothing goes on the bus before the first record.
    platform::mpris::MprisPublisher nowPlayingBus;
    FrmMain frmMain(session, {socket, clock, dialogs, desktop, keyring}, mainView,
                    [&images, openLink] {
                        auto view = std::make_unique<platform::qt::QtHtmlView>(nullptr, &images, openLink);
                        view->setMentionBackground(ui::mentionBackground());
                        return view;
                    });
    QObject::connect(&frmMain.roomWindows(), &conversations::RoomWindows::opened, &frmMain,
                     [](conversations::FrmRoom* room) {
                         auto& view = static_cast<platform::qt::QtHtmlView&>(room->view());
                         auto* window = new ui::RoomWindowView(*room, view.widget());
                         window->setAttribute(Qt::WA_DeleteOnClose);
                         window->show();
                     });
    QObject::connect(&frmMain.privateWindows(), &conversations::PrivateWindows::opened, &frmMain,
                     [](conversations::FrmPrivado* conversation) {
                         auto& view = static_cast<platform::qt::QtHtmlView&>(conversation->view());
                         // Shown by the conversation itself when it asks for it.
                         auto* window = new ui::PrivateWindowView(*conversation, view.widget());
                         window->setAttribute(Qt::WA_DeleteOnClose);
                     });
    frmMain.nowPlaying().setPublisher(&nowPlayingBus);
    // The desktop's play, pause, stop, next and previous act like the media view's buttons.
    nowPlayingBus.setControl([&media = frmMain.media()](platform::mpris::MprisPublisher::Command command) {
        using Command = platform::mpris::MprisPublisher::Command;
        switch (command) {
        case Command::Play:
            return media.playClicked();
        case Command::Pause:
            return media.pauseClicked();
        case Command::PlayPause:
            return media.player() && media.player()->playState() == platform::MediaPlayer::Playing ? media.pauseClicked()
                                                                                                  : media.playClicked();
        case Command::Stop:
            return media.stopClicked();
        case Command::Next:
            return media.nextClicked();
        case Command::Previous:
            return media.previousClicked();
        }
    });
    // The player module (and the media framework with it) loads on first use;
    // without it the client plays nothing and says so once. Never unloaded,
    // so the player may outlive this object.
    platform::qt::MediaPlayerModule playerModule(platform::qt::MediaPlayerModule::defaultPath(), dialogs);
    frmMain.media().setPlayerFactory([&playerModule] { return playerModule.create(); });
    // Each Flash viewer is a program of its own, so the web engine never loads
    // into the client; the viewers still open end with it.
    platform::qt::ProcessFlashLauncher flashLauncher(platform::qt::ProcessFlashLauncher::defaultViewer(),
                                                     platform::qt::ProcessFlashLauncher::defaultRuffleFolders());
    frmMain.flashViewers().setLauncher(&flashLauncher);
    // The promotion notice is fetched by Qt's network access (asked only when
    // its address is set).
    platform::qt::QtHttpGetter httpGetter;
    frmMain.promotion().setGetter(&httpGetter);
    // Mentions and private messages while the client is behind other windows
    // reach the desktop's notifications (nothing goes on the bus before the first).
    platform::notify::DBusNotifier notifier;
    frmMain.desktopNotices().setNotifier(&notifier);
    frmMain.Form_Load();
    ui::MainWindowView window(frmMain, mainView.widget());
    dialogs.setParentWidget(&window);
    // The answering machine's window is made the first time it is asked for.
    std::unique_ptr<ui::ContestadorView> contestadorView;
    QObject::connect(&frmMain.contestador(), &conversations::Contestador::showRequested, &window,
                     [&contestadorView, &contestador = frmMain.contestador(), &window] {
                         if (contestadorView)
                             return;
                         contestadorView = std::make_unique<ui::ContestadorView>(contestador, &window);
                         contestadorView->show();
                         contestadorView->raise();
                         contestadorView->activateWindow();
                     });
    // Coming back to any of the client's windows is seeing what waited.
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &frmMain,
                     [&notices = frmMain.desktopNotices()](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             notices.clientActivated();
                     });
    // The tray icon, where the desktop has a tray.
    ui::TrayIcon tray(window, frmMain.desktopNotices());
    config::FrmOption frmOption(session.options);
    // The options dialog too; made while the logic is visible, it shows itself.
    std::unique_ptr<ui::OptionView> optionView;
    QObject::connect(&frmOption, &config::FrmOption::visibleChanged, &window, [&optionView, &frmOption, &window] {
        if (!optionView && frmOption.isVisible())
            optionView = std::make_unique<ui::OptionView>(frmOption, &window);
    });
    window.setOptionsDialog([&frmOption] { frmOption.show(); });
    QObject::connect(&frmOption, &config::FrmOption::changed, &frmMain, &FrmMain::optionsChanged);
    // The options dialog's volume slider and the media volume bar follow each other.
    QObject::connect(&frmOption, &config::FrmOption::volumeRequested, &frmMain.media(),
                     &media::MediaView::volumeBarChanged);
    QObject::connect(&frmMain.media(), &media::MediaView::volumeChanged, &frmOption,
                     &config::FrmOption::setVolumeFromBar);
    QObject::connect(&frmMain.alerts(), &conversations::Alerts::opened, &frmMain,
                     [](conversations::FrmAlert* alert) { new ui::AlertView(*alert); });
    const QStringList args = QApplication::arguments().mid(1);

    // The splash counts to 100 before the main window shows. Someone who
    // clicked an irc:// link wants the room at once, so a link skips it.
    FrmInicio splash(clock);
    ui::SplashView splashView(splash);
    QObject::connect(&splash, &FrmInicio::finished, &window, &QWidget::show);
    // Closing the splash early is what asks for the promotion notice, once, a while later.
    QObject::connect(&splash, &FrmInicio::closedEarly, &frmMain,
                     [&frmMain] { frmMain.promotion().Actualizaciones(Promotion::kDelaySeconds); });
    if (args.isEmpty() && qEnvironmentVariableIsEmpty("QUIBRA_NO_SPLASH")) {
        splashView.show();
        splash.start();
    } else {
        window.show();
    }

    if (!args.isEmpty()) {
        QString error;
        const std::optional<IrcLink> link = parseIrcLink(args.first(), &error);
        if (link) {
            // Connect once the window is on screen.
            QTimer::singleShot(0, &frmMain, [&frmMain, link = *link] { frmMain.connectToLink(link); });
        } else {
            dialogs.messageBox({error + QStringLiteral(":\n") + args.first(), QStringLiteral("Enlace no valido"),
                                platform::BoxIcon::Warning, platform::BoxButtons::Ok},
                               {});
        }
    }
    // For the start-up benchmark: when the window is up, when the first message shows.
    if (!qEnvironmentVariableIsEmpty("QUIBRA_REPORT_TIMING")) {
        QTimer::singleShot(0, &window, [] { std::fprintf(stdout, "quibra: window shown\n"), std::fflush(stdout); });
        QObject::connect(&frmMain.mainRoom(), &MainRoom::viewMessage, &window, [reported = false]() mutable {
            if (reported)
                return;
            reported = true;
            std::fprintf(stdout, "quibra: first message\n");
            std::fflush(stdout);
        });
    }
    const int code = QApplication::exec();
    // Windows made on the way (rooms, privates, alerts) go before the logic
    // objects they draw, which end with this function.
    const QList<QWidget*> kept = {&window, &splashView, optionView.get(), contestadorView.get()};
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!kept.contains(w) && !w->parentWidget())
            delete w;
    }
    return code;
}

}  // namespace quibra::app
