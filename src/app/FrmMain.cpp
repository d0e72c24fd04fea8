/*
 * Coordinates the main window. FrmMain owns the server connection, the line dispatcher, the main
 * room, the room, private and alert windows, the settings and certificate stores, and the panel
 * state, and those objects call back into it to send, display and show messages. Each server line
 * comes from the connection's line handler through processCommand to the dispatcher, which calls
 * methods here such as mainRoomMessage or privateWindowMessage; these render the text, detect
 * mentions of our nick and feed notices_. Form_Load reads the settings into the session's options
 * and the composer, and optionsChanged writes them back. Connecting goes through openConnection,
 * and the end of each connection is handed to reconnect_.
 */
#include "app/FrmMain.h"

#include "common/FilesFolder.h"
#include "compose/CommandLine.h"
#include "compose/Composer.h"
#include "compose/LineSplitter.h"
#include "display/Mentions.h"
#include "display/Notices.h"
#include "display/Renderer.h"
#include "display/SaveView.h"
#include "irc/NickRules.h"
#include "services/ServiceLines.h"
#include "services/ServiceNicks.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace quibra::app {

// Members are built in the order the class declares them, whatever order this list shows. Several
// take references to siblings: menu_ to mainRoom_ and serverLists_, and outgoing_ to composer_,
// settingsStore_, mainRoom_, rooms_ and privates_. A reordered declaration could therefore let a
// constructor use an object not built yet.
FrmMain::FrmMain(ChatSession& session, const Services& services, platform::HtmlView& mainView,
                 conversations::RoomWindows::ViewFactory makeChatView, QObject* parent)
    : QObject(parent),
      session_(session),
      dialogs_(services.dialogs),
      desktop_(services.desktop),
      clock_(services.clock),
      secrets_(services.secrets),
      mainRoom_(session, mainView, services.dialogs, services.desktop, *this),
      menu_(session, services.dialogs, services.clock, mainRoom_, serverLists_, *this),
      settingsStore_(filesPath(QString::fromLatin1(config::kSettingsFileName)), services.secrets,
                     [this](const QString& notice) { display(notice); }),
      certificates_(filesPath(QString::fromLatin1(config::kCertificateTrustFileName))),
      composer_(services.clock),
      connection_(services.socket, services.clock, services.dialogs, session.connection),
      dispatcher_(*this),
      rooms_(*this, makeChatView),
      membership_(*this, mainRoom_.list(), rooms_,
                  {[this](const QString& html) { mainRoom_.New_msg(html); },
                   [this](const QString& nick) { ownNickChanged(nick); },
                   [this] { emit mainRoomJoined(); }}),
      privates_(*this, makeChatView),
      contestador_(*this),
      alerts_(*this, services.clock, services.desktop),
      outgoing_(session, composer_, settingsStore_, mainRoom_, rooms_, privates_, *this),
      makeView_(makeChatView)
{
    // Marking or unmarking a nick in the ignore list updates its rows in the main list and in the
    // room windows' lists with the given mode.
    connect(&session_.ignoreList, &conversations::IgnoreList::marked, this,
            [this](const QString& nick, const QString& mode) {
                conversations::MarkIgnoredInList(mainRoom_.list(), rooms_, nick, mode);
            });
    connection_.setDisplay([this](const QString& text) { display(text); });
    // Every line read from the server is routed through processCommand to the dispatcher.
    connection_.setLineHandler([this](const QString& line) { processCommand(line); });
    // The connection asks certificates_ whether a host and port already has a pinned certificate,
    // and asks it to trust a new fingerprint; the store lives in the certificate trust file in the
    // files folder.
    connection_.setCertificateTrust(
        [this](const QString& host, quint16 port) { return certificates_.pinned(host, port); },
        [this](const QString& host, quint16 port, const QString& print) {
            return certificates_.trust(host, port, print);
        });
    connect(&connection_, &irc::IrcConnection::closedByServer, this, &FrmMain::onClosedByServer);
    connect(&connection_, &irc::IrcConnection::socketFailed, this, &FrmMain::onSocketFailed);
    connect(&connection_, &irc::IrcConnection::connectionEnded, this, &FrmMain::onConnectionEnded);
    // The welcome reaches reconnect_ directly, without passing through this object.
    connect(&connection_, &irc::IrcConnection::welcomed, &reconnect_, &Reconnector::welcomed);
    connect(&connection_, &irc::IrcConnection::connected, this, [this] { emit connectionChanged(true); });
    connect(&nickBar_, &NickBar::boxesChanged, this, &FrmMain::boxesChanged);
    // Favourites shows the room that "Agrega" would add.
    connect(this, &FrmMain::boxesChanged, &favoritos_, &services::FrmFavoritos::roomBoxChanged);
    connect(&serverLists_, &ServerLists::whoisReady, &frmWhois_, &services::FrmWhois::showWhois);
    connect(&mainRoom_, &MainRoom::entryClicked, &operador_, &services::FrmOperador::setText1);
    connect(&media_, &media::MediaView::hideRequested, this, [this] { setLeftPanel(LeftPanel::Chat); });
    connect(&media_, &media::MediaView::openFlashRequested, &flash_, &FlashViewers::mnuswf_Click);
    // What the player does is announced (alert, rooms, the desktop's now-playing channel).
    media_.setListener(&nowPlaying_);
    // A failed log write is only reported in the status console; the chat itself goes on.
    connect(&transcript_.log(), &display::ChatLog::writeFailed, this, [this](const QString& path, const QString& reason) {
        display(QStringLiteral("<!> No se pudo escribir el registro ") + path + QStringLiteral(": ") + reason);
    });
}

