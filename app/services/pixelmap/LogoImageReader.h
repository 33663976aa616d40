#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace vantor
{
/** Finds and loads the logo drawn into large slices of the pixel maps: the first "*.jpg", else
    "*.png", else "*.jpeg" file of the logo folder (not its subfolders), by name within each
    pattern.

    The folder is the user's, and an image file can declare any size: its header is read first,
    and an image larger than `maxSide` on a side is not decoded, so a damaged or hostile file
    cannot make the export allocate gigabytes. */
struct LogoImageReader
{
    static constexpr int maxSide = 8192;

    /** The width and height a PNG or JPEG stream declares in its header; nothing when the data is
        neither or its header is cut short. Reads the stream from its current position. */
    static std::optional<juce::Point<int>> readDeclaredSize (juce::InputStream& in);

    /** The logo of the folder, or an invalid image when there is no folder, no matching file, or
        the first file is not an image of an allowed size. */
    static juce::Image loadFirstImage (const juce::File& folder);
};
} // namespace vantor
