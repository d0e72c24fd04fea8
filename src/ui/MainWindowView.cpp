#include "ui/MainWindowView.h"

#include "ui/ComposerBar.h"
#include "ui/ConexionView.h"
#include "ui/PlainText.h"
#include "ui/RoomListPanel.h"
#include "ui/WhoisDialog.h"
#include "ui/UserListView.h"

#include <QActionGroup>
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

const QString kComingSoon = QStringLiteral("Disponible en una proxima version");

QAction* addPending(QMenu* menu, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setEnabled(false);
    action->setToolTip(kComingSoon);
    action->setStatusTip(kComingSoon);
    return action;
}

QTreeWidget* makeList(const QStringList& columns, const QString& name)
{
    auto* list = new QTreeWidget;
    list->setObjectName(name);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->header()->setStretchLastSection(true);
    return list;
}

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

    buildMenus();
    setCentralWidget(buildCentral());
    stateLabel_ = new QLabel(QStringLiteral("Desconectado"));
    stateLabel_->setObjectName(QStringLiteral("connectionState"));
    // Server and room names come from links, lists and invitations: plain text only.
    stateLabel_->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(stateLabel_);

    connect(&logic_.status(), &app::StatusConsole::cleared, this, [this] { status_->clear(); });
    connect(&logic_.status(), &app::StatusConsole::appended, this, [this](const QString& line) {
        status_->appendPlainText(line);
        status_->verticalScrollBar()->setValue(status_->verticalScrollBar()->maximum());
        statusBar()->showMessage(line, 8000);
    });
    connect(&logic_, &FrmMain::boxesChanged, this, &MainWindowView::refreshBoxes);
    connect(&logic_, &FrmMain::panelsChanged, this, &MainWindowView::refreshPanels);
    whois_ = new WhoisDialog(this);
    connect(&logic_.serverLists(), &app::ServerLists::whoisReady, whois_, &WhoisDialog::showResult);
    connect(&logic_.mainRoom(), &app::MainRoom::captionChanged, this,
            [this] { setWindowTitle(logic_.mainRoom().caption()); });
    connect(&logic_, &FrmMain::connectionChanged, this, &MainWindowView::refreshConnection);
    // Typing goes to the message box: at start and once the room is joined.
    connect(&logic_, &FrmMain::mainRoomJoined, this, &MainWindowView::focusMessageBox);
    refreshBoxes();
    refreshPanels();
    composer_->messageBox()->setFocus();
}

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
        config::FrmConexion* logic = logic_.openConexion();
        if (!logic)
            return;
        auto* view = findChild<ConexionView*>(QStringLiteral("conexionView"));
        if (!view) {
            view = new ConexionView(*logic, this);
            view->setObjectName(QStringLiteral("conexionView"));
            // Closed with its close box: the next opening loads everything anew.
            connect(view, &ConexionView::discarded, this, [this, view] {
                view->deleteLater();
                logic_.discardConexion();
            });
        }
        view->show();
        view->raise();
        view->activateWindow();
    });
    addPending(archivo, QStringLiteral("Favoritos"));
    addPending(archivo, QStringLiteral("Identificacion fundador"));
    archivo->addSeparator();
    connect(archivo->addAction(QStringLiteral("Reconectar Canal")), &QAction::triggered, this, [this] { logic_.menu().reconnectChannel(); });
    connect(archivo->addAction(QStringLiteral("Desconectar Canal")), &QAction::triggered, this, [this] { logic_.menu().disconnectChannel(); });
    archivo->addSeparator();
    QAction* reconnect = archivo->addAction(QStringLiteral("Reconectar Servidor"));
    connect(reconnect, &QAction::triggered, this, [this] {
        if (!logic_.connection().CurrentServer.isEmpty())
            logic_.ConnectarChat();
    });
    connect(archivo->addAction(QStringLiteral("Desconectar Servidor")), &QAction::triggered, this, [this] { logic_.menu().disconnectServer(); });
    archivo->addSeparator();
    addPending(archivo, QStringLiteral("Cambiar de Nick"));
    archivo->addSeparator();
    addPending(archivo, QStringLiteral("Memos"));
    connect(archivo->addAction(QStringLiteral("Guardar")), &QAction::triggered, this,
            [this] { logic_.saveMainView(); });
    archivo->addSeparator();
    connect(archivo->addAction(QStringLiteral("Cerrar Sub-Salas")), &QAction::triggered, this,
            [this] { logic_.roomWindows().Cierra_Todas(); });
    QAction* close = archivo->addAction(QStringLiteral("Cerrar"));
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
    addPending(acciones, QStringLiteral("Establecer Estado"));
    addPending(acciones, QStringLiteral("Estado Presente"));

    QMenu* herramientas = menuBar()->addMenu(QStringLiteral("&Herramientas"));
    for (const char* entry : {"Opciones", "-", "Iconos", "Adornos", "-", "Contestadora", "Multi Privados", "-",
                              "Opera Sala", "-", "Operador", "Ir a Sala", "Registro"}) {
        const QString caption = QString::fromLatin1(entry);
        if (caption == QStringLiteral("-"))
            herramientas->addSeparator();
        else if (caption == QStringLiteral("Operador")) {
            // Hidden until the own nick is seen as an operator; then it stays.
            operatorAction_ = addPending(herramientas, caption);
            operatorAction_->setVisible(false);
        } else if (caption == QStringLiteral("Ir a Sala"))
            connect(herramientas->addAction(caption), &QAction::triggered, this, [this] { logic_.menu().goToRoom(); });
        else if (caption == QStringLiteral("Opciones"))
            connect(herramientas->addAction(caption), &QAction::triggered, this, [this] {
                if (showOptions_)
                    showOptions_();
            });
        else if (caption == QStringLiteral("Contestadora"))
            connect(herramientas->addAction(caption), &QAction::triggered, this,
                    [this] { logic_.contestador().show(); });
        else
            addPending(herramientas, caption);
    }

    QMenu* mostrar = menuBar()->addMenu(QStringLiteral("&Mostrar"));
    auto* leftGroup = new QActionGroup(this);
    const QStringList leftNames = {QStringLiteral("Chat"), QStringLiteral("Robot"), QStringLiteral("Media Player"),
                                   QStringLiteral("Estado")};
    for (int i = 0; i < leftNames.size(); ++i) {
        QAction* a = mostrar->addAction(leftNames[i]);
        a->setCheckable(true);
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
            if (FrmMain::RightPanel(i) == FrmMain::RightPanel::Rooms)
                logic_.menu().showRoomsPanel();
            else
                logic_.setRightPanel(FrmMain::RightPanel(i));
        });
    }

    QMenu* juego = menuBar()->addMenu(QStringLiteral("&Juego"));
    addPending(juego, QStringLiteral("Tetris"));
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
    roomLabel_ = new QLabel;
    roomLabel_->setObjectName(QStringLiteral("roomLabel"));
    roomLabel_->setTextFormat(Qt::PlainText);
    top->addWidget(new QLabel(QStringLiteral("Nick:")));
    top->addWidget(txtNick_);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Sala:")));
    top->addWidget(roomLabel_, 1);
    top->addWidget(txtChannel_);
    top->addWidget(txtPass_);
    outer->addLayout(top);

    auto* splitter = new QSplitter(Qt::Horizontal);
    left_ = new QStackedWidget;
    if (!chatView_)
        chatView_ = placeholder(QString());
    chatView_->setObjectName(QStringLiteral("DHTMLEdit1"));
    left_->addWidget(chatView_);
    left_->addWidget(placeholder(QStringLiteral("Robot")));
    left_->addWidget(placeholder(QStringLiteral("Media Player")));

    auto* statusPanel = new QWidget;
    auto* statusLayout = new QVBoxLayout(statusPanel);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    status_ = new QPlainTextEdit;
    status_->setObjectName(QStringLiteral("TxTStatus"));
    status_->setReadOnly(true);
    status_->setMaximumBlockCount(int(app::StatusConsole::kDefaultMaxLines));
    status_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtCmd_ = new QLineEdit;
    txtCmd_->setObjectName(QStringLiteral("txtcmd"));
    txtCmd_->setPlaceholderText(QStringLiteral("Comando para el servidor"));
    connect(txtCmd_, &QLineEdit::returnPressed, this, [this] {
        logic_.outgoing().cmdServer_Click(txtCmd_->text());
        txtCmd_->clear();
    });
    statusLayout->addWidget(status_);
    statusLayout->addWidget(txtCmd_);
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
    connect(users_, &UserListView::released, this, [this](int row, Qt::MouseButton button) {
        if (logic_.mainRoom().listReleased(row, button == Qt::RightButton))
            showUserPopup();
    });
    rooms_ = new RoomListPanel;
    connect(&logic_.serverLists(), &app::ServerLists::roomListRow, rooms_->roomModel(), &RoomListModel::addRow);
    connect(&logic_.serverLists(), &app::ServerLists::roomListCleared, rooms_->roomModel(), &RoomListModel::clear);
    right_->addWidget(users_);
    right_->addWidget(rooms_);
    right_->addWidget(makeList({QStringLiteral("Play List")}, QStringLiteral("PlayList")));

    splitter->addWidget(left_);
    splitter->addWidget(right_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({400, 210});
    outer->addWidget(splitter, 1);
    outer->addWidget(buildBottomBar());
    return central;
}

