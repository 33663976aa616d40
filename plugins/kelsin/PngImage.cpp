#include "PngImage.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace vantor
{
namespace
{
/** Everything a read touches lives here, outside the stack frame that libpng's error handler
    jumps back into, so nothing with a destructor is skipped by the jump. */
struct ReadJob
{
    const unsigned char* data = nullptr;
    size_t size = 0, position = 0;
    PngImage image;
    std::vector<png_bytep> rows;
};

void readFromMemory (png_structp png, png_bytep out, png_size_t count)
{
    auto& job = *static_cast<ReadJob*> (png_get_io_ptr (png));
    if (count > job.size - job.position)
        png_error (png, "read past the end of the data");
    std::memcpy (out, job.data + job.position, count);
    job.position += count;
}

/** A damaged picture simply decodes to nothing: errors end the read through the jump without a
    word on the console, and warnings (ancillary chunks, profiles) are not ours to report. */
[[noreturn]] void abandonRead (png_structp png, png_const_charp)
{
    png_longjmp (png, 1);
}

void ignoreWarning (png_structp, png_const_charp) {}

void readRgba (png_structp png, png_infop info, ReadJob& job)
{
    png_read_info (png, info);
    png_set_expand (png);
    png_set_strip_16 (png);
    png_set_gray_to_rgb (png);
    png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling (png);
    png_read_update_info (png, info);

    auto& image = job.image;
    image.width = png_get_image_width (png, info);
    image.height = png_get_image_height (png, info);
    if (png_get_rowbytes (png, info) != static_cast<size_t> (image.width) * 4)
        png_error (png, "unexpected row layout");

    image.rgba.assign (static_cast<size_t> (image.width) * image.height * 4, 0);
    job.rows.resize (image.height);
    for (unsigned int y = 0; y < image.height; ++y)
        job.rows[y] = image.rgba.data() + static_cast<size_t> (y) * image.width * 4;
    png_read_image (png, job.rows.data());
    png_read_end (png, nullptr);
}
} // namespace

std::optional<PngImage> PngImage::decode (const void* data, size_t size)
{
    if (data == nullptr || size < 8 || png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) != 0)
        return std::nullopt;

    ReadJob job;
    job.data = static_cast<const unsigned char*> (data);
    job.size = size;

    png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, abandonRead, ignoreWarning);
    if (png == nullptr)
        return std::nullopt;
    png_infop info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return std::nullopt;
    }

    if (setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_user_limits (png, maxSide, maxSide);
    png_set_read_fn (png, &job, readFromMemory);
    readRgba (png, info, job);
    png_destroy_read_struct (&png, &info, nullptr);
    return std::move (job.image);
}

std::vector<unsigned char> PngImage::toHostOrder() const
{
    auto pixels = rgba;
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4)
        std::reverse (pixels.begin() + static_cast<std::ptrdiff_t> (i), pixels.begin() + static_cast<std::ptrdiff_t> (i) + 4);
    return pixels;
}
} // namespace vantor
