#pragma once
// The main room: its chat view, its user list, the window caption that
// counts its users, and the pop-up menu of its list.

#include "app/ChatSession.h"
#include "conversations/ChatTranscript.h"
#include "conversations/UserList.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/HtmlView.h"

#include <QObject>

namespace quibra::app {

// What the main room needs from the window that holds it.
class MainRoomHost {
public:
    virtual ~MainRoomHost() = default;
    virtual void send(const QString& line) = 0;
    virtual void display(const QString& text) = 0;
    virtual bool IsIgnored(const QString& nick) const = 0;
    virtual void SetIgnore(const QString& nick, const QString& mode) = 0;
    virtual void Abre_Privado(const QString& nick) = 0;
    // The room box: the current room with its "#".
    virtual QString txtChannel() const = 0;
    // The time in front of shown messages and the logs, both by the options.
    virtual conversations::ChatTranscript& transcript() = 0;
};

class MainRoom : public QObject {
    Q_OBJECT
public:
    MainRoom(ChatSession& session, platform::HtmlView& view, platform::Dialogs& dialogs, platform::Desktop& desktop,
             MainRoomHost& host, QObject* parent = nullptr);

    platform::HtmlView& view() { return view_; }
    // ListView1: the users of the main room.
    conversations::UserList& list() { return list_; }
    const conversations::UserList& list() const { return list_; }

    // Renders a message into the view; one that names us is drawn highlighted.
    void New_msg(const QString& html, bool mention = false);
    // "Limpiar Chat": an empty view.
    void clearChat();

    // "[Quibra Ravude v .1][ room ][ users ]", following the user count.
    QString caption() const { return caption_; }

    // The list: a release over `row` (-1: none); true when the pop-up should open.
    bool listReleased(int row, bool rightButton);
    // A click on an entry: its nick goes to the operator tools' user box.
    void listClicked(int row);
    void listDoubleClicked(int row);
    // Pop-up entries acting on SelectedNick.
    QString ignoreCaption() const;
    void popupPrivateFree();  // "Privado Libre"
    void popupCopyNick();     // "Copiar Nick"
    void popupIgnore();       // "Ignorar a: " / "Designorar a: "
    void popupWhois();        // "Quien es: "
    bool profileAvailable() const;
    void popupProfile();      // "Perfil de : "
    // "Ignorar Sala" / "Designorar Sala": every user of the room.
    void ignoreRoom(bool ignore);

signals:
    void captionChanged();
    // The view got a message.
    void viewMessage();
    // The view got a message that names us.
    void mentioned();
    // An entry of the list was clicked.
    void entryClicked(const QString& nick);

private:
    ChatSession& session_;
    platform::HtmlView& view_;
    platform::Dialogs& dialogs_;
    platform::Desktop& desktop_;
    MainRoomHost& host_;
    conversations::UserList list_;
    QString caption_ = QStringLiteral("Quibra Ravude v .1");
};

}  // namespace quibra::app
