#pragma once

#include "io/XmlFileReader.h"
#include "setup/OutputSetupReader.h"

#include <benchmark/benchmark.h>

namespace vantor
{
/** What an output-setup import does at its core: read and parse the file once, then take the
    screens and the composition size. The number of screens read. */
inline int importSetupOnce (const juce::File& file)
{
    const auto document = XmlFileReader::parseFile (file);
    auto screens = readOutputSetupScreens (document.get());
    auto size = readCompositionSize (document.get());
    benchmark::DoNotOptimize (screens.getRawDataPointer());
    benchmark::DoNotOptimize (size);
    return screens.size();
}
} // namespace vantor
