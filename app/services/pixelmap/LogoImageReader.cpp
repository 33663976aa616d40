/*
 * Recognises a PNG or JPEG by its first bytes and reads only the width and height its header
 * declares, walking JPEG marker segments up to the frame header. loadFirstImage picks the logo
 * file and checks that declared size against maxSide. Only then does it rewind the stream and hand
 * it to JUCE's decoder.
 */
#include "pixelmap/LogoImageReader.h"

namespace vantor
{
namespace
{
    // Compared byte for byte with the first eight bytes of the stream in readDeclaredSize.
    constexpr juce::uint8 pngSignature[] { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };

    // Reads the most significant byte first, so 0x01 0x00 gives 256; nothing when the stream ends
    // early.
    std::optional<int> readBigEndian (juce::InputStream& in, int numBytes)
    {
        juce::int64 value = 0;
        for (int i = 0; i < numBytes; ++i)
        {
            juce::uint8 byte = 0;
            if (in.read (&byte, 1) != 1)
                return std::nullopt;
            value = (value << 8) | byte;
        }
        // A PNG side is 31 bits at most; anything larger is refused by the size check anyway.
        return (int) juce::jmin<juce::int64> (value, std::numeric_limits<int>::max());
    }

    // Expects the stream at the PNG signature, as readDeclaredSize leaves it, and steps over the
    // signature and the IHDR length field before checking the chunk type.
    std::optional<juce::Point<int>> readPngSize (juce::InputStream& in)
    {
        // The signature, then the first chunk, IHDR: its length, its type, width and height.
        if (! in.setPosition (in.getPosition() + 8 + 4))
            return std::nullopt;

        char type[4] {};
        if (in.read (type, 4) != 4 || juce::String (type, 4) != "IHDR")
            return std::nullopt;

        const auto width = readBigEndian (in, 4);
        const auto height = readBigEndian (in, 4);
        if (! width || ! height)
            return std::nullopt;
        return juce::Point<int> (*width, *height);
    }

    bool isStartOfFrame (int marker)
    {
        // SOF0 to SOF15, without DHT (C4), JPG (C8) and DAC (CC).
        return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    }

    // Expects the stream at the start-of-image marker and reads segment by segment; a segment with
    // a length that is not a frame header is skipped whole.
    std::optional<juce::Point<int>> readJpegSize (juce::InputStream& in)
    {
        in.skipNextBytes (2); // start of image

        while (! in.isExhausted())
        {
            juce::uint8 byte = 0;
            if (in.read (&byte, 1) != 1 || byte != 0xFF)
                return std::nullopt;

            int marker = 0xFF;
            // Repeated 0xFF bytes before a marker are fill and are skipped until the marker byte
            // itself.
            while (marker == 0xFF)
            {
                if (in.read (&byte, 1) != 1)
                    return std::nullopt;
                marker = byte;
            }

            // These markers carry no length field, so the next marker follows directly.
            const bool standsAlone = marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7);
            if (standsAlone)
                continue;

            // The frame header comes before the scan; past it, there is no size to find.
            if (marker == 0xD9 || marker == 0xDA)
                return std::nullopt;

            const auto length = readBigEndian (in, 2);
            // The length counts its own two bytes, so a value below 2 means the segment is
            // malformed; the skip further down passes the remaining length - 2 bytes.
            if (! length || *length < 2)
                return std::nullopt;

            if (isStartOfFrame (marker))
            {
                in.skipNextBytes (1); // sample precision
                const auto height = readBigEndian (in, 2);
                const auto width = readBigEndian (in, 2);
                if (! width || ! height)
                    return std::nullopt;
                return juce::Point<int> (*width, *height);
            }

            in.skipNextBytes (*length - 2);
        }

        return std::nullopt;
    }
}

std::optional<juce::Point<int>> LogoImageReader::readDeclaredSize (juce::InputStream& in)
{
    // Peeks at eight bytes and rewinds, so each parser starts at the position the caller gave.
    const auto start = in.getPosition();
    juce::uint8 head[8] {};
    const auto got = in.read (head, (int) sizeof (head));
    in.setPosition (start);

    if (got == (int) sizeof (head) && std::equal (std::begin (pngSignature), std::end (pngSignature), head))
        return readPngSize (in);

    if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8)
        return readJpegSize (in);

    return std::nullopt;
}

juce::Image LogoImageReader::loadFirstImage (const juce::File& folder)
{
    if (! folder.isDirectory())
        return {};

    juce::Array<juce::File> candidates;
    for (auto pattern : { "*.jpg", "*.png", "*.jpeg" })
    {
        auto files = folder.findChildFiles (juce::File::findFiles, false, pattern);
        files.sort();
        candidates.addArray (files);
    }

    if (candidates.isEmpty())
        return {};

    juce::FileInputStream in (candidates.getFirst());
    if (! in.openedOk())
        return {};

    const auto size = readDeclaredSize (in);
    // The check runs on the declared size, before decoding, so an oversized file is refused
    // without allocating its pixels.
    if (! size || size->x < 1 || size->y < 1 || size->x > maxSide || size->y > maxSide)
        return {};

    // Header parsing moved the stream; the decoder needs it from the start.
    in.setPosition (0);
    return juce::ImageFileFormat::loadFrom (in);
}
} // namespace vantor
