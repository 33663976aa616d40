// The plugins' three exchange-file parsers over whatever the bounded reader accepts: no input may
// crash, hang or exhaust memory in the host.

#include "io/BoundedValueTreeReader.h"
#include "exchange/VantorData.h"

#include <cstddef>
#include <cstdint>

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto tree = BoundedValueTreeReader::read (data, size);
    VantorData::parseSequences (tree);
    VantorData::parseSlices (tree);
    VantorData::parseViews (tree);

    // Read back what was published, as a frame would.
    for (int i = 0; i < VantorData::getNumSequences(); ++i)
        VantorData::getSequenceSlices (i);
    for (int i = 0; i < VantorData::getNumViews(); ++i)
        VantorData::getViewSlices (i);
    return 0;
}
