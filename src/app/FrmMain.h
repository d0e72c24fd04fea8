#pragma once
// The main window's logic: the connection, the status console, the boxes of
// the current nick, room and password, and the panels' state. The widget view
// draws this state and forwards the user's actions.

#include "app/ChatSession.h"
#include "app/IrcLink.h"
#include "app/StatusConsole.h"
#include "irc/CommandDispatcher.h"
#include "irc/IrcConnection.h"
#include "irc/IrcContext.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Socket.h"

#include <QObject>
#include <QStringList>

namespace quibra::app {

class FrmMain : public QObject, public irc::IrcContext {
    Q_OBJECT
public:
    // Left stack (the panel array "Interface") and right stack ("Lista").
    enum class LeftPanel { Chat = 0, Robot = 1, MediaPlayer = 2, Status = 3 };
    enum class RightPanel { Users = 0, Rooms = 1, PlayList = 2 };

    FrmMain(ChatSession& session, platform::Socket& socket, platform::Clock& clock, platform::Dialogs& dialogs,
            platform::Desktop& desktop, QObject* parent = nullptr);

    // IrcContext
    irc::ConnectionState& connection() override { return session_.connection; }
    void send(const QString& msg) override;
    void display(const QString& msg) override;
    void showRoomList() override;

    void ConnectarChat();
    void processCommand(const QString& line);
    // Appends a message to the main room view.
    void New_msg(const QString& html);

    // Connects as a link asks: the link's room and nick (or the current nick).
    void connectToLink(const IrcLink& link);

    QString caption() const { return caption_; }
    const StatusConsole& status() const { return status_; }
    QString txtNick() const { return txtNick_; }
    QString txtChannel() const { return txtChannel_; }
    QString TxtPass() const { return TxtPass_; }
    const QStringList& lstUsers() const { return lstUsers_; }
    LeftPanel leftPanel() const { return leftPanel_; }
    RightPanel rightPanel() const { return rightPanel_; }
    bool isConnected() const { return session_.connection.IsConnected; }

    void setLeftPanel(LeftPanel panel);
    void setRightPanel(RightPanel panel);

    irc::IrcConnection& ircConnection() { return connection_; }

signals:
    void boxesChanged();
    void panelsChanged();
    void captionChanged();
    void connectionChanged(bool connected);
    // A message for the main room view (plain notices until the renderer draws them).
    void mainViewMessage(const QString& html);

private:
    void onClosedByServer();
    void onSocketFailed();

    ChatSession& session_;
    platform::Dialogs& dialogs_;
    platform::Desktop& desktop_;
    StatusConsole status_;
    irc::IrcConnection connection_;
    irc::CommandDispatcher dispatcher_;

    QString caption_ = QStringLiteral("Quibra Ravude v .1");
    QString txtNick_;
    QString txtChannel_;
    QString TxtPass_;
    QStringList lstUsers_;
    LeftPanel leftPanel_ = LeftPanel::Chat;
    RightPanel rightPanel_ = RightPanel::Users;
};

}  // namespace quibra::app
