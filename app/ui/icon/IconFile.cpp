/*
 * Collects square images as PNG bytes and writes them out as an .ico file. add encodes each image
 * and stores it with its side. toBytes writes the directory and then each PNG in the order the
 * images were added. writeDirectory derives each image's offset from the sizes of the PNGs that
 * come before it.
 */
#include "icon/IconFile.h"

namespace vantor
{
namespace
{
    constexpr short iconResourceType = 1;
    constexpr int bitsPerPixel = 32;

    // The directory stores a side of 256 as 0: the field is a single byte.
    juce::uint8 sideByte (int size)
    {
        // 256 & 0xff gives 0, while 48 stays 48; add rejects anything above 256, so no other size
        // wraps.
        return static_cast<juce::uint8> (size & 0xff);
    }
}

bool IconFile::add (const juce::Image& image)
{
    // All the checks run before encoding, so a rejected image leaves entries untouched.
    if (! image.isValid() || image.getWidth() != image.getHeight() || image.getWidth() > largestSize)
        return false;

    juce::MemoryOutputStream png;
    if (! juce::PNGImageFormat().writeImageToStream (image, png))
        return false;

    entries.push_back ({ image.getWidth(), png.getMemoryBlock() });
    return true;
}

juce::MemoryBlock IconFile::toBytes() const
{
    juce::MemoryOutputStream out;
    writeDirectory (out);

    for (const auto& entry : entries)
        out.write (entry.png.getData(), entry.png.getSize());

    return out.getMemoryBlock();
}

void IconFile::writeDirectory (juce::OutputStream& out) const
{
    // Every value is little-endian, as JUCE's streams write them.
    out.writeShort (0);
    out.writeShort (iconResourceType);
    out.writeShort (static_cast<short> (entries.size()));

    // The first PNG starts right after the 6-byte header and one 16-byte entry per image: with 8
    // images that is 6 + 128 = 134.
    auto offset = directoryHeaderBytes + directoryEntryBytes * static_cast<int> (entries.size());
    for (const auto& entry : entries)
    {
        out.writeByte (static_cast<char> (sideByte (entry.size)));
        out.writeByte (static_cast<char> (sideByte (entry.size)));
        out.writeByte (0); // no palette
        out.writeByte (0);
        out.writeShort (1); // colour planes
        out.writeShort (static_cast<short> (bitsPerPixel));
        out.writeInt (static_cast<int> (entry.png.getSize()));
        out.writeInt (offset);
        offset += static_cast<int> (entry.png.getSize());
    }
}
} // namespace vantor
