#pragma once
// A private conversation with one nick: its chat view, the input box and
// "Send", and the menu "Archivo". The widget view draws this state and
// forwards the user's actions.

#include "conversations/PrivateHost.h"
#include "display/Renderer.h"
#include "platform/HtmlView.h"

#include <QObject>
#include <QString>

#include <memory>

namespace quibra::conversations {

class FrmPrivado : public QObject {
    Q_OBJECT
public:
    static constexpr int kRetryDelayMs = 500;
    static QString captionPrefix() { return QStringLiteral("Privado Con : "); }
    static QString inputToolTip() { return QStringLiteral("Tu Mensaje/Your Message"); }
    static QString sendToolTip() { return QStringLiteral("Envia/Send"); }

    // Opens the window for `nick`: its view starts with the time it opened.
    FrmPrivado(PrivateHost& host, const QString& nick, std::unique_ptr<platform::HtmlView> view,
               QObject* parent = nullptr);
    ~FrmPrivado() override;

    // "Privado Con : " + the nick: how the window is found.
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // The other user's nick: the caption from its fifteenth character on.
    QString nick() const { return caption_.mid(captionPrefix().size()); }
    bool isClosed() const { return closed_; }

    platform::HtmlView& view() { return *view_; }

    // A received private message.
    void messageReceived(const QString& nick, const QString& text);
    // Renders one line into the view; a refused write is tried once more half a second later.
    void New_msg(const QString& html);

    // The input box and "Send" (Enter sends too).
    QString Text1() const { return text1_; }
    void setText1(const QString& text);
    void sendClicked();

    // Brings the window up in normal state; `activate` also gives it the focus.
    void show(bool activate = true);

    // Menu "Archivo".
    void save();   // "Guardar"
    void close();  // "Cerrar" and the close box: nothing is sent

signals:
    void captionChanged();
    void text1Changed();
    void showRequested(bool activate);
    // The window closed: its view should go away.
    void closed();

private:
    void write(const QString& statement);

    PrivateHost& host_;
    QString caption_;
    std::unique_ptr<platform::HtmlView> view_;
    QString text1_;
    bool closed_ = false;
};

}  // namespace quibra::conversations
