// The fast path-text reader against juce::Path::restoreFromString: the same path, float for
// float (bit patterns, so a -0 or a rounding difference shows), for the text toString writes and
// for every odd text a file could hold.

#include "io/PathTextReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace vantor;

namespace
{
/** Every element of the path with its coordinates as bit patterns, the winding and the bounds:
    stricter than Path's operator==, and NaN coordinates compare equal. */
std::vector<std::uint32_t> fingerprint (const juce::Path& path)
{
    std::vector<std::uint32_t> words { path.isUsingNonZeroWinding() ? 1u : 0u };
    const auto addFloat = [&words] (float value)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        words.push_back (bits);
    };
    for (juce::Path::Iterator it (path); it.next();)
    {
        words.push_back (static_cast<std::uint32_t> (it.elementType) + 1000u);
        for (const auto value : { it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 })
            addFloat (value);
    }
    const auto bounds = path.getBounds();
    for (const auto value : { bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight() })
        addFloat (value);
    return words;
}

juce::Path restoredByJuce (const juce::String& text)
{
    juce::Path path;
    path.restoreFromString (text);
    return path;
}

void expectSameAsJuce (const juce::String& text)
{
    const auto fast = PathTextReader::read (text);
    const auto reference = restoredByJuce (text);
    EXPECT_EQ (fingerprint (fast), fingerprint (reference)) << "text: \"" << text << "\"";
}

float randomCoordinate (juce::Random& random)
{
    // Magnitudes from sub-thousandths (which toString rounds to 0 or "-0") to the reader's limit.
    const float magnitudes[] = { 0.0004f, 0.01f, 1.0f, 100.0f, 1920.0f, 65536.0f, 1.0e6f };
    const float value = random.nextFloat() * magnitudes[random.nextInt (static_cast<int> (std::size (magnitudes)))];
    return random.nextBool() ? -value : value;
}

/** A random path of every element kind, as a slice's rect or mask could be. */
juce::Path randomPath (juce::Random& random)
{
    juce::Path path;
    const int elements = random.nextInt (40);
    for (int i = 0; i < elements; ++i)
    {
        const auto c = [&random] { return randomCoordinate (random); };
        switch (random.nextInt (6))
        {
            case 0: path.startNewSubPath (c(), c()); break;
            case 1: path.lineTo (c(), c()); break;
            case 2: path.quadraticTo (c(), c(), c(), c()); break;
            case 3: path.cubicTo (c(), c(), c(), c(), c(), c()); break;
            case 4: path.closeSubPath(); break;
            default: path.lineTo (c(), c()); path.lineTo (c(), c()); break; // a repeated marker
        }
    }
    if (random.nextInt (4) == 0)
        path.setUsingNonZeroWinding (false);
    return path;
}

TEST (PathTextReader, MatchesJuceOnWhatToStringWrites)
{
    juce::Random random (20240611);
    for (int i = 0; i < 3000; ++i)
    {
        const auto text = randomPath (random).toString();
        juce::Path fast;
        EXPECT_TRUE (PathTextReader::readCanonical (text.toRawUTF8(), fast)) << "text: \"" << text << "\"";
        expectSameAsJuce (text);
    }
}

TEST (PathTextReader, MatchesJuceOnTheShapesSlicesUse)
{
    juce::Path rect, rotated, ellipse, rounded, star;
    rect.addRectangle (12.5f, 7.25f, 300.0f, 200.0f);
    rotated = rect;
    rotated.applyTransform (juce::AffineTransform::rotation (0.3f, 100.0f, 50.0f));
    ellipse.addEllipse (-40.0f, 3.0f, 77.7f, 33.3f);
    rounded.addRoundedRectangle (1.0f, 2.0f, 90.0f, 60.0f, 8.0f);
    star.addStar ({ 500.0f, 500.0f }, 7, 20.0f, 60.0f, 0.1f);
    for (const auto& path : { rect, rotated, ellipse, rounded, star, juce::Path() })
        expectSameAsJuce (path.toString());
}

TEST (PathTextReader, MatchesJuceOnTextOutsideToStringsForm)
{
    const char* const texts[] = {
        "", " ", "a", "a m 1 2 l 3 4 z", "m 1 2 a l 3 4", "z", "z z", "m 1 2 z 5", "m 1 2 z 5 6",
        "1 2 3 4", "l 1 2", "q 1 2 3 4", "c 1 2 3 4 5 6 7 8 9 10 11 12", "m 1", "m 1 2 l 3", "m", "c 1 2 3",
        "  m  1   2  l 3 4  ", "m\t1 2", "m 1\n2 l 3 4", "m 1 2\r\nl 3 4",
        "m -0 -0.0 l -0.000 0", "m 1e3 2E-2 l 1.5e+2 3", "m +1 +2", "m .5 5. l - -", "m 1.2.3 4",
        "m nan inf l -inf NaN", "M 1 2 L 3 4", "mx 1 2 lz 3 4", "m 1x 2y", "m 0x10 7",
        "m 123456789012345678901234567890 0.000000000000000000001", "m 1234567890123456 1.23456789012345678",
        "m 99999999999999999999999999999999999999999 1", "m 007 000.500", "m 3.4028235e38 1e39",
        "m 1 2 l 3 4 ; l 5 6", "m 1 2 l \xc3\xa9 4", "m 1 2 l 3 4\xc2\xa0", "a a m 1 2", "aa m 1 2",
    };
    for (const auto* text : texts)
        expectSameAsJuce (juce::String::fromUTF8 (text));
}

TEST (PathTextReader, ReadsExponentsTooLongForJuceAsInfinityOrZero)
{
    // JUCE alone would overflow an int adding up these exponents; the numbers they name are an
    // infinity and a zero, as the same text with nine-digit exponents reads.
    const auto path = PathTextReader::read ("m 1e99999999999 2 l -3e-00000000099999999999 4");
    EXPECT_EQ (fingerprint (path), fingerprint (restoredByJuce ("m 1e999999999 2 l -3e-999999999 4")));

    juce::Path::Iterator it (path);
    ASSERT_TRUE (it.next());
    EXPECT_TRUE (std::isinf (it.x1) && it.x1 > 0.0f);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.x1, 0.0f);
    EXPECT_EQ (it.y1, 4.0f);
}
} // namespace
