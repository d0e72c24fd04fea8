/*
 * Builds the main chat window on top of app::FrmMain and keeps it in step with the logic through
 * signals. The constructor lays out the menus, a nick bar, and a splitter. The splitter holds a
 * left stack (chat, robot, media player, status console) and a right stack (users, rooms, play
 * list). The logic's change signals are connected to refresh methods that copy its state into the
 * widgets. Secondary dialogs are made on first use, through cached-pointer getters or findChild,
 * and then mostly answer the logic's own show requests. Closing is handed to the logic, which
 * decides whether the program ends.
 */
#include "ui/MainWindowView.h"

#include "ui/AdornosView.h"
#include "ui/ChatViewTools.h"
#include "ui/ComposerBar.h"
#include "ui/ConexionView.h"
#include "ui/IconosView.h"
#include "ui/IdentificaView.h"
#include "ui/MediaPlayerView.h"
#include "ui/RegistradorView.h"
#include "ui/FavoritosView.h"
#include "ui/MultiPrivadosView.h"
#include "ui/MemoToolView.h"
#include "platform/qt/QtHtmlView.h"
#include "ui/InfoView.h"
#include "ui/OperadorView.h"
#include "ui/PlainText.h"
#include "ui/RoomListPanel.h"
#include "ui/RobotView.h"
#include "ui/WhoisDialog.h"
#include "ui/UserListView.h"
#include "ui/TetrisView.h"
#include "ui/WindowFront.h"
#include "services/AwayStatus.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quibra::ui {

using app::FrmMain;

namespace {

// Stands in for a missing chat view: an empty, disabled, centred label, so the code that follows
// always has a widget to name and stack.
QWidget* placeholder(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    return label;
}

}  // namespace

MainWindowView::MainWindowView(FrmMain& logic, QWidget* chatView, QWidget* parent)
    : QMainWindow(parent), logic_(logic), chatView_(chatView)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(logic_.mainRoom().caption());
    // 9375 x 6810 twips at 96 dpi.
    resize(625, 454);
    setMinimumSize(560, 400);

    // The menu lambdas only read composer_ when triggered; composer_ is made later, inside
    // buildCentral.
    buildMenus();
    setCentralWidget(buildCentral());
    // The label starts as disconnected; it changes only when connectionChanged or the
    // reconnector's stateChanged arrives.
    stateLabel_ = new QLabel(QStringLiteral("Desconectado"));
    stateLabel_->setObjectName(QStringLiteral("connectionState"));
    // Server and room names come from links, lists and invitations: plain text only.
    stateLabel_->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(stateLabel_);

    connect(&logic_.status(), &app::StatusConsole::cleared, this, [this] { status_->clear(); });
    connect(&logic_.status(), &app::StatusConsole::appended, this, [this](const QString& line) {
        status_->appendPlainText(line);
        // Each appended line scrolls the console to the bottom and is echoed in the status bar for
        // 8000 ms.
        status_->verticalScrollBar()->setValue(status_->verticalScrollBar()->maximum());
        statusBar()->showMessage(line, 8000);
    });
    connect(&logic_, &FrmMain::boxesChanged, this, &MainWindowView::refreshBoxes);
    connect(&logic_.nickBar(), &app::NickBar::shownChanged, this, &MainWindowView::refreshNickBar);
    connect(&logic_, &FrmMain::panelsChanged, this, &MainWindowView::refreshPanels);
    // A dialog made by this request missed it: it is shown here. Once made,
    // each answers its requests itself.
    connect(&logic_.frmWhois(), &services::FrmWhois::showRequested, this, [this] {
        // whois_ is null only before the first creation; afterwards this handler does nothing.
        if (!whois_)
            whoisDialog()->bringUp();
    });
    connect(&logic_.operador(), &services::FrmOperador::showRequested, this, [this] {
        if (!operador_)
            operadorView()->bringUp();
    });
    connect(&logic_.roomListMenu(), &app::RoomListMenu::informationRequested, this, [this] {
        if (!info_)
            infoView()->bringUp();
    });
    // The caption carries the user count, which changes with every line of a
    // names reply; each title change is a round trip to the window system, so
    // the title follows once per turn of the event loop.
    connect(&logic_.mainRoom(), &app::MainRoom::captionChanged, this, [this] {
        if (titlePending_)
            return;
        // The flag is cleared inside the queued call before the caption is read, so a change
        // arriving after that schedules one more update. For example, 40 names lines in one turn
        // give a single setWindowTitle.
        titlePending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                titlePending_ = false;
                setWindowTitle(logic_.mainRoom().caption());
            },
            Qt::QueuedConnection);
    });
    connect(&logic_, &FrmMain::connectionChanged, this, &MainWindowView::refreshConnection);
    // A reconnector state change refreshes the label with the current connection state, so the
    // reconnect countdown text shows while disconnected.
    connect(&logic_.reconnector(), &app::Reconnector::stateChanged, this,
            [this] { refreshConnection(logic_.isConnected()); });
    // Typing goes to the message box: at start and once the room is joined.
    connect(&logic_, &FrmMain::mainRoomJoined, this, &MainWindowView::focusMessageBox);
    // A message naming us: the window manager marks the window when it is not in front.
    connect(&logic_.mainRoom(), &app::MainRoom::mentioned, this, [this] { QApplication::alert(this); });
    connect(&logic_, &FrmMain::bringUpRequested, this, [this] { bringToFront(*this); });
    // The logic may already hold nick, room and panel state before the window exists, so both are
    // copied in once.
    refreshBoxes();
    refreshPanels();
    // composer_ exists here because buildCentral has run.
    composer_->messageBox()->setFocus();
}

