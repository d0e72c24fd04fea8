#include "app/FrmMain.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace quibra::app {

FrmMain::FrmMain(ChatSession& session, platform::Socket& socket, platform::Clock& clock, platform::Dialogs& dialogs,
                 platform::Desktop& desktop, QObject* parent)
    : QObject(parent),
      session_(session),
      dialogs_(dialogs),
      desktop_(desktop),
      connection_(socket, clock, dialogs, session.connection),
      dispatcher_(*this)
{
    connection_.setDisplay([this](const QString& text) { display(text); });
    connection_.setLineHandler([this](const QString& line) { processCommand(line); });
    connect(&connection_, &irc::IrcConnection::closedByServer, this, &FrmMain::onClosedByServer);
    connect(&connection_, &irc::IrcConnection::socketFailed, this, &FrmMain::onSocketFailed);
    connect(&connection_, &irc::IrcConnection::connected, this, [this] { emit connectionChanged(true); });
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

void FrmMain::New_msg(const QString& html)
{
    emit mainViewMessage(html);
}

void FrmMain::ConnectarChat()
{
    lstUsers_.clear();
    const irc::ConnectionState& c = session_.connection;
    txtNick_ = c.CurrentNick;
    txtChannel_ = c.CurrentChannel;
    TxtPass_ = c.CurrentPassword;
    emit boxesChanged();
    connection_.ConnectarChat();
}

void FrmMain::connectToLink(const IrcLink& link)
{
    irc::ConnectionState& c = session_.connection;
    c.CurrentServer = link.host;
    c.CurrentPort = qint16(link.port);
    c.CurrentChannel = link.room.toLower();
    if (!link.nick.isEmpty())
        c.CurrentNick = link.nick;
    if (c.CurrentNick.isEmpty())
        c.CurrentNick = QStringLiteral("Invitado%1").arg(QRandomGenerator::global()->bounded(1000, 10000));
    ConnectarChat();
}

void FrmMain::setLeftPanel(LeftPanel panel)
{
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
    New_msg(QStringLiteral("<center><font color=silver>{<b> ") + session_.connection.CurrentNick +
            QStringLiteral(" has sido desconectado.</b></font></center>"));
    emit connectionChanged(false);
}

void FrmMain::onSocketFailed()
{
    New_msg(QStringLiteral("<center><font color=silver><b>Desconectado</b></font></center>"));
    display(QStringLiteral("<!> Desconectado"));
    emit connectionChanged(false);
}

}  // namespace quibra::app
