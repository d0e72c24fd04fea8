/*
 * Carries out the main window's room and server menu commands by combining the shared ChatSession
 * connection state, the main room's list and view, and the MenuHost's socket, panel and room-box
 * calls. ChannelChange is the room switch inside one connection: PART, empty the main room, JOIN
 * whatever the room box holds, then record it; reconnectChannel and goToRoom fill the box first
 * and then reuse it. zuvRiduRoom and Nuevo_Canal instead close the socket, rewrite CurrentChannel,
 * CurrentServer, CurrentPort and UseTls, and only then call ConnectarChat, which reads them.
 * Dialog answers come back through callbacks, so requestClose and goToRoom act only when the user
 * answers.
 */
#include "app/MenuActions.h"

#include "common/Text.h"

namespace quibra::app {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

MenuActions::MenuActions(ChatSession& session, platform::Dialogs& dialogs, platform::Clock& clock,
                         MainRoom& mainRoom, ServerLists& lists, MenuHost& host, QObject* parent)
    : QObject(parent), session_(session), dialogs_(dialogs), clock_(clock), mainRoom_(mainRoom), lists_(lists),
      host_(host)
{
}

// The same bracketed farewell text that Outgoing::runCommand builds, here as a complete QUIT line.
QString MenuActions::farewell() const
{
    return QStringLiteral("QUIT :Quibra Ravude [") + session_.FarewellAddress + QStringLiteral(" Bye :D ]");
}

void MenuActions::requestClose(std::function<void()> quit)
{
    // Not connected: only a confirmation, no QUIT line, and quit runs at once on Yes.
    if (!session_.connection.IsConnected) {
        dialogs_.messageBox({QStringLiteral("\u00bfDesea terminar la aplicacion?"), QStringLiteral("Confirme por favor"),
                             BoxIcon::Question, BoxButtons::YesNo},
                            [this, quit](BoxAnswer answer) {
                                if (answer != BoxAnswer::Yes)
                                    return;
                                host_.stopReconnecting();
                                quit();
                            });
        return;
    }
    dialogs_.messageBox({QStringLiteral("\u00bf ") + session_.connection.CurrentNick +
                             QStringLiteral(" deseas desconectar y salir?"),
                         QStringLiteral("Confirma Por Favor"), BoxIcon::Question, BoxButtons::YesNo},
                        [this, quit](BoxAnswer answer) {
                            if (answer != BoxAnswer::Yes)
                                return;
                            host_.stopReconnecting();
                            // IsConnected does not decide whether the QUIT is written; only the
                            // socket's own connected state does.
                            if (host_.socketConnected())
                                host_.send(farewell());
                            mainRoom_.list().clear();
                            // Half a second for the QUIT line to leave, then the end.
                            clock_.singleShot(500, this, quit);
                        });
}

void MenuActions::ChannelChange()
{
    irc::ConnectionState& c = session_.connection;
    // PART names CurrentChannel, the room actually joined, while JOIN takes the room box;
    // CurrentChannel is updated afterwards so the next change leaves the new room. Example: in #a
    // with #b in the box, this sends PART #a, JOIN #b and records #b.
    host_.send(QStringLiteral("PART ") + c.CurrentChannel);
    mainRoom_.list().clear();
    mainRoom_.clearChat();
    const QString room = host_.txtChannel();
    host_.send(QStringLiteral("JOIN ") + room);
    c.CurrentChannel = room;
    // Desaparece: the user list shows again, empty until the names arrive.
    host_.showUsersPanel();
    host_.setRoomBox(room);
}

void MenuActions::reconnectChannel()
{
    if (!session_.connection.IsConnected)
        return;
    // Putting the current room into the box makes ChannelChange leave and rejoin that same room.
    host_.setRoomBox(session_.connection.CurrentChannel);
    ChannelChange();
}

void MenuActions::disconnectChannel()
{
    // Parts the room named in the box, not CurrentChannel, and leaves CurrentChannel as it is.
    if (host_.socketConnected())
        host_.send(QStringLiteral("PART ") + host_.txtChannel());
}

void MenuActions::disconnectServer()
{
    // The user wants to be off: no attempt comes back.
    host_.stopReconnecting();
    if (host_.socketConnected())
        host_.send(farewell());
}

void MenuActions::goToRoom()
{
    dialogs_.inputBox(QStringLiteral("Introduce el nombre del canal."), QStringLiteral("Conectar a "), QString(),
                      [this](const QString& answer) {
                          // A cancelled or empty answer changes nothing.
                          if (answer.isEmpty())
                              return;
                          // The "#" is added here and the name lowered and trimmed, so typing
                          // "Amigos " joins "#amigos".
                          host_.setRoomBox(QStringLiteral("#") + answer.toLower().trimmed());
                          ChannelChange();
                      });
}

void MenuActions::zuvRiduRoom()
{
    // While a lost connection is being tried again the user is still in a
    // session: moving to the room is what they ask for.
    if (!session_.connection.IsConnected && !host_.reconnecting()) {
        dialogs_.messageBox({QStringLiteral("Debes estar Conectado"), QString(), BoxIcon::None, BoxButtons::Ok}, {});
        return;
    }
    mainRoom_.clearChat();
    mainRoom_.list().clear();
    host_.closeSocket();
    irc::ConnectionState& c = session_.connection;
    c.CurrentChannel = QStringLiteral("#zuv_ridu");
    c.CurrentServer = session_.ZuvRiduServer;
    // This room always uses plain port 6667 without TLS, whatever the previous server used.
    c.CurrentPort = 6667;
    c.UseTls = false;
    host_.ConnectarChat();
    // Set after ConnectarChat, as in Nuevo_Canal, so this text is what the box ends up showing.
    host_.setRoomBox(QStringLiteral("#ZuV_ridu"));
}

void MenuActions::Nuevo_Canal(const QString& room, const QString& server, quint16 port)
{
    mainRoom_.clearChat();
    mainRoom_.list().clear();
    irc::ConnectionState& c = session_.connection;
    if (c.IsConnected)
        host_.closeSocket();
    const QString host = text::trimSpaces(server);
    // TLS belongs to the server it was chosen for; another one is plain.
    if (host != c.CurrentServer || port != quint16(c.CurrentPort))
        c.UseTls = false;
    c.CurrentChannel = text::trimSpaces(room);
    c.CurrentServer = host;
    c.CurrentPort = qint16(port);
    host_.ConnectarChat();
    // After connecting, which fills the room box from CurrentChannel.
    host_.setRoomBox(room);
}

void MenuActions::about()
{
    const QStringList lines = {
        QStringLiteral("Nombre de Aplicacion : Quibra Ravude"),
        QStringLiteral("Descripcion de Aplication: Aplicacion  Cliente/Servidor para conversar en los chat irc. "
                       "Interfaz amigable facil de usar."),
        QStringLiteral("Vercion de Aplication: 2.0"),
        QStringLiteral("Desarrollador: Zuv_Tirabol_Ridu"),
        QStringLiteral("Empresa: Zuv_Software"),
        QStringLiteral("Mensaje: Saludos, Gracias Por Apoyar mis productos "),
        QStringLiteral("recuerden usar con moderacion y respetar a los demas "),
        QStringLiteral("usuarios. Usenlo bajo su Responsabilidad."),
    };
    // Each line of the about text is joined with CRLF into one message body.
    dialogs_.messageBox({lines.join(QStringLiteral("\r\n")), QStringLiteral("Sobre Mi"), BoxIcon::Information,
                         BoxButtons::Ok},
                        {});
}

void MenuActions::showRoomsPanel()
{
    host_.showRoomList();
    // Emptied before LIST is asked so the replies fill a fresh list; when not connected the panel
    // just shows an empty list.
    lists_.clearRoomList();
    if (session_.connection.IsConnected)
        host_.send(QStringLiteral("LIST"));
}

}  // namespace quibra::app
