#pragma once
// The main window's logic: the connection, the status console, the boxes of
// the current nick, room and password, and the panels' state. The widget view
// draws this state and forwards the user's actions.

#include "app/ChatSession.h"
#include "app/DesktopNotices.h"
#include "app/FlashViewers.h"
#include "app/IrcLink.h"
#include "app/MainRoom.h"
#include "app/MenuActions.h"
#include "app/NickBar.h"
#include "app/Outgoing.h"
#include "app/Promotion.h"
#include "app/Reconnector.h"
#include "app/Robot.h"
#include "app/RoomListMenu.h"
#include "app/ServerLists.h"
#include "app/Services.h"
#include "app/StatusConsole.h"
#include "common/FilesFolder.h"
#include "compose/FrmAdornos.h"
#include "compose/MainComposer.h"
#include "compose/TypedCommand.h"
#include "config/CertificateTrust.h"
#include "config/FrmConexion.h"
#include "config/SettingsStore.h"
#include "conversations/Alerts.h"
#include "conversations/ChatRenderSettings.h"
#include "conversations/ChatTranscript.h"
#include "conversations/Contestador.h"
#include "conversations/Membership.h"
#include "conversations/PrivateHost.h"
#include "conversations/PrivateWindows.h"
#include "conversations/RoomHost.h"
#include "conversations/RoomWindows.h"
#include "conversations/UserList.h"
#include "irc/CommandDispatcher.h"
#include "irc/IrcConnection.h"
#include "irc/IrcContext.h"
#include "media/MediaView.h"
#include "media/NowPlayingAnnouncer.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/HtmlView.h"
#include "platform/Socket.h"
#include "services/FrmOperador.h"
#include "services/FrmWhois.h"
#include "services/FrmFavoritos.h"
#include "services/FrmMultiPrivados.h"
#include "services/FrmMemoTool.h"
#include "services/FrmIdentifica.h"
#include "services/FrmRegistrador.h"
#include "services/ServiceHost.h"
#include "game/TetrisGame.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace quibra::app {

