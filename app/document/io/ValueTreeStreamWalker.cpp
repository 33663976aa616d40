#include "io/ValueTreeStreamWalker.h"

#include "io/Utf8Text.h"
#include "io/ValueTreeStreamForm.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace vantor
{
namespace
{
using namespace ValueTreeStreamForm;

/** A cursor over the input that fails instead of reading past its end. Once failed, every
    further read fails too, so callers can check once at the end of a unit. */
class Cursor
{
public:
    Cursor (const juce::uint8* start, size_t size) : data (start), remaining (size) {}

    bool failed() const noexcept { return hasFailed; }
    size_t bytesLeft() const noexcept { return remaining; }
    void fail() noexcept { hasFailed = true; remaining = 0; }

    std::optional<juce::uint8> byte()
    {
        if (remaining < 1) return fail(), std::nullopt;
        --remaining;
        return *data++;
    }

    /** A NUL-terminated UTF-8 string, without its terminator; fails when no terminator remains. */
    std::optional<std::string_view> string()
    {
        const auto* end = static_cast<const juce::uint8*> (std::memchr (data, 0, remaining));
        if (end == nullptr) return fail(), std::nullopt;
        const auto length = static_cast<size_t> (end - data);
        // Names reach JUCE's string pool, whose lookups decode (and compare) beyond the end of a
        // broken sequence: one damaged name could corrupt every later Identifier.
        if (! Utf8Text::isWellFormed (data, length)) return fail(), std::nullopt;
        const std::string_view text (reinterpret_cast<const char*> (data), length);
        skip (length + 1);
        return text;
    }

    /** OutputStream::writeCompressedInt's form: a size byte (high bit = negative) and up to
        four little-endian bytes. */
    std::optional<int> compressedInt()
    {
        const auto sizeByte = byte();
        if (! sizeByte) return std::nullopt;
        if (*sizeByte == 0) return 0;

        const int numBytes = *sizeByte & 0x7f;
        if (numBytes > 4 || remaining < static_cast<size_t> (numBytes)) return fail(), std::nullopt;

        juce::uint32 value = 0;
        for (int i = 0; i < numBytes; ++i)
            value |= static_cast<juce::uint32> (data[i]) << (8 * i);
        skip (static_cast<size_t> (numBytes));

        // Negated as unsigned, so that a magnitude of 2^31 gives INT_MIN (the bits JUCE's reader
        // gives) instead of overflowing.
        return static_cast<int> ((*sizeByte & 0x80) != 0 ? 0u - value : value);
    }

    std::optional<juce::int32> int32()
    {
        const auto* bytes = take (4);
        if (bytes == nullptr) return std::nullopt;
        return static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes));
    }

    std::optional<juce::int64> int64()
    {
        const auto* bytes = take (8);
        if (bytes == nullptr) return std::nullopt;
        return static_cast<juce::int64> (juce::ByteOrder::littleEndianInt64 (bytes));
    }

    const juce::uint8* take (size_t numBytes)
    {
        if (remaining < numBytes) return fail(), nullptr;
        const auto* start = data;
        skip (numBytes);
        return start;
    }

private:
    void skip (size_t numBytes) noexcept { data += numBytes; remaining -= numBytes; }

    const juce::uint8* data;
    size_t remaining;
    bool hasFailed = false;
};

juce::var readVar (Cursor& in, int depth);

/** A text value's payload: the bytes up to the first NUL (the writer stores one at the end, and
    JUCE keeps what comes before it), which must be well-formed UTF-8. */
std::optional<std::string_view> textPayload (Cursor& in, size_t payload)
{
    const auto* text = in.take (payload);
    if (text == nullptr)
        return std::nullopt;
    const auto* end = static_cast<const juce::uint8*> (std::memchr (text, 0, payload));
    const auto length = end != nullptr ? static_cast<size_t> (end - text) : payload;
    if (! Utf8Text::isWellFormed (text, length))
        return in.fail(), std::nullopt;
    return std::string_view (reinterpret_cast<const char*> (text), length);
}

/** The next value's text when it is a sound text value, the cursor then past it; otherwise
    nothing, the cursor untouched, for readVar to read the value (or fail on it) as it must. */
std::optional<std::string_view> readTextValue (Cursor& in)
{
    auto peek = in;
    const auto numBytes = peek.compressedInt();
    if (! numBytes || *numBytes <= 0 || static_cast<size_t> (*numBytes) > peek.bytesLeft() || *peek.byte() != markerString)
        return std::nullopt;
    const auto text = textPayload (peek, static_cast<size_t> (*numBytes - 1));
    if (text)
        in = peek;
    return text;
}

juce::var readArray (Cursor& in, int depth)
{
    const auto count = in.compressedInt();
    // Each element needs at least one byte, so a count above what remains is damage.
    if (! count || *count < 0 || static_cast<size_t> (*count) > in.bytesLeft() || depth >= ValueTreeStreamWalker::maxDepth)
        return in.fail(), juce::var();

    juce::Array<juce::var> elements;
    elements.ensureStorageAllocated (*count);
    for (int i = 0; i < *count && ! in.failed(); ++i)
        elements.add (readVar (in, depth + 1));
    return elements;
}

