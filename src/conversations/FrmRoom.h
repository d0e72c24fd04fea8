#pragma once
// A secondary room's window: its chat view, its user list kept in step with
// the membership events the dispatcher hands it, its own composing controls
// and its menus. The widget view draws this state and forwards the user's actions.

#include "conversations/RoomHost.h"
#include "conversations/UserList.h"
#include "display/Renderer.h"
#include "platform/HtmlView.h"

#include <QObject>
#include <QString>

#include <memory>

namespace quibra::conversations {

// The codes a room window dresses its messages with (not saved).
struct RoomStyleCodes {
    QString Bold;
    QString Underline;
    QString ForeColor;
    QString BackColor;
    QString Italic;
};

// Codes of the colour pickers' entries 1..17 (entry 17, and anything out of range, has none).
QString roomForeColorCode(int entry);
QString roomBackColorCode(int entry);

class FrmRoom : public QObject {
    Q_OBJECT
public:
    // `room` is the room's name without "#".
    FrmRoom(RoomHost& host, const QString& room, std::unique_ptr<platform::HtmlView> view,
            QObject* parent = nullptr);
    ~FrmRoom() override;

    // "Canal " + the room in lower case: how the window is found.
    QString caption() const { return caption_; }
    // The room's name without "#" (the caption from its seventh character on).
    QString roomName() const { return caption_.mid(6); }
    bool isClosed() const { return closed_; }

    platform::HtmlView& view() { return *view_; }
    UserList& users() { return users_; }
    const UserList& users() const { return users_; }
    // The count box.
    QString Text1() const { return QString::number(users_.count()); }
    static QString countToolTip() { return QStringLiteral("Usuarios en el canal/ Users in the channels"); }

    // Membership events.
    QString nickclean(const QString& nick);
    bool prefixFlag() const { return prefixFlag_; }
    void NickJoin(const QString& nick, const QString& virtualIp);
    void nickexpulsado(const QString& by, const QString& nick, const QString& room);
    void NickChange(const QString& oldNick, const QString& newNick, const QString& askedFor,
                    const QString& virtualIp);
    void NickClose(const QString& nick, const QString& reason);
    void NickPart(const QString& nick, const QString& room);
    void ignora(const QString& nick, const QString& mode);
    // Adds the names of a names reply (separated by blanks). An empty name
    // ends the list; returns false when that happened.
    bool addNames(const QString& names);

    // Renders one message into this window's view; one that names us is drawn highlighted.
    void New_msg(const QString& html, bool mention = false);
    // Brings the window up (a click on a notification about it).
    void bringUp()
    {
        if (!closed_)
            emit bringUpRequested();
    }

    // The input box and sending.
    QString Text2() const { return text2_; }
    void setText2(const QString& text);
    void sendClicked();  // "Enviar": the text stays in the box
    void enterPressed();  // Enter: sent, then the box is emptied

    // Style buttons and colour pickers.
    const RoomStyleCodes& styleCodes() const { return codes_; }
    void toggleBold();
    void toggleUnderline();
    void toggleItalic();
    QString boldCaption() const { return codes_.Bold.isEmpty() ? QStringLiteral("N") : QStringLiteral("-"); }
    QString underlineCaption() const { return codes_.Underline.isEmpty() ? QStringLiteral("S") : QStringLiteral("-"); }
    QString italicCaption() const { return codes_.Italic.isEmpty() ? QStringLiteral("I") : QStringLiteral("-"); }
    void chooseForeColor(int entry);
    void chooseBackColor(int entry);

    // Menus "Archivo" and "Acciones".
    void save();
    void close();  // "Cerrar" and the close box
    bool RoomScroll() const { return roomScroll_; }
    void toggleScroll();
    void clearView();  // "Limpiar"

    // The user list: a release over `row` (-1 for none) with the right button
    // or not. True when the pop-up menu should open.
    bool listReleased(int row, bool rightButton);
    void listDoubleClicked(int row);
    // Pop-up entries for the nick it was opened on.
    QString ignoreCaption() const { return ignoreCaption_; }
    QString whoisCaption() const { return QStringLiteral("Quien es: ") + popupNick_; }
    void copyNick();
    void mention();
    void toggleIgnore();
    void whois();
    void privateFree();  // "Privado Libre"

signals:
    void text2Changed();
    void stylesChanged();
    void scrollChanged(bool on);
    // The window closed: its view should go away.
    void closed();
    // The view got a message that names us.
    void mentioned();
    void bringUpRequested();

private:
    display::RenderSettings renderSettings() const;
    void render(const QString& html);
    void sendText2();
    QString ownNick() const { return host_.connection().CurrentNick; }
    bool showMovement() const { return host_.options().ShowUserMovement; }

    RoomHost& host_;
    QString caption_;
    std::unique_ptr<platform::HtmlView> view_;
    UserList users_;
    RoomStyleCodes codes_;
    QString text2_;
    bool roomScroll_ = true;
    bool prefixFlag_ = false;
    bool closed_ = false;
    QString popupNick_;
    QString ignoreCaption_;
};

}  // namespace quibra::conversations
