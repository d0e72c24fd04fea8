#pragma once
// "Acciones > Establecer Estado" and "Estado Presente": the away status.

#include "services/ServiceHost.h"

namespace quibra::services {

// Asks for the away text; a non-empty answer sends it (cancel sends nothing).
void EstablecerEstado(ServiceHost& host);
// Back: the bare AWAY line.
void EstadoPresente(ServiceHost& host);

}  // namespace quibra::services