juce::var readVar (Cursor& in, int depth)
{
    const auto numBytes = in.compressedInt();
    if (! numBytes) return {};
    if (*numBytes <= 0) return {}; // JUCE reads a non-positive size as an empty var
    if (static_cast<size_t> (*numBytes) > in.bytesLeft()) return in.fail(), juce::var();

    const auto marker = *in.byte();
    const auto payload = static_cast<size_t> (*numBytes - 1);

    switch (marker)
    {
        case markerInt:       if (const auto v = in.int32()) return *v; return {};
        case markerInt64:     if (const auto v = in.int64()) return *v; return {};
        case markerBoolTrue:  return true;
        case markerBoolFalse: return false;
        case markerDouble:
        {
            // JUCE writes a double as the little-endian bytes of its 64-bit pattern.
            const auto bits = in.int64();
            if (! bits) return {};
            double value;
            std::memcpy (&value, &*bits, sizeof (value));
            return value;
        }
        case markerString:
        {
            const auto text = textPayload (in, payload);
            if (! text) return {};
            return juce::String::fromUTF8 (text->data(), static_cast<int> (text->size()));
        }
        case markerBinary:
        {
            const auto* bytes = in.take (payload);
            if (bytes == nullptr) return {};
            return juce::MemoryBlock (bytes, payload);
        }
        case markerArray:     return readArray (in, depth);
        default:
            in.take (payload); // unknown markers are skipped, as JUCE does
            return {};
    }
}

/** The names of one node's properties, to refuse a repeated one. JUCE never writes a name twice;
    a tree reader setting it again would make JUCE compare the two values, and it compares empty
    binary values through a null pointer. A node of many properties gets a hash set, so that no
    node costs more than its own bytes. */
class NameSet
{
public:
    explicit NameSet (int expected)
    {
        if (expected > static_cast<int> (few.size()))
            many.reserve (static_cast<size_t> (expected));
    }

    /** False when the name was there already. */
    bool insert (std::string_view name)
    {
        if (! many.empty() || numFew == few.size())
        {
            if (many.empty())
                many.insert (few.begin(), few.end());
            return many.insert (name).second;
        }
        if (std::find (few.begin(), few.begin() + static_cast<long> (numFew), name) != few.begin() + static_cast<long> (numFew))
            return false;
        few[numFew++] = name;
        return true;
    }

private:
    std::array<std::string_view, 8> few;
    size_t numFew = 0;
    std::unordered_set<std::string_view> many;
};

/** One walk: the cursor, the visitor and whether the visitor stopped it. */
class Walk
{
public:
    Walk (const void* data, size_t numBytes, ValueTreeStreamWalker::Visitor& v)
        : in (static_cast<const juce::uint8*> (data), numBytes), visitor (v) {}

    ValueTreeStreamWalker::Outcome run()
    {
        const bool whole = node (0);
        if (stopped)
            return ValueTreeStreamWalker::Outcome::stopped;
        if (! whole || in.failed() || in.bytesLeft() != 0)
            return ValueTreeStreamWalker::Outcome::noTree;
        return ValueTreeStreamWalker::Outcome::tree;
    }

private:
    /** False when the stream is damaged or the visitor stopped. */
    bool tell (bool visitorGoesOn)
    {
        stopped = stopped || ! visitorGoesOn;
        return visitorGoesOn;
    }

    /** A node's properties. A lone one cannot repeat a name: the nodes of large files (an id
        each) skip the set. */
    bool properties (int count, int depth)
    {
        if (count < 2)
            return count == 0 || property (depth, nullptr);
        NameSet names (count);
        for (int i = 0; i < count; ++i)
            if (! property (depth, &names))
                return false;
        return true;
    }

    bool property (int depth, NameSet* names)
    {
        const auto name = in.string();
        if (! name || name->empty())
            return false;
        if (const auto text = readTextValue (in))
            return (names == nullptr || names->insert (*name)) && tell (visitor.textProperty (*name, *text));
        auto value = readVar (in, depth + 1);
        return ! in.failed() && (names == nullptr || names->insert (*name)) && tell (visitor.property (*name, std::move (value)));
    }

    bool node (int depth)
    {
        if (depth > ValueTreeStreamWalker::maxDepth)
            return false;
        const auto type = in.string();
        if (! type || type->empty() || ! tell (visitor.beginNode (*type, depth)))
            return false;

        const auto numProperties = in.compressedInt();
        // A property needs at least two bytes (a name terminator and a value size).
        if (! numProperties || *numProperties < 0 || static_cast<size_t> (*numProperties) > in.bytesLeft() / 2)
            return false;

        if (! properties (*numProperties, depth))
            return false;

        const auto numChildren = in.compressedInt();
        // A child needs at least three bytes (a type character, its terminator and two counts).
        if (! numChildren || *numChildren < 0 || static_cast<size_t> (*numChildren) > in.bytesLeft() / 3)
            return false;
        if (! tell (visitor.beginChildren (*numChildren)))
            return false;

        for (int i = 0; i < *numChildren; ++i)
            if (! node (depth + 1))
                return false;
        return ! in.failed() && tell (visitor.endNode());
    }

    Cursor in;
    ValueTreeStreamWalker::Visitor& visitor;
    bool stopped = false;
};
} // namespace

ValueTreeStreamWalker::Outcome ValueTreeStreamWalker::walk (const void* data, size_t numBytes, Visitor& visitor)
{
    if (data == nullptr || numBytes == 0)
        return Outcome::noTree;
    return Walk (data, numBytes, visitor).run();
}
} // namespace vantor