FrmMain::~FrmMain()
{
    // A nick change the server confirmed just before the end is still kept.
    if (nickSaveScheduled_)
        settingsStore_.SaveSettings();
}

void FrmMain::send(const QString& msg)
{
    connection_.send(msg);
}

void FrmMain::display(const QString& msg)
{
    status_.append(msg);
}

void FrmMain::showRoomList()
{
    setRightPanel(RightPanel::Rooms);
}

void FrmMain::processCommand(const QString& line)
{
    dispatcher_.processCommand(line);
}

// serverBoxesOpen_ counts the boxes not yet answered. The answer callback holds a QPointer, so a
// box answered after FrmMain is gone does not touch the destroyed object.
void FrmMain::messageBox(const platform::MessageBoxRequest& request)
{
    // A server repeating a refusal thousands of times must not stack up as many boxes.
    if (serverBoxesOpen_ >= kMaxServerBoxes) {
        display(QStringLiteral("<!> ") + request.title + QStringLiteral(": ") + request.text);
        return;
    }
    ++serverBoxesOpen_;
    dialogs_.messageBox(request, [self = QPointer<FrmMain>(this)](platform::BoxAnswer) {
        if (self)
            --self->serverBoxesOpen_;
    });
}

// Returns false only when privates_ refused the message; privateMessage is emitted only for
// delivered ones.
bool FrmMain::MsgPrvComming(const QString& nick, const QString& text)
{
    if (!privates_.MsgPrvComming(nick, text)) {
        // Too many windows open: the message is kept in the console, not lost.
        display(QStringLiteral("<!> Demasiadas ventanas privadas abiertas. Privado de [") + nick + QStringLiteral("] : ") +
                text);
        return false;
    }
    emit privateMessage(nick, text);
    return true;
}

// MostrarHora and GuardarRegistros count as on only when they are exactly "1". Notificaciones
// counts as on unless it is "0" after trimming, so an empty or missing value leaves notifications
// on.
void FrmMain::Form_Load()
{
    settingsStore_.LoadSettings();
    session_.options.ShowTime = settingsStore_.settings().MostrarHora == QStringLiteral("1");
    session_.options.SaveLogs = settingsStore_.settings().GuardarRegistros == QStringLiteral("1");
    session_.options.DesktopNotifications = settingsStore_.settings().Notificaciones.trimmed() != QStringLiteral("0");
    composer_.ReConfigura(settingsStore_.settings());
    adornos_.Form_Load();
    media_.Form_Load();
    // A nick already in the session is kept; the saved nick fills only an empty one.
    if (session_.connection.CurrentNick.isEmpty())
        session_.connection.CurrentNick = settingsStore_.settings().Nick;
    // The background is written as the main view's whole document, centred and unrepeated on
    // black.
    if (!session_.ChatBackgroundUrl.isEmpty())
        mainRoom_.view().setDocumentHtml(QStringLiteral("<STYLE type=text/css>BODY { background: url(") +
                                  session_.ChatBackgroundUrl +
                                  QStringLiteral("); background-position: center;background-repeat: no-repeat; "
                                                 "background-color: black;}</STYLE>"));
}

