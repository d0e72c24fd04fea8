// Any settings file: reading never fails, and what is written reads back the same.
#include "config/UserSettings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quibra::config;
    UserSettings first;
    parseSettings(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), first);
    UserSettings second;
    parseSettings(formatSettings(first), second);
    UserSettings third;
    parseSettings(formatSettings(second), third);
    if (!(second == third))
        std::abort();  // a save and a load must be stable
    return 0;
}
