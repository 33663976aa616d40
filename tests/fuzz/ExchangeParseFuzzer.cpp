// The plugins' three exchange-file readers over any bytes, straight into their records and
// through the tree parsers: no input may crash, hang or exhaust memory in the host, and both ways
// must publish as many records.

#include "io/BoundedValueTreeReader.h"
#include "exchange/VantorData.h"

#include <array>
#include <cstddef>
#include <cstdint>

using namespace vantor;

namespace
{
std::array<size_t, 3> publishedCounts()
{
    // Read back what was published, as a frame would.
    for (int i = 0; i < VantorData::getNumSequences(); ++i)
        VantorData::getSequenceSlices (Selection::at (i));
    for (int i = 0; i < VantorData::getNumViews(); ++i)
        VantorData::getViewSlices (Selection::at (i));
    return { static_cast<size_t> (VantorData::getNumSequences()), static_cast<size_t> (VantorData::getAllSlices().size()),
             static_cast<size_t> (VantorData::getNumViews()) };
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    VantorData::readSequences (data, size);
    VantorData::readSlices (data, size);
    VantorData::readViews (data, size);
    const auto streamed = publishedCounts();

    const auto tree = BoundedValueTreeReader::read (data, size);
    VantorData::parseSequences (tree);
    VantorData::parseSlices (tree);
    VantorData::parseViews (tree);
    if (publishedCounts() != streamed)
        __builtin_trap();
    return 0;
}
