#include "app/Reconnector.h"

namespace quibra::app {

namespace {

QString where(const QString& host, quint16 port)
{
    return host + u':' + QString::number(port);
}

}  // namespace

QString connectFailedText(const QString& host, quint16 port, const QString& why)
{
    return QStringLiteral("No se pudo conectar a ") + where(host, port) + QStringLiteral(": ") + why;
}

Reconnector::Reconnector(platform::Clock& clock, const irc::ConnectionState& connection, Actions actions,
                         QObject* parent)
    : QObject(parent), clock_(clock), connection_(connection), actions_(std::move(actions)),
      timer_(clock.createTimer())
{
    timer_->setSingleShot(true);
    connect(timer_.get(), &platform::Timer::timeout, this, &Reconnector::attemptNow);
}

Reconnector::~Reconnector() = default;

int Reconnector::delaySeconds(int attempt)
{
    static constexpr int kSteps[] = {2, 4, 8, 16, 32};
    if (attempt >= 1 && attempt <= int(std::size(kSteps)))
        return kSteps[attempt - 1];
    return 60;
}

void Reconnector::setState(State state)
{
    state_ = state;
    if (state_ == State::Idle) {
        timer_->stop();
        attempt_ = 0;
    }
    emit stateChanged();
}

void Reconnector::connectionEnded(const Ending& ending)
{
    switch (state_) {
    case State::Waiting:
        // The socket's second report of an ending already handled.
        return;
    case State::Attempting:
        failed(ending);
        if (ending.quitSent) {
            setState(State::Idle);
            return;
        }
        if (ending.certificateRefused) {
            // Every further attempt would meet the same certificate; the
            // user decides about it in the box the connection opens.
            actions_.display(QStringLiteral("<!> Reconexion detenida: el certificado del servidor no paso la "
                                            "verificacion."));
            setState(State::Idle);
            return;
        }
        ++attempt_;
        schedule();
        return;
    case State::Idle:
        // A connection the user started that never got in is told, not retried.
        if (!ending.everConnected)
            failed(ending);
        if (!ending.welcomed || ending.quitSent || ending.certificateRefused)
            return;
        attempt_ = 1;
        schedule();
        return;
    }
}

void Reconnector::failed(const Ending& ending)
{
    const QString why = ending.error.isEmpty() ? QStringLiteral("El servidor cerro la conexion") : ending.error;
    const QString text = connectFailedText(ending.host, ending.port, why);
    actions_.display(QStringLiteral("<!> ") + text);
    actions_.notice(text);
}

void Reconnector::schedule()
{
    const int seconds = delaySeconds(attempt_);
    dueAt_ = clock_.now().addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
    timer_->start(seconds * 1000);
    const QString text = QStringLiteral("Reintentando la conexion con ") +
                         where(connection_.CurrentServer, quint16(connection_.CurrentPort)) +
                         QStringLiteral(" en %1 segundos (intento %2)...").arg(seconds).arg(attempt_);
    setState(State::Waiting);
    actions_.display(QStringLiteral("<!> ") + text);
    // The view hears of the waiting once, under the disconnection; later
    // attempts show there only when they fail.
    if (attempt_ == 1)
        actions_.notice(text);
}

void Reconnector::attemptNow()
{
    if (state_ != State::Waiting)
        return;
    // Never a second connection beside one that is up.
    if (actions_.connectionUp && actions_.connectionUp()) {
        setState(State::Idle);
        return;
    }
    const QString host = connection_.CurrentServer;
    const quint16 port = quint16(connection_.CurrentPort);
    setState(State::Attempting);
    actions_.display(QStringLiteral("<!> Reconectando con ") + where(host, port) +
                     QStringLiteral(" (intento %1)...").arg(attempt_));
    if (actions_.connect())
        return;
    // It could not even start; unless the socket already said so, this
    // attempt has failed like any other.
    if (state_ == State::Attempting)
        connectionEnded({host, port, false, false, false, false, QStringLiteral("No se pudo iniciar la conexion")});
}

void Reconnector::welcomed()
{
    if (state_ != State::Attempting)
        return;
    const QStringList rooms = QStringList{connection_.CurrentChannel} + actions_.rejoinRooms();
    const QString back = QStringLiteral("Reconectado a ") +
                         where(connection_.CurrentServer, quint16(connection_.CurrentPort)) + u'.';
    actions_.display(QStringLiteral("<!> ") + back);
    actions_.display(QStringLiteral("<!> Volviendo a entrar en ") + rooms.join(QStringLiteral(", ")) + u'.');
    actions_.notice(back);
    setState(State::Idle);
}

void Reconnector::cancel()
{
    if (state_ == State::Idle)
        return;
    const bool running = state_ == State::Attempting;
    setState(State::Idle);
    // An attempt half-way must not come up after the user said otherwise.
    if (running && actions_.abort)
        actions_.abort();
    actions_.display(QStringLiteral("<!> Reconexion cancelada."));
}

QString Reconnector::stateText() const
{
    switch (state_) {
    case State::Waiting:
        return QStringLiteral("Reconectando a las %1 (intento %2)").arg(dueAt_).arg(attempt_);
    case State::Attempting:
        return QStringLiteral("Reconectando (intento %1)...").arg(attempt_);
    case State::Idle:
        break;
    }
    return QString();
}

}  // namespace quibra::app
