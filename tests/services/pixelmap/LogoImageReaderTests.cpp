/*
 * Tests reading an image's width and height from its header bytes alone, then picking and loading
 * the first image in a folder. Real PNG and JPEG data come from JUCE's encoders, while pngHeader
 * and bytes build hand-made headers; sizeOf wraps any block in a stream and asks readDeclaredSize.
 * The parameterised cases pair each block with the size it must yield, or nullopt where no size
 * can be read. The last test fills a folder step by step to show which file is chosen, and that a
 * refused first file is not replaced by another.
 */
#include <gtest/gtest.h>

#include "TemporaryHome.h"
#include "pixelmap/LogoImageReader.h"

using namespace vantor;

namespace
{
juce::MemoryBlock encode (juce::ImageFileFormat& format, int width, int height)
{
    // The last argument clears the image, so every encoding starts from the same black pixels.
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::MemoryOutputStream out;
    format.writeImageToStream (image, out);
    return out.getMemoryBlock();
}

std::optional<juce::Point<int>> sizeOf (const juce::MemoryBlock& data)
{
    // The stream reads the block in place, so data must outlive the call.
    juce::MemoryInputStream in (data, false);
    return LogoImageReader::readDeclaredSize (in);
}

/** A PNG signature and an IHDR chunk declaring this size, nothing after it. */
juce::MemoryBlock pngHeader (juce::uint32 width, juce::uint32 height)
{
    juce::MemoryOutputStream out;
    for (int byte : { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52 }) // "PNG", "IHDR"
        out.writeByte ((char) byte);
    // Each side is written as four big-endian bytes; a value above the int range keeps its bit
    // pattern through the cast.
    out.writeIntBigEndian ((int) width);
    out.writeIntBigEndian ((int) height);
    return out.getMemoryBlock();
}

TEST (LogoImageReader, ReadsTheSizeOfRealPngAndJpegFiles)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;

    EXPECT_EQ (sizeOf (encode (png, 37, 21)), juce::Point<int> (37, 21));
    EXPECT_EQ (sizeOf (encode (jpeg, 64, 48)), juce::Point<int> (64, 48));
}

struct HeaderCase
{
    const char* name;
    juce::MemoryBlock data;
    std::optional<juce::Point<int>> size;

    // Failure messages show the case name instead of dumping the MemoryBlock.
    friend void PrintTo (const HeaderCase& c, std::ostream* os) { *os << c.name; }
};

juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryOutputStream out;
    for (auto value : values)
        out.writeByte ((char) value);
    return out.getMemoryBlock();
}

class DeclaredSize : public testing::TestWithParam<HeaderCase> {};

TEST_P (DeclaredSize, IsReadFromTheHeaderOnly)
{
    EXPECT_EQ (sizeOf (GetParam().data), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P (
    LogoImageReader, DeclaredSize,
    testing::Values (
        HeaderCase { "HugePng", pngHeader (100000, 100000), juce::Point<int> (100000, 100000) },
        HeaderCase { "PngSideBeyond31Bits", pngHeader (0xFFFFFFFFu, 1), juce::Point<int> (std::numeric_limits<int>::max(), 1) },
        HeaderCase { "PngCutShort", bytes ({ 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0 }), std::nullopt },
        HeaderCase { "JpegAfterAnAppSegment",
                     bytes ({ 0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 1, 2, 0xFF, 0xFF, 0xC2, 0, 11, 8, 0x01, 0x2C, 0x02, 0x58, 3 }),
                     juce::Point<int> (600, 300) },
        HeaderCase { "JpegScanBeforeFrame", bytes ({ 0xFF, 0xD8, 0xFF, 0xDA, 0, 2 }), std::nullopt },
        HeaderCase { "JpegBadLength", bytes ({ 0xFF, 0xD8, 0xFF, 0xE0, 0, 1 }), std::nullopt },
        HeaderCase { "JpegNoMarker", bytes ({ 0xFF, 0xD8, 0x00 }), std::nullopt },
        HeaderCase { "Text", bytes ({ 0x68, 0x65, 0x6C, 0x6C, 0x6F, 0x20, 0x6C, 0x6F, 0x67, 0x6F }), std::nullopt },
        HeaderCase { "Empty", juce::MemoryBlock(), std::nullopt }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (LogoImageReader, TakesTheFirstJpgAndRefusesHugeOrBrokenImages)
{
    TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("logo");
    ASSERT_TRUE (folder.createDirectory());
    // A folder that does not exist yields an invalid image.
    EXPECT_FALSE (LogoImageReader::loadFirstImage (folder.getChildFile ("missing")).isValid());

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    folder.getChildFile ("b.png").replaceWithData (encode (png, 20, 10).getData(), encode (png, 20, 10).getSize());
    folder.getChildFile ("z.jpeg").replaceWithData (encode (jpeg, 8, 8).getData(), encode (jpeg, 8, 8).getSize());
    // With no .jpg present, b.png (width 20) is chosen over z.jpeg.
    EXPECT_EQ (LogoImageReader::loadFirstImage (folder).getWidth(), 20) << "png before jpeg";

    const auto jpg = encode (jpeg, 30, 15);
    folder.getChildFile ("a.jpg").replaceWithData (jpg.getData(), jpg.getSize());
    // Adding a.jpg makes it the choice, with width 30.
    EXPECT_EQ (LogoImageReader::loadFirstImage (folder).getWidth(), 30) << "jpg first";

    const auto huge = pngHeader (100000, 100000);
    folder.getChildFile ("0.jpg").replaceWithData (huge.getData(), huge.getSize());
    // 0.jpg is now first and declares a huge size, so the result is invalid and no other file is
    // tried.
    EXPECT_FALSE (LogoImageReader::loadFirstImage (folder).isValid()) << "the first file alone is tried";
}
} // namespace
