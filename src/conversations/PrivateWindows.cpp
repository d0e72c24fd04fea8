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

FrmPrivado* PrivateWindows::Abre_Privado(const QString& Whoto)
{
    if (Whoto.isEmpty())
        return nullptr;
    FrmPrivado* window = find(Whoto);
    if (!window)
        window = open(Whoto);
    window->show(true);
    return window;
}

bool PrivateWindows::MsgPrvComming(const QString& Mensajero, const QString& iMensaje)
{
    if (iMensaje.isEmpty() || Mensajero.isEmpty())
        return true;
    // Senders whose nick holds these words stay refused; only texts are let through.
    if (Mensajero.contains(QStringLiteral("PRIVMSG")) || Mensajero.contains(QStringLiteral("PING")))
        return true;
    if (FrmPrivado* window = find(Mensajero)) {
        window->nuevomsg(Mensajero, iMensaje);
        return true;
    }
    if (isFull())
        return false;
    QPointer<FrmPrivado> window = open(Mensajero);
    window->nuevomsg(Mensajero, iMensaje);
    // Shown, without taking the focus from what the user is typing, once its
    // alert is clicked or gone.
    auto showWindow = [window] {
        if (window)
            window->show(false);
    };
    if (host_.options().PrivateAlert)
        host_.ShowAlert(display::plainText(iMensaje), FrmPrivado::captionPrefix() + Mensajero, QString(), showWindow);
    else
        showWindow();
    return true;
}

}  // namespace quibra::conversations