QWidget* MainWindowView::buildBottomBar()
{
    composer_ = new ComposerBar(logic_);
    return composer_;
}

void MainWindowView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && operatorAction_ &&
        logic_.connection().IsOperator)
        operatorAction_->setVisible(true);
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
    const QString nick = logic_.SelectedNick();
    auto* menu = new QMenu(this);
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
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Quien es: ") + nick), &QAction::triggered, this,
            [this] { logic_.mainRoom().popupWhois(); });
    if (logic_.mainRoom().profileAvailable())
        connect(menu->addAction(QStringLiteral("Perfil de : ") + nick), &QAction::triggered, this,
                [this] { logic_.mainRoom().popupProfile(); });
    menu->popup(QCursor::pos());
}

void MainWindowView::refreshBoxes()
{
    txtNick_->setText(logic_.txtNick());
    txtChannel_->setText(logic_.txtChannel());
    txtPass_->setText(logic_.TxtPass());
    roomLabel_->setText(shownPlain(logic_.txtChannel()));
}

void MainWindowView::refreshPanels()
{
    const int l = int(logic_.leftPanel());
    const int r = int(logic_.rightPanel());
    left_->setCurrentIndex(l);
    right_->setCurrentIndex(r);
    leftActions_.value(l)->setChecked(true);
    rightActions_.value(r)->setChecked(true);
}

void MainWindowView::refreshConnection(bool connected)
{
    stateLabel_->setText(connected ? QStringLiteral("Conectado a %1").arg(shownPlain(logic_.connection().CurrentServer))
                                   : QStringLiteral("Desconectado"));
}

}  // namespace quibra::ui