RegistradorView* MainWindowView::registradorView()
{
    // Made on first request and parented to the window. Later calls return the same dialog; each
    // getter below follows this pattern.
    if (!registrador_)
        registrador_ = new RegistradorView(logic_.registrador(), this);
    return registrador_;
}

IdentificaView* MainWindowView::identificaView()
{
    if (!identifica_)
        identifica_ = new IdentificaView(logic_.identifica(), this);
    return identifica_;
}

WhoisDialog* MainWindowView::whoisDialog()
{
    if (!whois_)
        whois_ = new WhoisDialog(logic_.frmWhois(), this);
    return whois_;
}

OperadorView* MainWindowView::operadorView()
{
    if (!operador_)
        operador_ = new OperadorView(logic_.operador(), this);
    return operador_;
}

InfoView* MainWindowView::infoView()
{
    if (!info_)
        info_ = new InfoView(logic_.roomListMenu(), this);
    return info_;
}

// Keeps focus where the user is working: a writable, non-empty line edit other than the message
// box keeps it. For example, "/who" typed in the command box stays focused, while an empty command
// box hands focus to the message box.
void MainWindowView::focusMessageBox()
{
    // Someone typing a command or a search elsewhere keeps that box.
    QWidget* focused = focusWidget();
    const auto* box = qobject_cast<QLineEdit*>(focused);
    if (box && !box->isReadOnly() && box != composer_->messageBox() && !box->text().isEmpty())
        return;
    composer_->messageBox()->setFocus();
}

