// The fast path-text reader against juce::Path::restoreFromString on any ASCII text: both must
// give the same path, float for float (bit patterns), or the fuzzer stops.

#include "io/PathTextReader.h"
#include "io/TextNumbers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace vantor;

namespace
{
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

bool identical (const juce::Path& a, const juce::Path& b)
{
    if (a.isUsingNonZeroWinding() != b.isUsingNonZeroWinding())
        return false;
    juce::Path::Iterator i (a), j (b);
    for (;;)
    {
        const bool more = i.next();
        if (more != j.next())
            return false;
        if (! more)
            break;
        if (i.elementType != j.elementType || ! sameBits (i.x1, j.x1) || ! sameBits (i.y1, j.y1) || ! sameBits (i.x2, j.x2)
            || ! sameBits (i.y2, j.y2) || ! sameBits (i.x3, j.x3) || ! sameBits (i.y3, j.y3))
            return false;
    }
    const auto boundsA = a.getBounds(), boundsB = b.getBounds();
    return sameBits (boundsA.getX(), boundsB.getX()) && sameBits (boundsA.getY(), boundsB.getY())
        && sameBits (boundsA.getRight(), boundsB.getRight()) && sameBits (boundsA.getBottom(), boundsB.getBottom());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Text reaches the reader as well-formed UTF-8 without NULs; the fast form is ASCII only.
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] == 0 || data[i] > 127)
            return 0;

    const auto text = juce::String (reinterpret_cast<const char*> (data), size);
    // JUCE adds up an exponent's digits in an int, so on text with a longer exponent the
    // reference itself would overflow; it reads the cut text, which names the same numbers.
    juce::Path reference;
    reference.restoreFromString (TextNumbers::withBoundedExponents (text));
    if (! identical (PathTextReader::read (text), reference))
        std::abort();
    return 0;
}
