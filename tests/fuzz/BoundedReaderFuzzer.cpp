#include "io/BoundedValueTreeReader.h"

#include <cstddef>
#include <cstdint>

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto tree = BoundedValueTreeReader::read (data, size);
    if (tree.isValid())
    {
        // Whatever was accepted must serialise again without trouble.
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
    }
    return 0;
}
