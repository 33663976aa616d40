// A downloaded update archive comes from the network: reading its entries and the installer
// package from any bytes must neither crash nor exceed the size limit it is given.

#include "update/UpdatePackage.h"

#include <cstddef>
#include <cstdint>

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    juce::MemoryInputStream stream (data, size, false);
    juce::ZipFile archive (stream);

    int installer = -1;
    if (UpdatePackage::check (archive, installer).failed() || installer < 0)
        return 0;

    constexpr juce::int64 limit = 1 << 20;
    juce::MemoryOutputStream unpacked;
    UpdatePackage::copyEntry (archive, installer, unpacked, limit);
    if ((juce::int64) unpacked.getDataSize() > limit)
        __builtin_trap();
    return 0;
}