void MainWindowView::buildMenus()
{
    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    connect(archivo->addAction(QStringLiteral("Conexion")), &QAction::triggered, this, [this] {
        // A null result means no connection dialog is to be opened, and nothing happens.
        config::FrmConexion* logic = logic_.openConexion();
        if (!logic)
            return;
        // The view is found by object name, so at most one exists at a time.
        auto* view = findChild<ConexionView*>(QStringLiteral("conexionView"));
        if (!view) {
            view = new ConexionView(*logic, this);
            view->setObjectName(QStringLiteral("conexionView"));
            // Closed with its close box: the next opening loads everything anew.
            connect(view, &ConexionView::discarded, this, [this, view] {
                // deleteLater waits until control returns to the event loop, because the view is
                // still inside its own signal when this runs.
                view->deleteLater();
                logic_.discardConexion();
            });
        }
        view->show();
        view->raise();
        view->activateWindow();
    });
    connect(archivo->addAction(QStringLiteral("Favoritos")), &QAction::triggered, this, [this] {
        // The view is made before calling the logic's show(), so a showRequested it emits reaches
        // a connected view.
        if (!findChild<FavoritosView*>())
            new FavoritosView(logic_.favoritos(), this);
        logic_.favoritos().show();
    });
    connect(archivo->addAction(QStringLiteral("Identificacion fundador")), &QAction::triggered, this,
            [this] { identificaView()->showLoaded(); });
    archivo->addSeparator();
    connect(archivo->addAction(QStringLiteral("Reconectar Canal")), &QAction::triggered, this, [this] { logic_.menu().reconnectChannel(); });
    connect(archivo->addAction(QStringLiteral("Desconectar Canal")), &QAction::triggered, this, [this] { logic_.menu().disconnectChannel(); });
    archivo->addSeparator();
    QAction* reconnect = archivo->addAction(QStringLiteral("Reconectar Servidor"));
    connect(reconnect, &QAction::triggered, this, [this] {
        // Reconnecting needs a server used before; with an empty CurrentServer the entry does
        // nothing.
        if (!logic_.connection().CurrentServer.isEmpty())
            logic_.ConnectarChat();
    });
    connect(archivo->addAction(QStringLiteral("Desconectar Servidor")), &QAction::triggered, this, [this] { logic_.menu().disconnectServer(); });
    archivo->addSeparator();
    connect(archivo->addAction(QStringLiteral("Cambiar de Nick")), &QAction::triggered, this,
            [this] { logic_.nickBar().show(); });
    archivo->addSeparator();
    // Only while connected; opening a closed window loads it anew (and asks for the list).
    connect(archivo->addAction(QStringLiteral("Memos")), &QAction::triggered, this, [this] {
        if (!logic_.isConnected())
            return;
        auto* view = findChild<MemoToolView*>(QStringLiteral("frmMemoTool"));
        if (!view) {
            services::FrmMemoTool& memos = logic_.memoTool();
            // The memo window is given the HTML widget only when the logic's view is a QtHtmlView;
            // otherwise it gets null.
            auto* html = qobject_cast<platform::qt::QtHtmlView*>(&memos.view());
            view = new MemoToolView(memos, html ? html->widget() : nullptr, this);
        }
        // The load runs only when the window is hidden, so reopening a visible window keeps its
        // contents.
        if (!view->isVisible())
            logic_.memoTool().load();
        view->show();
        view->raise();
        view->activateWindow();
    });
    connect(archivo->addAction(QStringLiteral("Guardar")), &QAction::triggered, this,
            [this] { logic_.saveMainView(); });
    archivo->addSeparator();
    connect(archivo->addAction(QStringLiteral("Cerrar Sub-Salas")), &QAction::triggered, this,
            [this] { logic_.roomWindows().Cierra_Todas(); });
    QAction* close = archivo->addAction(QStringLiteral("Cerrar"));
    // Routed through QWidget::close, so closeEvent and the logic's confirmation apply here too.
    connect(close, &QAction::triggered, this, &QWidget::close);

    QMenu* acciones = menuBar()->addMenu(QStringLiteral("A&cciones"));
    QAction* clear = acciones->addAction(QStringLiteral("Limpiar Chat"));
    connect(clear, &QAction::triggered, this, [this] { logic_.mainRoom().clearChat(); });
    acciones->addSeparator();
    connect(acciones->addAction(QStringLiteral("Ignorar Sala")), &QAction::triggered, this,
            [this] { logic_.mainRoom().ignoreRoom(true); });
    connect(acciones->addAction(QStringLiteral("Designorar Sala")), &QAction::triggered, this,
            [this] { logic_.mainRoom().ignoreRoom(false); });
    acciones->addSeparator();
    connect(acciones->addAction(QStringLiteral("Establecer Estado")), &QAction::triggered, this,
            [this] { services::EstablecerEstado(logic_); });
    connect(acciones->addAction(QStringLiteral("Estado Presente")), &QAction::triggered, this,
            [this] { services::EstadoPresente(logic_); });

    QMenu* herramientas = menuBar()->addMenu(QStringLiteral("&Herramientas"));
    // "-" entries become separators; every other caption is matched below to its own handler, in
    // the order of this list.
    for (const char* entry : {"Opciones", "-", "Iconos", "Adornos", "-", "Contestadora", "Multi Privados", "-",
                              "Opera Sala", "-", "Operador", "Ir a Sala", "Registro"}) {
        const QString caption = QString::fromLatin1(entry);
        if (caption == QStringLiteral("-"))
            herramientas->addSeparator();
        else if (caption == QStringLiteral("Operador")) {
            // Hidden until the own nick is seen as an operator; then it stays.
            operatorAction_ = herramientas->addAction(caption);
            connect(operatorAction_, &QAction::triggered, this, [this] { logic_.operador().show(); });
            // changeEvent makes this entry visible; nothing hides it again.
            operatorAction_->setVisible(false);
        } else if (caption == QStringLiteral("Opera Sala"))
            connect(herramientas->addAction(caption), &QAction::triggered, this, [this] { logic_.operador().show(); });
        else if (caption == QStringLiteral("Registro"))
            connect(herramientas->addAction(caption), &QAction::triggered, this, [this] { registradorView()->showLoaded(); });
        else if (caption == QStringLiteral("Ir a Sala"))
            connect(herramientas->addAction(caption), &QAction::triggered, this, [this] { logic_.menu().goToRoom(); });
        else if (caption == QStringLiteral("Opciones"))
            connect(herramientas->addAction(caption), &QAction::triggered, this, [this] {
                // Options opens only if showOptions_ has been set; otherwise the entry does
                // nothing.
                if (showOptions_)
                    showOptions_();
            });
        else if (caption == QStringLiteral("Multi Privados"))
            connect(herramientas->addAction(caption), &QAction::triggered, this, [this] {
                if (!findChild<MultiPrivadosView*>())
                    new MultiPrivadosView(logic_.multiPrivados(), this);
                logic_.multiPrivados().show();
            });
        else if (caption == QStringLiteral("Contestadora"))
            connect(herramientas->addAction(caption), &QAction::triggered, this,
                    [this] { logic_.contestador().show(); });
        else if (caption == QStringLiteral("Adornos"))
            connect(herramientas->addAction(caption), &QAction::triggered, this, [this] {
                // Made on first use; it only hides, so the next opening shows the same window.
                if (!findChild<AdornosView*>())
                    new AdornosView(logic_.adornos(), this);
                logic_.adornos().show();
            });
        else if (caption == QStringLiteral("Iconos"))
            connect(herramientas->addAction(caption), &QAction::triggered, this, [this] {
                auto* icons = findChild<IconosView*>();
                if (!icons)
                    icons = new IconosView(composer_->messageBox(), this);
                icons->show();
                icons->raise();
                icons->activateWindow();
            });
    }

    QMenu* mostrar = menuBar()->addMenu(QStringLiteral("&Mostrar"));
    auto* leftGroup = new QActionGroup(this);
    const QStringList leftNames = {QStringLiteral("Chat"), QStringLiteral("Robot"), QStringLiteral("Media Player"),
                                   QStringLiteral("Estado")};
    // The index i doubles as the LeftPanel value, so this list's order must match both the enum
    // and the order of widgets in left_. For example, "Estado" is 3, the status panel.
    for (int i = 0; i < leftNames.size(); ++i) {
        QAction* a = mostrar->addAction(leftNames[i]);
        a->setCheckable(true);
        // A QActionGroup is exclusive by default, so checking one panel unchecks the others.
        leftGroup->addAction(a);
        leftActions_.append(a);
        connect(a, &QAction::triggered, this, [this, i] { logic_.setLeftPanel(FrmMain::LeftPanel(i)); });
    }
    mostrar->addSeparator();
    auto* rightGroup = new QActionGroup(this);
    const QStringList rightNames = {QStringLiteral("Usuarios"), QStringLiteral("Canales"), QStringLiteral("Play List")};
    for (int i = 0; i < rightNames.size(); ++i) {
        QAction* a = mostrar->addAction(rightNames[i]);
        a->setCheckable(true);
        rightGroup->addAction(a);
        rightActions_.append(a);
        connect(a, &QAction::triggered, this, [this, i] {
            // The rooms panel is opened through the menu logic's showRoomsPanel; the other entries
            // set the right panel directly.
            if (FrmMain::RightPanel(i) == FrmMain::RightPanel::Rooms)
                logic_.menu().showRoomsPanel();
            else
                logic_.setRightPanel(FrmMain::RightPanel(i));
        });
    }

    QMenu* juego = menuBar()->addMenu(QStringLiteral("&Juego"));
    // One game window, made the first time it is asked for.
    connect(juego->addAction(QStringLiteral("Tetris")), &QAction::triggered, this, [this] {
        // Only one game window is made; later choices reuse it through the logic's show().
        if (!findChild<TetrisView*>())
            new TetrisView(logic_.tetris(), this);
        logic_.tetris().show();
    });
    QMenu* ayuda = menuBar()->addMenu(QStringLiteral("A&yuda"));
    connect(ayuda->addAction(QStringLiteral("Sala Zuv Ridu")), &QAction::triggered, this, [this] { logic_.menu().zuvRiduRoom(); });
    connect(ayuda->addAction(QStringLiteral("Sobre Quibra")), &QAction::triggered, this, [this] { logic_.menu().about(); });
}

