// Any trust file: reading never crashes, keeps only well-formed pins, and
// what it keeps is written back and read again unchanged.
#include "config/CertificateTrust.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using quibra::config::CertificateTrust;
    const auto pins = CertificateTrust::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (auto it = pins.cbegin(); it != pins.cend(); ++it) {
        if (CertificateTrust::normalizeFingerprint(it.value()) != it.value())
            std::abort();
    }
    if (CertificateTrust::parse(CertificateTrust::format(pins)) != pins)
        std::abort();
    return 0;
}