// Writes the options back in the encoding Form_Load reads, and saves only when one of the three
// values differs, so a call with nothing changed writes no file. For example, turning
// notifications off stores "0"; turning them back on stores an empty string, which Form_Load reads
// as on.
void FrmMain::optionsChanged()
{
    config::UserSettings& s = settingsStore_.settings();
    const QString showTime = session_.options.ShowTime ? QStringLiteral("1") : QString();
    const QString saveLogs = session_.options.SaveLogs ? QStringLiteral("1") : QString();
    // Notifications are on unless the file says "0".
    const QString notifications = session_.options.DesktopNotifications ? QString() : QStringLiteral("0");
    if (s.MostrarHora == showTime && s.GuardarRegistros == saveLogs && s.Notificaciones == notifications)
        return;
    s.MostrarHora = showTime;
    s.GuardarRegistros = saveLogs;
    s.Notificaciones = notifications;
    settingsStore_.SaveSettings();
}

void FrmMain::Nick_Status(const QString& sender, const QString& text)
{
    // Anyone can write "RealName de ..." in private: only the nick service is believed.
    if (!services::isService(sender, services::kNickService))
        return;
    // Lines that name no registered nick are ignored.
    const std::optional<QString> nick = services::registeredNickIn(text);
    if (!nick)
        return;
    conversations::UserList& list = mainRoom_.list();
    // Every row showing that nick in the main list is marked; a nick with no rows changes nothing.
    for (int row : list.rowsOf(*nick))
        list.setState(row, QStringLiteral("Registrado"));
}

void FrmMain::sendCommandLine(const QString& command)
{
    outgoing_.cmdServer_Click(command);
    // Emitted after the command was handed on, so the view empties the box only once it has been
    // used.
    emit commandBoxEmptied();
}

bool FrmMain::IsIgnored(const QString& nick) const
{
    return session_.ignoreList.IsIgnored(nick, session_.connection.CurrentNick);
}

void FrmMain::SetIgnore(const QString& nick, const QString& mode)
{
    // Only a full list is reported; every other result stays silent.
    if (session_.ignoreList.SetIgnore(nick, mode, session_.connection.CurrentNick) ==
        conversations::IgnoreResult::Full)
        display(conversations::ignoreListFullMessage());
}

QStringList FrmMain::openRoomWindows() const
{
    return rooms_.openRoomNames();
}

QStringList FrmMain::roomWindowNicks() const
{
    QStringList nicks;
    // Nicks from all open room windows are concatenated, so a nick present in two rooms appears
    // twice.
    rooms_.forEachOpen([&nicks](const conversations::FrmRoom* room) { nicks += room->users().nicks(); });
    return nicks;
}

// Returns the nick and the alternate nick.
std::pair<QString, QString> FrmMain::conexionNicks()
{
    if (conexion_)
        return {conexion_->txtNick(), conexion_->txtAlt()};
    // The boxes a loading dialog would fill, without reading its files.
    const config::UserSettings& s = settingsStore_.settings();
    return {s.Nick, s.Alterno};
}

void FrmMain::showInRoomWindow(const QString& room, const QString& html)
{
    rooms_.deliver(room, html);
}

bool FrmMain::namesUs(const QString& nick, const QString& text) const
{
    const QString& own = session_.connection.CurrentNick;
    // Our own lines never count as mentions, even when they contain our nick.
    return nick != own && display::mentionsNick(text, own);
}

void FrmMain::mainRoomMessage(const QString& nick, const QString& text, bool action)
{
    const bool mention = namesUs(nick, text);
    mainRoom_.New_msg(action ? display::notices::actionLine(nick, text) : display::notices::roomMessage(nick, text),
                      mention);
    // The main room's notification names CurrentChannel, and clicking it emits bringUpRequested.
    if (mention)
        notices_.mention(nick, session_.connection.CurrentChannel, text, [this] { emit bringUpRequested(); });
}

