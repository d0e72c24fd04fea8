/*
 * Sets and clears the away status by sending the line awayLine builds, with an empty text meaning
 * the user is back.
 */
#include "services/AwayStatus.h"

#include "services/ServiceLines.h"

namespace quibra::services {

void EstablecerEstado(ServiceHost& host)
{
    host.dialogs().inputBox(QStringLiteral("Introduce tu nuevo estado.\r\nEn caso de que alquien, procure su estado "
                                           "este se mostrara."),
                            QStringLiteral("Estado"), QString(), [&host](const QString& answer) {
                                if (!answer.isEmpty())
                                    host.send(awayLine(answer));
                            });
}

void EstadoPresente(ServiceHost& host)
{
    host.send(awayLine(QString()));
}

}  // namespace quibra::services
