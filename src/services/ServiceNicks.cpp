/*
 * Compares a nick with a service nick, ignoring letter case.
 */
#include "services/ServiceNicks.h"

namespace quibra::services {

bool isService(const QString& nick, const QString& service)
{
    return nick.compare(service, Qt::CaseInsensitive) == 0;
}

}  // namespace quibra::services
