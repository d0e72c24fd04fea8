#pragma once
// What the user sends: room messages dressed in the user's style, private
// messages, commands typed in a message box or in the command box, and the
// style buttons. A message longer than the server takes goes out in several lines.

#include "app/ChatSession.h"
#include "app/MainRoom.h"
#include "compose/MainComposer.h"
#include "compose/TypedCommand.h"
#include "config/SettingsStore.h"
#include "conversations/PrivateWindows.h"
#include "conversations/RoomWindows.h"

namespace quibra::app {

// What sending needs from the main window.
class OutgoingHost {
public:
    virtual ~OutgoingHost() = default;
    virtual void send(const QString& line) = 0;
    virtual void Abre_Privado(const QString& nick) = 0;
};

class Outgoing {
public:
    Outgoing(ChatSession& session, compose::MainComposer& composer, config::SettingsStore& settings, MainRoom& mainRoom,
             conversations::RoomWindows& rooms, conversations::PrivateWindows& privates, OutgoingHost& host);

    // Sends `says` to `room` with the main window's current style.
    void RoomMsg(const QString& says, const QString& room);
    // Dresses `says` (replaced by the decorated text), sends it to `room` (with
    // "#") and shows the local copy.
    void RoomMsg(QString& says, const QString& room, const QString& bold, const QString& underline,
                 const QString& italic, const QString& foreColor, const QString& backColor);
    // A private message to `nick` (nothing when either is blank).
    void SendMsg(const QString& text, const QString& nick);
    // Sends head + text + tail, in as many lines as the server needs.
    void sendPieces(const QString& head, const QString& text, const QString& tail = {});

    // "Enviar" (or Enter) in the main message box; true when the box should be emptied.
    bool cmdChat_Click(const QString& typed);
    // The command box's hidden "Server" button (or Enter there).
    void cmdServer_Click(const QString& command);
    // A command typed in a message box ("/me", "/msg", "/join", ...), carried out for `place`.
    void runCommand(const compose::TypedLine& line, const compose::CommandPlace& place);

    // Style buttons "N", "S", "I": toggle, then save the settings.
    void toggleBold();
    void toggleUnderline();
    void toggleItalic();

private:
    ChatSession& session_;
    compose::MainComposer& composer_;
    config::SettingsStore& settings_;
    MainRoom& mainRoom_;
    conversations::RoomWindows& rooms_;
    conversations::PrivateWindows& privates_;
    OutgoingHost& host_;
};

}  // namespace quibra::app
