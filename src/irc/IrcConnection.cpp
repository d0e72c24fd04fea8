#include "irc/IrcConnection.h"

#include "common/WireText.h"

namespace quibra::irc {

using platform::BoxButtons;
using platform::BoxIcon;

IrcConnection::IrcConnection(platform::Socket& socket, platform::Clock& clock, platform::Dialogs& dialogs,
                             ConnectionState& state, QObject* parent)
    : QObject(parent), socket_(socket), clock_(clock), dialogs_(dialogs), state_(state),
      sendQueue_(clock, this, [this](const QByteArray& line) { return writeLine(line); })
{
    connect(&socket_, &platform::Socket::connected, this, &IrcConnection::sockIRC_Connect);
    connect(&socket_, &platform::Socket::readyRead, this, &IrcConnection::sockIRC_DataArrival);
    connect(&socket_, &platform::Socket::closedByPeer, this, &IrcConnection::sockIRC_Close);
    connect(&socket_, &platform::Socket::errorOccurred, this, &IrcConnection::sockIRC_Error);
    connect(&socket_, &platform::Socket::certificateRejected, this, &IrcConnection::certificateRejected);
}

void IrcConnection::display(const QString& text)
{
    if (display_)
        display_(text);
}

bool IrcConnection::ConnectarChat(bool tellFailure)
{
    socket_.close();
    state_.IsConnected = false;
    // A welcome of the old connection says nothing about the new one.
    state_.Registered = false;
    everConnected_ = false;
    lastError_.clear();
    quitSent_ = false;
    certificateRefused_ = false;
    // Nothing of the old connection may leak into the new one: neither a
    // half-received line nor lines still waiting to be handled.
    ++generation_;
    framer_.reset();
    queue_.clear();
    queuedBytes_ = 0;
    sendQueue_.clear();
    backlogToldOnce_ = false;
    closedForUnreadOutput_ = false;
    joinAwaitsWelcome_ = false;

    const quint16 port = quint16(state_.CurrentPort);
    attemptHost_ = state_.CurrentServer;
    attemptPort_ = port;
    const bool started =
        state_.UseTls
            ? socket_.connectToHostEncrypted(state_.CurrentServer, port,
                                             pinned_ ? pinned_(state_.CurrentServer, port) : QString())
            : socket_.connectToHost(state_.CurrentServer, port);
    if (!started) {
        socket_.close();
        if (!tellFailure)
            return false;
        dialogs_.messageBox({QStringLiteral("Un Error Al Tratar De Conectar Al Server."), QStringLiteral("Error"),
                             BoxIcon::Information, BoxButtons::Ok});
        return false;
    }
    return true;
}

namespace {

// Lines that must never wait behind chat: the answer to the server's PING
// (or it drops us) and the farewell (the program ends half a second later).
bool isUrgent(const QString& msg)
{
    return msg.startsWith(QLatin1String("PONG"), Qt::CaseInsensitive) ||
           msg.startsWith(QLatin1String("QUIT"), Qt::CaseInsensitive);
}

}  // namespace

bool IrcConnection::send(const QString& msg)
{
    if (state_.IsConnected) {
        // We leave on purpose: the server closing after this is no loss.
        if (msg.startsWith(QLatin1String("QUIT"), Qt::CaseInsensitive))
            quitSent_ = true;
        switch (sendQueue_.push(text::encodeWireLine(msg) + "\r\n", isUrgent(msg))) {
        case SendQueue::Result::Sent:
        case SendQueue::Result::Queued:
            return true;
        case SendQueue::Result::Refused:
            if (!backlogToldOnce_) {
                backlogToldOnce_ = true;
                display(QStringLiteral("<!> Demasiados mensajes esperando para salir: los nuevos se descartan."));
            }
            return false;
        case SendQueue::Result::WriteFailed:
            if (closedForUnreadOutput_)
                return false;
            break;
        }
    }
    dialogs_.messageBox({QStringLiteral("Ha Ocurrido Un Error al intentar enviar el mensaje. \r\nEstas Desconectado!"),
                         QStringLiteral("Error"), BoxIcon::Information, BoxButtons::Ok});
    return false;
}

bool IrcConnection::writeLine(const QByteArray& line)
{
    if (socket_.bytesToWrite() + line.size() <= kMaxUnsentBytes)
        return socket_.write(line);
    // The server does not read what we send: every further line would only
    // grow our memory. Whatever waits on either side goes with the connection.
    closedForUnreadOutput_ = true;
    closeSocket();
    display(QStringLiteral("<!> El servidor no lee lo que enviamos (mas de 1 MiB pendiente): conexion cerrada."));
    lastError_ = QStringLiteral("El servidor no lee lo que enviamos");
    emit socketFailed();
    emit connectionEnded();
    return false;
}

void IrcConnection::sockIRC_Connect()
{
    state_.IsConnected = true;
    state_.Registered = false;
    everConnected_ = true;
    display(QStringLiteral("<!> Conectado al Servidor !"));
    const QString& nick = state_.CurrentNick;
    const QString& pass = state_.CurrentPassword;
    send(QStringLiteral("PASS ") + pass);
    send(QStringLiteral("NICK ") + nick);
    send(userLine());
    const quint64 generation = generation_;
    clock_.singleShot(1000, this, [this, generation] { joinMainRoom(generation); });
    emit connected();
}

void IrcConnection::closeSocket()
{
    ++generation_;
    joinAwaitsWelcome_ = false;
    socket_.close();
    queue_.clear();
    queuedBytes_ = 0;
    sendQueue_.clear();
    state_.IsConnected = false;
}

QString IrcConnection::userLine() const
{
    return QStringLiteral("USER ") + state_.CurrentNick + QStringLiteral("PASS ") + state_.CurrentPassword +
           socket_.localAddress() + QStringLiteral(" ftakmwo6492 :Quibra Ravude v1");
}

void IrcConnection::joinMainRoom(quint64 generation)
{
    // A reconnect during the wait has its own join.
    if (generation != generation_ || !socket_.isConnected())
        return;
    // A server may still be registering us a second later (InspIRCd takes
    // about that long); it would refuse the JOIN with 451.
    if (!state_.Registered) {
        joinAwaitsWelcome_ = true;
        return;
    }
    send(QStringLiteral("JOIN ") + state_.CurrentChannel);
}

void IrcConnection::sockIRC_DataArrival()
{
    // Enough work queued, in lines or in bytes: leave the rest in the socket
    // (and the kernel) until the queue drains, so a flood cannot fill our memory.
    if (!queueFull()) {
        refill();
        // A continuation already waits for its turn: one slice per turn.
        if (!drainScheduled_)
            drainQueue();
    }
    state_.IsConnected = socket_.isConnected();
}

bool IrcConnection::refill()
{
    if (socket_.bytesAvailable() <= 0)
        return !queue_.empty();
    LineFramer::Result result;
    framer_.feed(socket_.readAll(), result);
    for (int i = 0; i < result.overflows; ++i)
        display(QStringLiteral("<!> Linea recibida demasiado larga (mas de 64 KiB): descartada."));
    for (QByteArray& line : result.lines) {
        queuedBytes_ += line.size();
        queue_.push_back(std::move(line));
    }
    return !queue_.empty();
}

void IrcConnection::drainQueue()
{
    if (draining_)
        return;  // the running drain picks the new lines up
    draining_ = true;
    const quint64 generation = generation_;
    const qint64 start = clock_.elapsedMs();
    while (!queue_.empty() || refill()) {
        // The line leaves the queue before it is handled, so a handler that
        // lets events run can neither lose nor repeat it.
        const QByteArray bytes = std::move(queue_.front());
        queue_.pop_front();
        queuedBytes_ -= bytes.size();
        const bool wasRegistered = state_.Registered;
        if (lineHandler_)
            lineHandler_(text::decodeWireLine(bytes));
        if (generation != generation_)
            break;  // a handler started a new connection
        if (!wasRegistered && state_.Registered) {
            emit welcomed();
            if (generation != generation_)
                break;
        }
        if (joinAwaitsWelcome_ && state_.Registered) {
            // That line was the welcome: the join that waited for it goes now.
            joinAwaitsWelcome_ = false;
            send(QStringLiteral("JOIN ") + state_.CurrentChannel);
        }
        if (clock_.elapsedMs() - start >= sliceBudgetMs_) {
            if ((!queue_.empty() || socket_.bytesAvailable() > 0) && !drainScheduled_) {
                // Let the window breathe; the rest follows on the next turn.
                drainScheduled_ = true;
                clock_.singleShot(0, this, [this] {
                    drainScheduled_ = false;
                    drainQueue();
                    state_.IsConnected = socket_.isConnected();
                });
            }
            break;
        }
    }
    draining_ = false;
}

void IrcConnection::sockIRC_Close()
{
    sendQueue_.clear();
    state_.IsConnected = false;
    emit closedByServer();
    display(QStringLiteral("<!> Desonectado al Servidor !"));
    state_.IsConnected = false;
    emit connectionEnded();
}

void IrcConnection::sockIRC_Error(const QString& description)
{
    sendQueue_.clear();
    lastError_ = description;
    emit socketFailed();
    state_.IsConnected = false;
    emit connectionEnded();
}

void IrcConnection::certificateRejected(const QString& reasons, const QString& fingerprint)
{
    sendQueue_.clear();
    state_.IsConnected = false;
    // The certificate came from the server of the refused attempt, whatever
    // the user chose since.
    const QString server = attemptHost_;
    const quint16 port = attemptPort_;
    const QString where = server + u':' + QString::number(port);
    display(QStringLiteral("<!> Conexion segura rechazada con ") + where + QStringLiteral(": ") + reasons +
            QStringLiteral(". Huella SHA-256 del certificado: ") + fingerprint);
    certificateRefused_ = true;
    lastError_ = reasons;
    emit socketFailed();
    emit connectionEnded();
    if (fingerprint.isEmpty() || !trust_)
        return;
    const quint64 generation = generation_;
    dialogs_.messageBox(
        {QStringLiteral("El certificado del servidor ") + where + QStringLiteral(" no pas\u00f3 la verificaci\u00f3n:\n") +
             reasons + QStringLiteral(".\n\nHuella SHA-256 del certificado:\n") + fingerprint +
             QStringLiteral("\n\nConf\u00ede en \u00e9l solo si sabe que esa es la huella de este servidor "
                            "(pregunte a sus administradores).\n\n\u00bfConfiar en este certificado para ") +
             where + QStringLiteral(" y volver a conectar?"),
         QStringLiteral("Certificado no verificado"), BoxIcon::Warning, BoxButtons::YesNo},
        [this, generation, server, port, fingerprint](platform::BoxAnswer answer) {
            if (answer != platform::BoxAnswer::Yes)
                return;
            if (!trust_(server, port, fingerprint))
                display(QStringLiteral("<!> No se pudo guardar la confianza en el certificado: vale solo hasta que "
                                       "cierre el programa."));
            // Only if the user has not gone elsewhere while the box was open.
            if (generation == generation_ && server == state_.CurrentServer && port == quint16(state_.CurrentPort) &&
                state_.UseTls)
                ConnectarChat();
        });
}

}  // namespace quibra::irc