void FrmMain::roomWindowMessage(const QString& room, const QString& nick, const QString& text, bool action)
{
    const bool mention = namesUs(nick, text);
    // Actions go with an empty sender field; plain lines get the sender as a prefix and their
    // angle brackets escaped.
    if (action)
        rooms_.MsgComming(room, QString(), display::notices::actionLine(nick, text), mention);
    else
        rooms_.MsgComming(room, display::notices::roomSender(nick), display::notices::escapeAngles(text), mention);
    // A mention is notified only when the room has a window. The click looks the window up again
    // because it may have been closed by then.
    if (mention && rooms_.find(room)) {
        notices_.mention(nick, QStringLiteral("#") + room, text, [this, room] {
            if (conversations::FrmRoom* window = rooms_.find(room))
                window->bringUp();
        });
    }
}

void FrmMain::floodIgnored(const QString& nick)
{
    mainRoom_.New_msg(display::notices::floodIgnored(nick));
}

void FrmMain::privateAttempt(const QString& nick)
{
    mainRoom_.New_msg(display::notices::privateAttempt(nick));
}

namespace {

// A private message as its views show it.
QString privateShown(const QString& nick, const QString& text, bool action)
{
    return action ? display::notices::actionLine(nick, text) : display::notices::escapeAngles(text);
}

}  // namespace

void FrmMain::privateWindowMessage(const QString& nick, const QString& text, bool action)
{
    // Only what a window shows: not a sender the table refuses.
    if (!MsgPrvComming(nick, privateShown(nick, text, action)) || !privates_.find(nick))
        return;
    // The notification carries the raw text, not the rendered one, and the click looks the window
    // up again in case it has closed.
    notices_.privateMessage(nick, text, [this, nick] {
        if (conversations::FrmPrivado* window = privates_.find(nick))
            window->show(true);
    });
}

void FrmMain::privateInRooms(const QString& nick, const QString& text, bool action, bool mainRoom, bool roomWindows)
{
    // The table is built once and reused for the main room and every open room window.
    const QString table = display::notices::privateInRooms(nick, privateShown(nick, text, action));
    if (mainRoom)
        mainRoom_.New_msg(table);
    if (roomWindows) {
        for (const QString& room : openRoomWindows())
            showInRoomWindow(room, table);
    }
    // A notification is raised only when the table was shown somewhere.
    if (mainRoom || roomWindows)
        notices_.privateMessage(nick, text, [this] { emit bringUpRequested(); });
}

void FrmMain::mainNotice(const QString& text)
{
    mainRoom_.New_msg(display::notices::silverNotice(text));
}

void FrmMain::bannedFromRoom(const QString& nick)
{
    mainRoom_.New_msg(display::notices::bannedFromRoom(nick));
}

// room comes without "#"; the main room matches when the channel box holds "#" plus that name.
bool FrmMain::isInRoom(const QString& room) const
{
    if (QStringLiteral("#") + room == txtChannel_)
        return true;
    return rooms_.find(room) != nullptr;
}

void FrmMain::nickSetByServer(const QString& nick)
{
    // membership_ learns the server-given nick before the box shows it.
    membership_.NewNick = nick;
    setNickBox(nick);
}

void FrmMain::setNickBox(const QString& nick)
{
    nickBar_.setNickBox(nick);
}

void FrmMain::Abre_Privado(const QString& nick)
{
    // A blank nick opens nothing; surrounding spaces are dropped before opening.
    if (!nick.trimmed().isEmpty())
        privates_.Abre_Privado(nick.trimmed());
}

void FrmMain::ownNickChanged(const QString& newNick)
{
    config::UserSettings& s = settingsStore_.settings();
    // The nick stored is the nick bar's text as it stands before the box is set to newNick below.
    s.Nick = nickBar_.txtNick();
    // A session that never had a password typed (a link, a guest) must not
    // wipe the one saved: an empty box says nothing about it.
    if (!nickBar_.TxtPass().isEmpty())
        s.Password = nickBar_.TxtPass();
    nickBar_.setNickBox(newNick);
    // The nick in use is the one the server confirmed.
    session_.connection.CurrentNick = newNick;
    // Saved a moment later, once: a server sending thousands of NICK lines
    // must not write the settings file thousands of times.
    if (!nickSaveScheduled_) {
        nickSaveScheduled_ = true;
        // The flag is cleared before saving, so a NICK arriving after the timer fired schedules a
        // fresh save.
        clock_.singleShot(kNickSaveDelayMs, this, [this] {
            nickSaveScheduled_ = false;
            settingsStore_.SaveSettings();
        });
    }
    emit boxesChanged();
}

