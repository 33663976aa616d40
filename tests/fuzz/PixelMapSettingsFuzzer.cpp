#include "FileText.h"
#include "pixelmap/PixelMapSettings.h"

#include <cstddef>
#include <cstdint>

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The file is read as the program reads it: its bytes decoded as a file's text.
    const auto settings = PixelMapSettings::parse (FileText::of (data, size));
    juce::ignoreUnused (settings.toText());
    return 0;
}
