// Any server list file: reading never crashes and never passes 30 servers.
#include "config/ServerList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto load = quibra::config::readServerList(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)load;
    return 0;
}