// Only one connection dialog exists at a time.
config::FrmConexion* FrmMain::openConexion()
{
    if (conexion_) {
        // Shown again: the server list follows its file.
        conexion_->reloadServerList();
        return conexion_;
    }
    // These actions let the dialog's buttons act on this window's rooms, connection, views, lists
    // and panels.
    config::FrmConexion::Actions a;
    a.Cierra_Todas = [this] { rooms_.Cierra_Todas(); };
    a.closeSocket = [this] { connection_.closeSocket(); };
    a.setMainDocument = [this](const QString& html) { mainRoom_.view().setDocumentHtml(html); };
    a.clearLists = [this] {
        mainRoom_.list().clear();
        serverLists_.clearRoomList();
    };
    a.connect = [this] { ConnectarChat(); };
    a.clearStatus = [this] { status_.clear(); };
    a.muestrausers = [this] { setRightPanel(RightPanel::Users); };
    // exit, not quit: quitting would first ask the main window to close.
    a.quit = [] { QCoreApplication::exit(0); };
    auto* dialog = new config::FrmConexion(session_.connection, settingsStore_, dialogs_, secrets_, a, filesFolder(), this);
    // A dialog whose load fails is deleted later and null is returned, leaving conexion_ empty so
    // the next call builds a new one.
    if (!dialog->Form_Load()) {
        dialog->deleteLater();
        return nullptr;
    }
    conexion_ = dialog;
    return dialog;
}

void FrmMain::discardConexion()
{
    // deleteLater defers the deletion to the event loop, so a call made from the dialog's own
    // handler does not destroy it mid-call.
    if (conexion_)
        conexion_->deleteLater();
    conexion_ = nullptr;
}

void FrmMain::setRoomBox(const QString& room)
{
    txtChannel_ = room;
    emit boxesChanged();
}

void FrmMain::saveView(platform::HtmlView& view)
{
    display::saveView(view, dialogs_);
}

void FrmMain::ShowAlert(const QString& body, const QString& title, const QString& link, std::function<void()> onDone)
{
    if (alerts_.AlertCount() >= conversations::Alerts::kMaxOnScreen) {
        // No room for another pop-up: its text goes to the console and the
        // caller goes on at once, as after an alert that was not clicked.
        display(QStringLiteral("<!> ") + title + QStringLiteral(": ") + body);
        if (onDone)
            onDone();
        return;
    }
    alerts_.ShowAlert(body, title, link, std::move(onDone));
}

void FrmMain::showPromotion(const PromotionNotice& notice)
{
    // Unlike ShowAlert, there is no caller to resume when the text goes to the console.
    if (alerts_.AlertCount() >= conversations::Alerts::kMaxOnScreen) {
        display(QStringLiteral("<!> ") + notice.heading + QStringLiteral(": ") + notice.message);
        return;
    }
    // Text from the web: its heading must not make a click act as an
    // invitation or a private message.
    alerts_.ShowAlert(notice.message, notice.heading, notice.address)->setLinkOnly();
}

void FrmMain::showPrivateWindow(const QString& caption)
{
    if (conversations::FrmPrivado* window = privates_.findByCaption(caption))
        window->show(true);
}

void FrmMain::moveToInvitedRoom(const QString& channel, const QString& channelBox)
{
    // Leaves the current room's chat and users behind, switches the channel and box, then
    // reconnects.
    mainRoom_.clearChat();
    mainRoom_.list().clear();
    session_.connection.CurrentChannel = channel;
    txtChannel_ = channelBox;
    emit boxesChanged();
    ConnectarChat();
}

void FrmMain::ConnectarChat()
{
    // A connect by hand cancels any pending automatic reconnection first.
    reconnect_.cancel();
    openConnection(true);
}

