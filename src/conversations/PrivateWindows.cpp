#include "conversations/PrivateWindows.h"

#include "display/Renderer.h"

namespace quibra::conversations {

PrivateWindows::PrivateWindows(PrivateHost& host, ViewFactory makeView, QObject* parent)
    : QObject(parent), host_(host), makeView_(std::move(makeView))
{
}

FrmPrivado* PrivateWindows::open(const QString& nick)
{
    FrmPrivado* window = add(new FrmPrivado(host_, nick, makeView_(), this));
    emit opened(window);
    return window;
}

FrmPrivado* PrivateWindows::Abre_Privado(const QString& nick)
{
    if (nick.isEmpty())
        return nullptr;
    FrmPrivado* window = find(nick);
    if (!window)
        window = open(nick);
    window->show(true);
    return window;
}

bool PrivateWindows::MsgPrvComming(const QString& nick, const QString& text)
{
    if (text.isEmpty() || nick.isEmpty())
        return true;
    // Senders whose nick holds these words stay refused; only texts are let through.
    if (nick.contains(QStringLiteral("PRIVMSG")) || nick.contains(QStringLiteral("PING")))
        return true;
    if (FrmPrivado* window = find(nick)) {
        window->messageReceived(nick, text);
        return true;
    }
    if (isFull())
        return false;
    QPointer<FrmPrivado> window = open(nick);
    window->messageReceived(nick, text);
    // Shown, without taking the focus from what the user is typing, once its
    // alert is clicked or gone.
    auto showWindow = [window] {
        if (window)
            window->show(false);
    };
    if (host_.options().PrivateAlert)
        host_.ShowAlert(display::plainText(text), FrmPrivado::captionPrefix() + nick, QString(), showWindow);
    else
        showWindow();
    return true;
}

}  // namespace quibra::conversations
