#include "pixelmap/PixelMapSettings.h"

#include <cstddef>
#include <cstdint>

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The file is read as the program reads it: its bytes taken as text, whatever they hold.
    const auto settings = PixelMapSettings::parse (juce::String::createStringFromData (data, (int) size));
    juce::ignoreUnused (settings.toText());
    return 0;
}
