// The thumbnail decoder on any bytes: it decodes or refuses, never crashes, and what it decodes
// holds exactly width × height RGBA pixels within the size limit.

#include "PngImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto image = vantor::PngImage::decode (data, size);
    if (image)
    {
        if (image->width == 0 || image->height == 0 || image->width > vantor::PngImage::maxSide
            || image->height > vantor::PngImage::maxSide || image->rgba.size() != static_cast<size_t> (image->width) * image->height * 4)
            std::abort();
        if (image->toHostOrder().size() != image->rgba.size())
            std::abort();
    }
    return 0;
}
