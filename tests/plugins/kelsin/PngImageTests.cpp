// The thumbnail decoder: every PNG colour type and depth comes out as 8-bit RGBA, the host's byte
// order reverses each pixel, and damaged data decodes to nothing.

#include "PngImage.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstring>

using namespace vantor;

namespace
{
/** A 2 × 1 PNG written by libpng: colour type, depth, the two pixels' raw row, and a palette
    with transparency for palette pictures. */
struct Picture
{
    int colourType;
    int bitDepth;
    std::vector<unsigned char> row;
};

// libpng's write callback. The io pointer is the vector given to png_set_write_fn, so the chunks
// pile up in order into one whole file.
void appendBytes (png_structp png, png_bytep data, png_size_t length)
{
    auto& out = *static_cast<std::vector<unsigned char>*> (png_get_io_ptr (png));
    out.insert (out.end(), data, data + length);
}

// All output already lands in memory, so the flush callback has nothing to do.
void flushNothing (png_structp) {}

// Builds a one-row PNG of `width` pixels in memory. It returns an empty vector if libpng fails,
// which the tests catch with ASSERT_FALSE (bytes.empty()).
std::vector<unsigned char> encode (const Picture& picture, unsigned int width = 2)
{
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct (png);
    // libpng reports errors by jumping back here. Both structs are freed and the empty result
    // marks the failure.
    if (setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_write_struct (&png, &info);
        return {};
    }
    png_set_write_fn (png, &bytes, appendBytes, flushNothing);
    png_set_IHDR (png, info, width, 1, picture.bitDepth, picture.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                  PNG_FILTER_TYPE_DEFAULT);
    // Palette index 0 gets alpha 128 and index 1 gets 255, so the row { 0, 1 } must decode to 10,
    // 20, 30, 128 then 200, 100, 50, 255.
    if (picture.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        png_color palette[] = { { 10, 20, 30 }, { 200, 100, 50 } };
        png_byte alpha[] = { 128, 255 };
        png_set_PLTE (png, info, palette, 2);
        png_set_tRNS (png, info, alpha, 2, nullptr);
    }
    png_write_info (png, info);
    auto row = picture.row;
    // Pads the row to 8 bytes a pixel, the size of 16-bit RGBA, so every case's short row is long
    // enough. For example, Grey1's { 0x40 } becomes 16 bytes whose first two bits are 0 and 1. An
    // empty row becomes all zeros.
    row.resize (static_cast<size_t> (width) * 8, 0);
    png_write_row (png, row.data());
    // Writes the closing chunk. Without it the file would end early and decode would refuse it.
    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    return bytes;
}

struct DecodeCase
{
    const char* name;
    Picture picture;
    // The expected decode, four bytes a pixel, pixel 0 first.
    std::array<unsigned char, 8> rgba; // both pixels
};

const DecodeCase decodeCases[] = {
    { "Rgba8", { PNG_COLOR_TYPE_RGB_ALPHA, 8, { 1, 2, 3, 4, 250, 251, 252, 253 } }, { 1, 2, 3, 4, 250, 251, 252, 253 } },
    { "Rgb8GetsOpaqueAlpha", { PNG_COLOR_TYPE_RGB, 8, { 1, 2, 3, 200, 100, 50 } }, { 1, 2, 3, 255, 200, 100, 50, 255 } },
    { "Grey8", { PNG_COLOR_TYPE_GRAY, 8, { 7, 240 } }, { 7, 7, 7, 255, 240, 240, 240, 255 } },
    { "GreyAlpha8", { PNG_COLOR_TYPE_GRAY_ALPHA, 8, { 9, 99, 180, 0 } }, { 9, 9, 9, 99, 180, 180, 180, 0 } },
    // Two 1-bit pixels, black and white, in the top bits of one byte.
    { "Grey1", { PNG_COLOR_TYPE_GRAY, 1, { 0x40 } }, { 0, 0, 0, 255, 255, 255, 255, 255 } },
    { "PaletteWithTransparency", { PNG_COLOR_TYPE_PALETTE, 8, { 0, 1 } }, { 10, 20, 30, 128, 200, 100, 50, 255 } },
    // 16-bit channels keep their high byte.
    { "Rgb16", { PNG_COLOR_TYPE_RGB, 16, { 0xAB, 0xCD, 0x12, 0x34, 0xFF, 0x00, 0x00, 0xFF, 0x80, 0x80, 0x7F, 0xFF } },
      { 0xAB, 0x12, 0xFF, 255, 0x00, 0x80, 0x7F, 255 } },
};

// Makes gtest print a failing case by its name rather than as raw bytes.
void PrintTo (const DecodeCase& row, std::ostream* out)
{
    *out << row.name;
}

class PngDecodeTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P (PngDecodeTest, GivesEightBitRgba)
{
    const auto& row = GetParam();
    const auto bytes = encode (row.picture);
    ASSERT_FALSE (bytes.empty());