bool FrmMain::openConnection(bool tellFailure)
{
    // The per-connection state is reset here: the user list, nick fallbacks, the given-up flag and
    // our own user@host.
    mainRoom_.list().clear();
    irc::ConnectionState& c = session_.connection;
    c.NickFallbacks = 0;
    c.NickGivenUp = false;
    c.OwnUserHost.clear();
    // What one server advertised says nothing about another.
    if (c.CurrentServer != nickLengthServer_)
        c.NickLength = 0;
    nickLengthServer_ = c.CurrentServer;
    // Nobody typed a nick: a guest nick that any server takes.
    if (c.CurrentNick.trimmed().isEmpty())
        c.CurrentNick = irc::guestNick(irc::nickLengthLimit(c), QRandomGenerator::global()->generate());
    txtChannel_ = c.CurrentChannel;
    // Every connection fills the nick bar's boxes.
    nickBar_.setBoxes(c.CurrentNick, c.CurrentPassword);
    emit boxesChanged();
    // tellFailure is passed straight to the connection.
    return connection_.ConnectarChat(tellFailure);
}

QStringList FrmMain::rejoinRoomWindows()
{
    QStringList rooms;
    // Names are collected first, and the JOIN lines are sent afterwards in the same order; the "#"
    // names are returned.
    rooms_.forEachOpen([&rooms](conversations::FrmRoom* room) {
        // Who was there before the loss is not known any more: the names reply tells.
        room->users().clear();
        rooms.append(QStringLiteral("#") + room->roomName());
    });
    for (const QString& room : std::as_const(rooms))
        send(QStringLiteral("JOIN ") + room);
    return rooms;
}

void FrmMain::connectionNotice(const QString& text)
{
    mainRoom_.New_msg(QStringLiteral("<center><font color=silver><b>") + display::notices::escapeAngles(text) +
                      QStringLiteral("</b></font></center>"));
}

void FrmMain::connectToLink(const IrcLink& link)
{
    irc::ConnectionState& c = session_.connection;
    c.CurrentServer = link.host;
    c.CurrentPort = qint16(link.port);
    c.UseTls = link.tls;
    // The room is stored in lower case.
    c.CurrentChannel = link.room.toLower();
    // A link without a nick keeps the current one.
    if (!link.nick.isEmpty())
        c.CurrentNick = link.nick;
    ConnectarChat();
}

void FrmMain::setLeftPanel(LeftPanel panel)
{
    // Showing the media view enables its hide button.
    if (panel == LeftPanel::MediaPlayer)
        media_.setCloseEnabled(true);
    if (leftPanel_ == panel)
        return;
    leftPanel_ = panel;
    emit panelsChanged();
}

void FrmMain::setRightPanel(RightPanel panel)
{
    if (rightPanel_ == panel)
        return;
    rightPanel_ = panel;
    emit panelsChanged();
}

void FrmMain::onClosedByServer()
{
    // An attempt to reconnect that did not get in: its own line tells.
    if (reconnect_.state() == Reconnector::State::Attempting) {
        emit connectionChanged(false);
        return;
    }
    mainRoom_.New_msg(QStringLiteral("<center><font color=silver>{<b> ") +
                      display::notices::escapeAngles(session_.connection.CurrentNick) +
            QStringLiteral(" has sido desconectado.</b></font></center>"));
    rooms_.messageToAll(QStringLiteral("<center><font color=silver><b>Desconectado</b></font></center>"));
    emit connectionChanged(false);
}

void FrmMain::onSocketFailed()
{
    // Same rule as onClosedByServer: during an attempt only the connection state changes.
    if (reconnect_.state() == Reconnector::State::Attempting) {
        emit connectionChanged(false);
        return;
    }
    mainRoom_.New_msg(QStringLiteral("<center><font color=silver><b>Desconectado</b></font></center>"));
    rooms_.messageToAll(QStringLiteral("<center><font color=silver><b>Has Desconectado el Kliente</b></font></center>"));
    display(QStringLiteral("<!> Desconectado"));
    emit connectionChanged(false);
}

void FrmMain::onConnectionEnded()
{
    // Gathers what the connection knows about how it ended into one Ending. welcomed comes from
    // the session's Registered flag, and reconnect_ decides what follows.
    Reconnector::Ending e;
    e.host = connection_.attemptHost();
    e.port = connection_.attemptPort();
    e.everConnected = connection_.everConnected();
    e.welcomed = session_.connection.Registered;
    e.quitSent = connection_.quitSent();
    e.certificateRefused = connection_.certificateRefused();
    e.error = connection_.lastError();
    reconnect_.connectionEnded(e);
}

}  // namespace quibra::app
