/*
 * Feeds any bytes to readDeclaredSize through a stream over the input; only reading the header
 * must not crash.
 */
#include "pixelmap/LogoImageReader.h"

#include <cstddef>
#include <cstdint>

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    const auto declared = LogoImageReader::readDeclaredSize (in);
    if (declared.has_value())
        juce::ignoreUnused (declared->x, declared->y);
    return 0;
}
