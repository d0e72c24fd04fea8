#include "conversations/PrivateWindows.h"

#include "display/Renderer.h"

namespace quibra::conversations {

PrivateWindows::PrivateWindows(PrivateHost& host, ViewFactory makeView, QObject* parent)
    : QObject(parent), host_(host), makeView_(std::move(makeView))
{
    slots_.emplace_back();  // slot 0 stays empty for the whole run
}

FrmPrivado* PrivateWindows::at(int slot) const
{
    if (slot < 0 || slot >= slotCount())
        return nullptr;
    FrmPrivado* window = slots_[size_t(slot)];
    return window && !window->isClosed() ? window : nullptr;
}

int PrivateWindows::openCount() const
{
    int n = 0;
    for (int slot = 0; slot < slotCount(); ++slot)
        n += at(slot) ? 1 : 0;
    return n;
}

FrmPrivado* PrivateWindows::findByCaption(const QString& caption) const
{
    // Captions can change, so the walk is the lookup; the table stays small.
    for (int slot = 0; slot < slotCount(); ++slot) {
        FrmPrivado* window = at(slot);
        if (window && window->caption() == caption)
            return window;
    }
    return nullptr;
}

FrmPrivado* PrivateWindows::open(const QString& nick)
{
    const int slot = slotCount();
    auto* window = new FrmPrivado(host_, nick, makeView_(), this);
    slots_.emplace_back(window);
    connect(window, &FrmPrivado::closed, this, [this, slot] { onClosed(slot); });
    emit opened(window);
    return window;
}

void PrivateWindows::onClosed(int slot)
{
    FrmPrivado* window = slots_[size_t(slot)];
    if (!window)
        return;
    slots_[size_t(slot)] = nullptr;
    // The window may still be on the stack of its own close handler.
    window->deleteLater();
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
    if (openCount() >= kMaxOpenWindows)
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
