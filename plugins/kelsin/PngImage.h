#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace vantor
{
/** A PNG picture decoded into 8-bit RGBA pixels, rows top to bottom.

    Every colour type is expanded to RGBA (palette and grey to RGB, transparency chunks to alpha),
    16-bit channels are reduced to 8 bits and an opaque alpha is added where the picture has none.
    Damaged data, or a picture larger than maxSide in either direction, decodes to nothing. */
struct PngImage
{
    static constexpr unsigned int maxSide = 4096;

    unsigned int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    static std::optional<PngImage> decode (const void* data, size_t size);

    /** The pixels in the byte order an FFGL host reads thumbnails in: the four bytes of every
        pixel reversed (A, B, G, R in memory). */
    std::vector<unsigned char> toHostOrder() const;
};
} // namespace vantor
