#pragma once

#include <cstddef>

namespace vantor
{
/** The source build's thumbnail as a PNG file, embedded at build time (ThumbnailMaker). */
extern const unsigned char kelsinThumbnailPng[];
extern const std::size_t kelsinThumbnailPngSize;
} // namespace vantor