class FrmMain : public QObject,
                public irc::IrcContext,
                public irc::ChatEvents,
                public irc::ReplyEvents,
                public MainRoomHost,
                public MenuHost,
                public OutgoingHost,
                public conversations::RoomHost,
                public conversations::PrivateHost,
                public conversations::AlertHost,
                public services::ServiceHost,
                public media::NowPlayingHost {
    Q_OBJECT
public:
    // Left stack (the panel array "Interface") and right stack ("Lista").
    enum class LeftPanel { Chat = 0, Robot = 1, MediaPlayer = 2, Status = 3 };
    enum class RightPanel { Users = 0, Rooms = 1, PlayList = 2 };

    FrmMain(ChatSession& session, const Services& services, platform::HtmlView& mainView,
            conversations::RoomWindows::ViewFactory makeChatView, QObject* parent = nullptr);
    ~FrmMain() override;

    // The hidden load: settings, saved styles, the nick to use.
    void Form_Load();

    // IrcContext
    irc::ConnectionState& connection() override { return session_.connection; }
    irc::OptionSwitches& options() override { return session_.options; }
    irc::FloodGuard& floodGuard() override { return session_.flood; }
    void send(const QString& msg) override;
    void display(const QString& msg) override;
    irc::ChatEvents& chat() override { return *this; }
    conversations::Membership& membership() override { return membership_; }
    irc::ReplyEvents& replies() override { return *this; }

    // ChatEvents
    void mainRoomMessage(const QString& nick, const QString& text, bool action) override;
    void roomWindowMessage(const QString& room, const QString& nick, const QString& text, bool action) override;
    void floodIgnored(const QString& nick) override;
    void privateAttempt(const QString& nick) override;
    void privateWindowMessage(const QString& nick, const QString& text, bool action) override;
    void privateInRooms(const QString& nick, const QString& text, bool action, bool mainRoom,
                        bool roomWindows) override;
    // The memo service's lines go to the memo window's logic, open or not.
    void ProcesaMemo(const QString& memo) override { memoTool_.ProcesaMemo(memo); }
    // Marks "Registrado" the nick that the nick service says is registered.
    void Nick_Status(const QString& sender, const QString& text) override;

    // ReplyEvents
    void showRoomList() override;
    void mainNotice(const QString& text) override;
    void bannedFromRoom(const QString& nick) override;

    // A private message (already markup) for the window of `nick`; false when
    // no window could take it (it went to the console).
    bool MsgPrvComming(const QString& nick, const QString& html);
    // Sending goes through `outgoing()`; these serve the interfaces of the handlers and windows.
    void RoomMsg(const QString& says, const QString& room) override { outgoing_.RoomMsg(says, room); }
    void RoomMsg(QString& says, const QString& room, const QString& bold, const QString& underline,
                 const QString& italic, const QString& foreColor, const QString& backColor) override
    {
        outgoing_.RoomMsg(says, room, bold, underline, italic, foreColor, backColor);
    }
    void SendMsg(const QString& text, const QString& nick) override { outgoing_.SendMsg(text, nick); }
    void runCommand(const compose::TypedLine& line, const compose::CommandPlace& place) override
    {
        outgoing_.runCommand(line, place);
    }
    bool IsIgnored(const QString& nick) const override;
    void SetIgnore(const QString& nick, const QString& mode) override;
    void ShowAlert(const QString& body, const QString& title, const QString& link,
                   std::function<void()> onDone = {}) override;
    QStringList openRoomWindows() const override;
    // Renders `html` into the open room window of `room` (name without "#").
    void showInRoomWindow(const QString& room, const QString& html);
    // Boxes the server's lines ask for; past kMaxServerBoxes open at once the
    // text goes to the status console instead.
    void messageBox(const platform::MessageBoxRequest& request) override;
    static constexpr int kMaxServerBoxes = 3;
    Whois& whois() override { return serverLists_.whois(); }
    void showWhois(const Whois& result) override { serverLists_.showWhois(result); }
    void addRoomListRow(const QString& room, const QString& users, const QString& topic, int icon) override
    {
        serverLists_.addRoomListRow(room, users, topic, icon);
    }
    // The room list and whois, with the signals their windows draw from.
    ServerLists& serverLists() { return serverLists_; }
    bool isInRoom(const QString& room) const override;
    void nickSetByServer(const QString& nick) override;
    void setNickBox(const QString& nick) override;
    QString registrationUserLine() const override { return connection_.userLine(); }

    // ServiceHost
    QStringList mainRoomNicks() const override { return mainRoom_.list().nicks(); }
    QStringList roomWindowNicks() const override;
    std::pair<QString, QString> conexionNicks() override;
    void Nuevo_Canal(const QString& room, const QString& server, quint16 port) override
    {
        menu_.Nuevo_Canal(room, server, port);
    }
    // "Favoritos" and "Multi Privados".
    services::FrmFavoritos& favoritos() { return favoritos_; }
    services::FrmMultiPrivados& multiPrivados() { return multiPrivados_; }
    // "Juego > Tetris": the game, made on first use; its pieces come from one
    // generator seeded once.
    game::TetrisGame& tetris()
    {
        if (!tetris_)
            tetris_ = std::make_unique<game::TetrisGame>(clock_, dialogs_,
                                                         game::seededPieces(quint64(clock_.now().toMSecsSinceEpoch())));
        return *tetris_;
    }

    // RoomHost
    bool socketConnected() const override { return connection_.socketConnected(); }
    void Abre_Privado(const QString& nick) override;
    void ownNickChanged(const QString& newNick) override;
    void saveView(platform::HtmlView& view) override;
    QString& SelectedNick() override { return session_.SelectedNick; }
    QString farewellAddress() const override { return session_.FarewellAddress; }
    QString emoticonBaseUrl() const override { return session_.EmoticonBaseUrl; }
    QString pictureBaseUrl() const override { return session_.PictureBaseUrl; }
    platform::Dialogs& dialogs() override { return dialogs_; }
    conversations::ChatTranscript& transcript() override { return transcript_; }
    // The options dialog changed a switch: "Mostrar hora" and "Guardar
    // registros" are kept in the settings file, written when they changed.
    void optionsChanged();
    std::unique_ptr<platform::HtmlView> makeView() override { return makeView_(); }

    // The main room (its view, user list, caption and pop-up) and the secondary room windows.
    MainRoom& mainRoom() { return mainRoom_; }
    conversations::RoomWindows& roomWindows() { return rooms_; }
    // "Guardar" of the main window.
    void saveMainView() { saveView(mainRoom_.view()); }

    // "Archivo > Conexion": the connection dialog's logic, loaded on first use;
    // nothing when the server list is unusable (the program is ending then).
    config::FrmConexion* openConexion();
    // Forgets the dialog so that the next opening loads it anew.
    void discardConexion();

    // The menu commands that move between rooms and servers, and the close confirmation.
    MenuActions& menu() { return menu_; }

    // MenuHost
    void closeSocket() override { connection_.closeSocket(); }
    void stopReconnecting() override { reconnect_.cancel(); }
    bool reconnecting() const override { return reconnect_.state() != Reconnector::State::Idle; }
    void setRoomBox(const QString& room) override;
    void showUsersPanel() override { setRightPanel(RightPanel::Users); }

    // Connects as the user asked (a waiting reconnection is given up).
    void ConnectarChat() override;
    void processCommand(const QString& line);
    // Tries again after a connection ended without the user asking.
    Reconnector& reconnector() { return reconnect_; }

    // What the user sends: messages, commands and the style buttons.
    Outgoing& outgoing() { return outgoing_; }
    compose::MainComposer& composer() override { return composer_; }
    config::UserSettings& settings() override { return settingsStore_.settings(); }
    void saveSettings() override { settingsStore_.SaveSettings(); }
    platform::Clock& clock() override { return clock_; }
    void contesta(const QString& nick) override { contestador_.contesta(nick); }
    conversations::PrivateWindows& privateWindows() { return privates_; }
    conversations::Contestador& contestador() { return contestador_; }
    // The nick-change bar ("Archivo > Cambiar de Nick"), the registration
    // window ("Herramientas > Registro") and the founder identification.
    NickBar& nickBar() { return nickBar_; }
    services::FrmRegistrador& registrador() { return registrador_; }
    services::FrmIdentifica& identifica() { return identifica_; }
    void reloadSettings() override { settingsStore_.LoadSettings(); }
    void sendCommandLine(const QString& command) override;
    // "Archivo > Memos".
    services::FrmMemoTool& memoTool() { return memoTool_; }
    // "Quien es", the operator tools and the room list's pop-up.
    services::FrmWhois& frmWhois() { return frmWhois_; }
    services::FrmOperador& operador() { return operador_; }
    RoomListMenu& roomListMenu() { return roomListMenu_; }
    conversations::Alerts& alerts() { return alerts_; }

    // AlertHost
    void showPrivateWindow(const QString& caption) override;
    void moveToInvitedRoom(const QString& channel, const QString& channelBox) override;

    // Connects as a link asks: the link's room and nick (or the current nick).
    void connectToLink(const IrcLink& link);

    const StatusConsole& status() const { return status_; }
    QString txtNick() const { return nickBar_.txtNick(); }
    QString txtChannel() const override { return txtChannel_; }
    QString TxtPass() const { return nickBar_.TxtPass(); }
    QStringList lstUsers() const { return mainRoom_.list().nicks(); }
    LeftPanel leftPanel() const { return leftPanel_; }
    RightPanel rightPanel() const { return rightPanel_; }
    bool isConnected() const { return session_.connection.IsConnected; }

    // The now-playing announcer, for the media view to tell.
    media::NowPlayingAnnouncer& nowPlaying() { return nowPlaying_; }
    // NowPlayingHost (RoomMsg, openRoomWindows and ShowAlert serve it too)
    QString CurrentChannel() const override { return session_.connection.CurrentChannel; }
    bool IsConnected() const override { return session_.connection.IsConnected; }

    // The media view: its play list, controls and player ("Mostrar > Media Player", "Play List").
    media::MediaView& media() { return media_; }
    // "Abrir Flash" of the media view's Open menu: the Flash viewer windows.
    FlashViewers& flashViewers() { return flash_; }
    // "Mostrar > Robot": the robot's list and its sending tick.
    Robot& robot() { return robot_; }
    // The promotion notice, asked once after the splash is closed early.
    Promotion& promotion() { return promotion_; }
    // Desktop notifications of mentions and private messages (the program gives the notifier).
    DesktopNotices& desktopNotices() { return notices_; }
    // A promotion notice in an alert whose click only opens its address.
    void showPromotion(const PromotionNotice& notice);
    // "Herramientas > Adornos": the ornament editor, whose ornaments the composer dresses messages with.
    compose::FrmAdornos& adornos() { return adornos_; }

    void setLeftPanel(LeftPanel panel);
    void setRightPanel(RightPanel panel);

    irc::IrcConnection& ircConnection() { return connection_; }

signals:
    void boxesChanged();
    void panelsChanged();
    void connectionChanged(bool connected);
    // A private message arrived (its window shows it).
    void privateMessage(const QString& nick, const QString& text);
    // The server confirmed our join of the main room.
    void mainRoomJoined();
    // The command box was used by a window and is to be emptied.
    void commandBoxEmptied();
    // A click on a desktop notification about the main room asks for the main window.
    void bringUpRequested();

private:
    // Whether a message from `nick` names the nick in use (never our own lines).
    bool namesUs(const QString& nick, const QString& text) const;
    void onClosedByServer();
    void onSocketFailed();
    void onConnectionEnded();
    // The connection with the variables as they stand; false when it could not start.
    bool openConnection(bool tellFailure);
    // A reconnection: the open room windows' rooms, joined again.
    QStringList rejoinRoomWindows();
    // A line about the connection in the main room's view.
    void connectionNotice(const QString& text);

    ChatSession& session_;
    platform::Dialogs& dialogs_;
    platform::Desktop& desktop_;
    platform::Clock& clock_;
    platform::SecretStore& secrets_;
    // Before every view's logic, so the logs are written after their last message.
    conversations::ChatTranscript transcript_{clock_, session_.options, filesPath(QStringLiteral("Registros"))};
    StatusConsole status_;
    ServerLists serverLists_{[this](const QString& text) { display(text); }};
    MainRoom mainRoom_;
    MenuActions menu_;
    config::SettingsStore settingsStore_;
    config::CertificateTrust certificates_;
    compose::MainComposer composer_;
    irc::IrcConnection connection_;
    irc::CommandDispatcher dispatcher_;
    conversations::RoomWindows rooms_;
    conversations::Membership membership_;
    conversations::PrivateWindows privates_;
    conversations::Contestador contestador_;
    conversations::Alerts alerts_;
    Outgoing outgoing_;
    NickBar nickBar_{session_.connection,
                     {[this](const QString& line) { send(line); }, [this](const QString& text) { display(text); },
                      [this](const QString& nick) { membership_.NewNick = nick; }}};
    services::FrmRegistrador registrador_{*this};
    services::FrmIdentifica identifica_{*this};
    conversations::RoomWindows::ViewFactory makeView_;
    services::FrmMemoTool memoTool_{*this, [this] {
        return conversations::chatRenderSettings(session_.options, session_.EmoticonBaseUrl, session_.PictureBaseUrl);
    }};
    services::FrmFavoritos favoritos_{*this, filesFolder()};
    services::FrmMultiPrivados multiPrivados_{*this};
    services::FrmWhois frmWhois_{*this};
    services::FrmOperador operador_{*this};
    RoomListMenu roomListMenu_{dialogs_, menu_, *this};
    media::MediaView media_{clock_, dialogs_, settingsStore_, session_.options,
                            filesPath(media::MediaView::playListFileName())};
    media::NowPlayingAnnouncer nowPlaying_{*this, session_.options};
    FlashViewers flash_{dialogs_, clock_, settingsStore_.settings(), [this] { settingsStore_.SaveSettings(); }};
    std::unique_ptr<game::TetrisGame> tetris_;
    // Lines go out only once the server has welcomed us; before that they wait.
    Robot robot_{clock_, dialogs_,
                 {[this] { return session_.connection.IsConnected && session_.connection.Registered; },
                  [this](const QString& line) { outgoing_.RoomMsg(line, session_.connection.CurrentChannel); },
                  [this](const QString& text) { display(text); }}};
    Promotion promotion_{clock_, {[this] { return settingsStore_.settings().Publicidad; },
                                  [this](const PromotionNotice& notice) { showPromotion(notice); }}};
    DesktopNotices notices_{session_.options, desktop_};
    compose::FrmAdornos adornos_{composer_.ornamentsInUse(), clock_, dialogs_, settingsStore_,
                                 filesPath(compose::FrmAdornos::listFileName()),
                                 [this](const QString& html) { mainRoom_.New_msg(html); }};
    Reconnector reconnect_{clock_, session_.connection,
                           {[this] { return openConnection(false); }, [this] { return connection_.socketConnected(); },
                            [this] { connection_.closeSocket(); },
                            [this] { return rejoinRoomWindows(); }, [this](const QString& text) { display(text); },
                            [this](const QString& text) { connectionNotice(text); }}};

    QString txtChannel_;
    int serverBoxesOpen_ = 0;
    static constexpr int kNickSaveDelayMs = 500;
    bool nickSaveScheduled_ = false;
    QPointer<config::FrmConexion> conexion_;
    // The server whose advertised nick length the connection state holds.
    QString nickLengthServer_;
    LeftPanel leftPanel_ = LeftPanel::Chat;
    RightPanel rightPanel_ = RightPanel::Users;
};

}  // namespace quibra::app