QWidget* MainWindowView::buildCentral()
{
    auto* central = new QWidget;
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);

    // Nick bar: who we are and where.
    auto* top = new QHBoxLayout;
    txtNick_ = new QLineEdit;
    txtNick_->setObjectName(QStringLiteral("txtNick"));
    txtNick_->setReadOnly(true);
    // Shows the nick; typing never starts here.
    txtNick_->setFocusPolicy(Qt::ClickFocus);
    txtNick_->setMaximumWidth(160);
    txtChannel_ = new QLineEdit;
    txtChannel_->setObjectName(QStringLiteral("txtChannel"));
    txtChannel_->setVisible(false);
    txtPass_ = new QLineEdit;
    txtPass_->setObjectName(QStringLiteral("TxtPass"));
    txtPass_->setEchoMode(QLineEdit::Password);
    txtPass_->setVisible(false);
    // The nick box and the password box are also the nick-change bar, with
    // its two buttons: hidden (the nick box read-only) until asked for.
    txtNick_->setToolTip(QStringLiteral("Nuevo Nick/New Nick"));
    txtPass_->setToolTip(QStringLiteral("Contrase\u00f1a/Password"));
    txtPass_->setMaximumWidth(120);
    cmdCambiar_ = new QPushButton(QStringLiteral("Cambiar"));
    cmdCambiar_->setObjectName(QStringLiteral("cmdCambiar"));
    cmdCambiar_->setToolTip(QStringLiteral("Cambiar Nick / Nick Change"));
    cmdCambiar_->setVisible(false);
    cmdCancelar_ = new QPushButton(QStringLiteral("Cancelar"));
    cmdCancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar_->setToolTip(QStringLiteral("Cancelar / Cancel"));
    cmdCancelar_->setVisible(false);
    connect(txtNick_, &QLineEdit::textEdited, this, [this](const QString& text) { logic_.nickBar().nickTyped(text); });
    connect(txtPass_, &QLineEdit::textEdited, this, [this](const QString& text) { logic_.nickBar().passTyped(text); });
    // "Cambiar" is the bar's default button: Enter in either box presses it.
    for (QLineEdit* box : {txtNick_, txtPass_}) {
        connect(box, &QLineEdit::returnPressed, this, [this] {
            if (logic_.nickBar().isShown())
                logic_.nickBar().cambiar();
        });
    }
    connect(cmdCambiar_, &QPushButton::clicked, this, [this] { logic_.nickBar().cambiar(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { logic_.nickBar().cancel(); });
    roomLabel_ = new QLabel;
    roomLabel_->setObjectName(QStringLiteral("roomLabel"));
    roomLabel_->setTextFormat(Qt::PlainText);
    top->addWidget(new QLabel(QStringLiteral("Nick:")));
    top->addWidget(txtNick_);
    top->addWidget(txtPass_);
    top->addWidget(cmdCambiar_);
    top->addWidget(cmdCancelar_);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Sala:")));
    top->addWidget(roomLabel_, 1);
    top->addWidget(txtChannel_);
    outer->addLayout(top);

    auto* splitter = new QSplitter(Qt::Horizontal);
    left_ = new QStackedWidget;
    // A null chat view is replaced here, so setObjectName and attach below always have a widget.
    if (!chatView_)
        chatView_ = placeholder(QString());
    chatView_->setObjectName(QStringLiteral("DHTMLEdit1"));
    ChatViewTools::attach(chatView_);
    left_->addWidget(chatView_);
    // The robot panel gets a callback that switches the left stack back to the chat.
    left_->addWidget(new RobotView(logic_.robot(), [this] { logic_.setLeftPanel(FrmMain::LeftPanel::Chat); }));
    left_->addWidget(new MediaPlayerView(logic_.media()));

    auto* statusPanel = new QWidget;
    auto* statusLayout = new QVBoxLayout(statusPanel);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    status_ = new QPlainTextEdit;
    status_->setObjectName(QStringLiteral("TxTStatus"));
    status_->setReadOnly(true);
    // The console keeps at most StatusConsole::kDefaultMaxLines lines; older ones drop off the
    // top.
    status_->setMaximumBlockCount(int(app::StatusConsole::kDefaultMaxLines));
    status_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtCmd_ = new QLineEdit;
    txtCmd_->setObjectName(QStringLiteral("txtcmd"));
    txtCmd_->setPlaceholderText(QStringLiteral("Comando para el servidor"));
    // Focus on the box with the operator word in it opens the operator tools.
    txtCmd_->installEventFilter(this);
    connect(txtCmd_, &QLineEdit::returnPressed, this, [this] {
        // The text is sent and the box cleared at once, so pressing Enter twice does not send it
        // twice.
        logic_.outgoing().cmdServer_Click(txtCmd_->text());
        txtCmd_->clear();
    });
    // A window that sent through the command line leaves it empty.
    connect(&logic_, &FrmMain::commandBoxEmptied, txtCmd_, &QLineEdit::clear);
    statusLayout->addWidget(status_);
    statusLayout->addWidget(txtCmd_);
    // The status panel is added fourth, as index 3, after chat, robot and media player.
    left_->addWidget(statusPanel);

    right_ = new QStackedWidget;
    users_ = new UserListView(logic_.mainRoom().list(),
                              {QStringLiteral("Usuarios"), QStringLiteral("Ip Virtual"), QStringLiteral("Estado")});
    users_->setObjectName(QStringLiteral("ListView1"));
    // The nick matters most in a narrow panel; the other columns stay reachable.
    users_->header()->setStretchLastSection(false);
    users_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    users_->header()->resizeSection(1, 70);
    users_->header()->resizeSection(2, 50);
    connect(users_, &UserListView::entryDoubleClicked, this, [this](int row) { logic_.mainRoom().listDoubleClicked(row); });
    connect(users_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { logic_.mainRoom().listClicked(index.row()); });
    connect(users_, &UserListView::released, this, [this](int row, Qt::MouseButton button) {
        // listReleased reports whether a popup is wanted, given whether the right button was used.
        if (logic_.mainRoom().listReleased(row, button == Qt::RightButton))
            showUserPopup();
    });
    rooms_ = new RoomListPanel;
    // Rows from the server's room list stream straight into the panel's model, and a clear empties
    // it.
    connect(&logic_.serverLists(), &app::ServerLists::roomListRow, rooms_->roomModel(), &RoomListModel::addRow);
    connect(&logic_.serverLists(), &app::ServerLists::roomListCleared, rooms_->roomModel(), &RoomListModel::clear);
    connect(rooms_, &RoomListPanel::released, this, [this](int row, Qt::MouseButton button) {
        const RoomListModel* model = rooms_->roomModel();
        // The room and topic are read from the model row at the time of release.
        if (logic_.roomListMenu().released(model->roomAt(row), model->topicAt(row), button == Qt::RightButton))
            showRoomPopup();
    });
    connect(rooms_, &RoomListPanel::rowDoubleClicked, this,
            [this](int row) { logic_.roomListMenu().doubleClicked(rooms_->roomModel()->roomAt(row)); });
    // The right stack's order (users, rooms, play list) must match rightNames and RightPanel.
    right_->addWidget(users_);
    right_->addWidget(rooms_);
    auto* playList = new PlayListView(logic_.media());
    connect(playList, &PlayListView::showUsersRequested, this, [this] { logic_.setRightPanel(FrmMain::RightPanel::Users); });
    right_->addWidget(playList);

    splitter->addWidget(left_);
    splitter->addWidget(right_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // The left side gets three parts of any extra width to the right's one, starting from 400 and
    // 210 pixels.
    splitter->setSizes({400, 210});
    outer->addWidget(splitter, 1);
    outer->addWidget(buildBottomBar());
    return central;
}

QWidget* MainWindowView::buildBottomBar()
{
    composer_ = new ComposerBar(logic_);
    // The media controls sit under the message box, whichever panel shows.
    auto* bar = new QWidget;
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(composer_);
    // The media controls sit in the bottom bar, so they stay visible whichever left panel is
    // shown.
    rows->addWidget(new MediaControlsView(logic_.media()));
    return bar;
}

void MainWindowView::changeEvent(QEvent* event)
{
    // The operator entry appears once the window is activated while the connection reports
    // IsOperator; it is never hidden again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && operatorAction_ &&
        logic_.connection().IsOperator)
        operatorAction_->setVisible(true);
    // The base handler still runs for every change event.
    QMainWindow::changeEvent(event);
}

void MainWindowView::closeEvent(QCloseEvent* event)
{
    // The logic asks first and ends the program itself.
    event->ignore();
    // exit(), not quit(): quit() first asks every window to close, which
    // would bring this confirmation back instead of ending.
    logic_.menu().requestClose([] { QCoreApplication::exit(0); });
}

void MainWindowView::showUserPopup()
{
    // The nick is captured once for the captions and for "Mencionar"; "Sacar a" reads the
    // selection again when triggered.
    const QString nick = logic_.SelectedNick();
    auto* menu = new QMenu(this);
    // The menu deletes itself when it closes, so building a fresh one on every popup leaves none
    // behind.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Privado Libre")), &QAction::triggered, this,
            [this] { logic_.mainRoom().popupPrivateFree(); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Copiar Nick")), &QAction::triggered, this,
            [this] { logic_.mainRoom().popupCopyNick(); });
    connect(menu->addAction(QStringLiteral("Mencionar")), &QAction::triggered, this,
            [this, nick] { composer_->mention(nick); });
    menu->addSeparator();
    connect(menu->addAction(logic_.mainRoom().ignoreCaption()), &QAction::triggered, this, [this] { logic_.mainRoom().popupIgnore(); });
    // The kick entry is added only when the connection is flagged as operator.
    if (logic_.connection().IsOperator)
        connect(menu->addAction(QStringLiteral("Sacar  a: ") + nick), &QAction::triggered, this,
                [this] { logic_.operador().SacarA(logic_.SelectedNick()); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Quien es: ") + nick), &QAction::triggered, this,
            [this] { logic_.mainRoom().popupWhois(); });
    if (logic_.mainRoom().profileAvailable())
        connect(menu->addAction(QStringLiteral("Perfil de : ") + nick), &QAction::triggered, this,
                [this] { logic_.mainRoom().popupProfile(); });
    // popup does not block; the entries act later through their connections.
    menu->popup(QCursor::pos());
}

void MainWindowView::showRoomPopup()
{
    app::RoomListMenu& rooms = logic_.roomListMenu();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Informacion")), &QAction::triggered, this, [&rooms] { rooms.informacion(); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Introduce Nombre De Sala")), &QAction::triggered, this,
            [&rooms] { rooms.askRoomName(); });
    connect(menu->addAction(QStringLiteral("Sala Principal")), &QAction::triggered, this, [&rooms] { rooms.mainRoom(); });
    connect(menu->addAction(QStringLiteral("Sala Secundaria")), &QAction::triggered, this,
            [&rooms] { rooms.secondaryRoom(); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Mostrar Usuarios")), &QAction::triggered, this, [&rooms] { rooms.showUsers(); });
    menu->popup(QCursor::pos());
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event)
{
    // The operator logic decides from the box's text whether to act, and the box is emptied when
    // it does. The event always continues to the base filter, so focus still arrives.
    if (watched == txtCmd_ && event->type() == QEvent::FocusIn && logic_.operador().commandBoxFocused(txtCmd_->text()))
        txtCmd_->clear();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindowView::refreshBoxes()
{
    // Only a real change: the user may be typing in the nick bar.
    if (txtNick_->text() != logic_.txtNick())
        txtNick_->setText(logic_.txtNick());
    if (txtPass_->text() != logic_.TxtPass())
        txtPass_->setText(logic_.TxtPass());
    // The channel box is hidden, so it is overwritten without a check; the label shows the same
    // text.
    txtChannel_->setText(logic_.txtChannel());
    roomLabel_->setText(shownPlain(logic_.txtChannel()));
}

void MainWindowView::refreshNickBar(bool shown)
{
    // While shown, the nick box is editable and takes Tab focus; when hidden, it is read-only and
    // reached only by click.
    txtNick_->setReadOnly(!shown);
    txtNick_->setFocusPolicy(shown ? Qt::StrongFocus : Qt::ClickFocus);
    txtPass_->setVisible(shown);
    cmdCambiar_->setVisible(shown);
    cmdCancelar_->setVisible(shown);
    // On showing, the nick is selected so typing replaces it. On hiding, focus returns to the
    // message box only if it was in the bar or nowhere.
    if (shown) {
        txtNick_->setFocus();
        txtNick_->selectAll();
    } else if (txtNick_->hasFocus() || txtPass_->hasFocus() || !focusWidget()) {
        focusMessageBox();
    }
}

void MainWindowView::refreshPanels()
{
    const int l = int(logic_.leftPanel());
    const int r = int(logic_.rightPanel());
    // The panel enums index the stacks and the action lists directly; see the ordering in
    // buildMenus and buildCentral.
    left_->setCurrentIndex(l);
    right_->setCurrentIndex(r);
    leftActions_.value(l)->setChecked(true);
    rightActions_.value(r)->setChecked(true);
}

void MainWindowView::refreshConnection(bool connected)
{
    // While a lost connection is tried again, the label says when.
    const QString reconnecting = logic_.reconnector().stateText();
    // A disconnected state with a pending reconnect shows the reconnector's text; otherwise the
    // label shows "Conectado a" with the server, or "Desconectado".
    if (!connected && !reconnecting.isEmpty()) {
        stateLabel_->setText(reconnecting);
        return;
    }
    stateLabel_->setText(connected ? QStringLiteral("Conectado a %1").arg(shownPlain(logic_.connection().CurrentServer))
                                   : QStringLiteral("Desconectado"));
}

}  // namespace quibra::ui