    // Decodes the bytes libpng wrote, so the check covers the decoder rather than a hand-made
    // file.
    const auto image = PngImage::decode (bytes.data(), bytes.size());
    ASSERT_TRUE (image.has_value());
    EXPECT_EQ (image->width, 2u);
    EXPECT_EQ (image->height, 1u);
    EXPECT_EQ (image->rgba, std::vector<unsigned char> (row.rgba.begin(), row.rgba.end()));
}

// Each test takes its case's name as suffix, so names must stay unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P (ColourTypes, PngDecodeTest, testing::ValuesIn (decodeCases),
                          [] (const testing::TestParamInfo<DecodeCase>& info) { return std::string (info.param.name); });

TEST (PngImage, HostOrderReversesEveryPixel)
{
    PngImage image;
    image.width = 2;
    image.height = 1;
    image.rgba = { 1, 2, 3, 4, 5, 6, 7, 8 };
    // Each group of four bytes is reversed in place: 1, 2, 3, 4 becomes 4, 3, 2, 1.
    EXPECT_EQ (image.toHostOrder(), (std::vector<unsigned char> { 4, 3, 2, 1, 8, 7, 6, 5 }));
}

TEST (PngImage, DamagedDataDecodesToNothing)
{
    const auto good = encode ({ PNG_COLOR_TYPE_RGB_ALPHA, 8, { 1, 2, 3, 4, 5, 6, 7, 8 } });
    // The intact file must decode first, so each failure below comes from the damage alone.
    ASSERT_TRUE (PngImage::decode (good.data(), good.size()).has_value());

    EXPECT_FALSE (PngImage::decode (nullptr, 0).has_value());
    EXPECT_FALSE (PngImage::decode (good.data(), 7).has_value()) << "shorter than the signature";
    // Every cut keeps at least the 8-byte signature but loses bytes after it.
    for (const size_t length : { size_t { 8 }, size_t { 20 }, good.size() / 2, good.size() - 13 })
        EXPECT_FALSE (PngImage::decode (good.data(), length).has_value()) << "cut to " << length << " bytes";

    auto wrongSignature = good;
    // Changes one signature byte and leaves the rest of the file intact.
    wrongSignature[1] = 'X';
    EXPECT_FALSE (PngImage::decode (wrongSignature.data(), wrongSignature.size()).has_value());

    auto damagedHeader = good;
    damagedHeader[16] ^= 0xFF; // the width, which the header's checksum no longer matches
    EXPECT_FALSE (PngImage::decode (damagedHeader.data(), damagedHeader.size()).has_value());
}

TEST (PngImage, RefusesPicturesBeyondTheSizeLimit)
{
    // One pixel wider than maxSide. The encode must succeed so that the refusal tested comes from
    // decode alone.
    const auto wide = encode ({ PNG_COLOR_TYPE_GRAY, 8, {} }, PngImage::maxSide + 1);
    ASSERT_FALSE (wide.empty());
    EXPECT_FALSE (PngImage::decode (wide.data(), wide.size()).has_value());
}
} // namespace
