#include "app/FrmMain.h"

#include "display/Renderer.h"
#include "irc/Messages.h"

#include <QRandomGenerator>

namespace quibra::app {

FrmMain::FrmMain(ChatSession& session, platform::Socket& socket, platform::Clock& clock, platform::Dialogs& dialogs,
                 platform::Desktop& desktop, platform::HtmlView& mainView, QObject* parent)
    : QObject(parent),
      session_(session),
      dialogs_(dialogs),
      desktop_(desktop),
      mainView_(mainView),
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

void FrmMain::New_msg(const QString& tmstr)
{
    const irc::OptionSwitches& o = session_.options;
    display::RenderSettings settings;
    settings.FontSize = o.FontSize;
    settings.SeparateMessages = o.SeparateMessages;
    settings.EmoticonBaseUrl = session_.EmoticonBaseUrl;
    settings.PictureBaseUrl = session_.PictureBaseUrl;
    mainView_.execScript(display::roomViewStatement(tmstr, settings, display::ViewKind::Main),
                         display::scriptLanguage());
    if (o.AutoScroll)
        mainView_.scrollTo(0, 800000000);
}

void FrmMain::clearChat()
{
    mainView_.setDocumentHtml(QString());
}

void FrmMain::MsgPrvComming(const QString& nick, const QString& text)
{
    if (nick.isEmpty() || text.isEmpty())
        return;
    // Stand-in until private windows exist: the message is shown, never lost.
    New_msg(QStringLiteral("<font color=Gray>[Privado de <b>") + irc::messages::escapeAngles(nick) +
            QStringLiteral("</b>]</font>  ") + text + QChar(15));
    emit privateMessage(nick, text);
    if (session_.options.PrivateAlert)
        ShowAlert(text, QStringLiteral("Privado Con : ") + nick, QString());
}

void FrmMain::RoomMsg(const QString& says, const QString& room)
{
    send(QStringLiteral("PRIVMSG ") + room + QStringLiteral(" :") + says);
    if (room.compare(session_.connection.CurrentChannel, Qt::CaseInsensitive) == 0)
        New_msg(QStringLiteral("<b> ") + irc::messages::escapeAngles(session_.connection.CurrentNick) +
                QStringLiteral(" :</B>  ") + says + QChar(15));
}

bool FrmMain::IsIgnored(const QString& nick) const
{
    return session_.ignoreList.IsIgnored(nick, session_.connection.CurrentNick);
}

void FrmMain::SetIgnore(const QString& nick, const QString& mode)
{
    session_.ignoreList.SetIgnore(nick, mode, session_.connection.CurrentNick);
}

void FrmMain::ShowAlert(const QString& body, const QString& title, const QString& /*link*/)
{
    // Until sliding alerts exist, the status bar carries the news.
    display(QStringLiteral("<!> ") + title + QStringLiteral(": ") + body);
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
