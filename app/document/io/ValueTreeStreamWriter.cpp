/*
 * Builds JUCE's binary ValueTree stream form directly in a memory block, with `size` marking how
 * much of the block holds written data. Every write goes through extend, which reserves bytes at
 * the end for the caller to fill. The value writers fill those bytes with the compressed byte
 * count, the type marker and the payload that var::writeToStream would produce. A tree is written
 * depth first: its type, its property count, its name and value pairs, then its child count and
 * each child. takeBytes hands over the block trimmed to the written size and leaves the writer
 * ready to start a new stream.
 */
#include "io/ValueTreeStreamWriter.h"

#include "io/ValueTreeStreamForm.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace vantor
{
namespace
{
using namespace ValueTreeStreamForm;

void storeLittleEndian (juce::uint8* destination, juce::uint64 value, int numBytes) noexcept
{
    for (int i = 0; i < numBytes; ++i)
        destination[i] = static_cast<juce::uint8> (value >> (8 * i));
}
} // namespace

ValueTreeStreamWriter::ValueTreeStreamWriter (size_t initialCapacity)
    : ValueTreeStreamWriter (juce::MemoryBlock(), initialCapacity)
{
}

ValueTreeStreamWriter::ValueTreeStreamWriter (juce::MemoryBlock storage, size_t minimumCapacity)
    : buffer (std::move (storage))
{
    // The old content is not kept: a storage too small is replaced rather than grown by a copy.
    const auto capacity = juce::jmax (minimumCapacity, size_t (16));
    if (buffer.getSize() < capacity)
        buffer = juce::MemoryBlock (capacity);
}

// Reserves numBytes at the end of the data and returns their address, which stays valid only until
// the next call, because growing can move the block. The block grows to the larger of what is
// needed and twice its size: with 256 bytes, 250 written and 10 asked for, it becomes 512.
juce::uint8* ValueTreeStreamWriter::extend (size_t numBytes)
{
    if (size + numBytes > buffer.getSize())
        buffer.setSize (juce::jmax (size + numBytes, buffer.getSize() * 2));

    auto* destination = static_cast<juce::uint8*> (buffer.getData()) + size;
    size += numBytes;
    return destination;
}

void ValueTreeStreamWriter::writeBytes (const void* data, size_t numBytes)
{
    std::memcpy (extend (numBytes), data, numBytes);
}

void ValueTreeStreamWriter::writeText (const juce::String& text)
{
    // JUCE keeps strings as UTF-8, so the raw bytes with their terminator are the stream form.
    const auto* raw = text.toRawUTF8();
    writeBytes (raw, std::strlen (raw) + 1);
}

void ValueTreeStreamWriter::writeCompressedInt (int value)
{
    // The value is widened to 64 bits before negation so that the lowest int still has a
    // magnitude; its negation does not fit an int but fits the unsigned 32 bits.
    auto magnitude = value < 0 ? static_cast<juce::uint32> (-static_cast<juce::int64> (value))
                               : static_cast<juce::uint32> (value);
    juce::uint8 bytes[5];
    int numBytes = 0;
    // The magnitude bytes follow the count byte, lowest first, and zero writes none. For 300 the
    // stream is 02 2C 01, for -1 it is 81 01, and for 0 it is a single 00.
    while (magnitude > 0)
    {
        bytes[++numBytes] = static_cast<juce::uint8> (magnitude);
        magnitude >>= 8;
    }
    // The low bits hold how many magnitude bytes follow, at most four, and the top bit holds the
    // sign.
    bytes[0] = static_cast<juce::uint8> (numBytes | (value < 0 ? 0x80 : 0));
    writeBytes (bytes, static_cast<size_t> (numBytes) + 1);
}

void ValueTreeStreamWriter::writeValue (const juce::var& value)
{
    // An int always has four payload bytes, so its count is a fixed 5, which needs only a one-byte
    // compressed form.
    if (value.isInt())
    {
        // The compressed byte count (one byte holding 5), the marker, four bytes.
        auto* out = extend (7);
        out[0] = 1;
        out[1] = 5;
        out[2] = markerInt;
        storeLittleEndian (out + 3, static_cast<juce::uint32> (static_cast<int> (value)), 4);
        return;
    }
    if (value.isInt64() || value.isDouble())
    {
        juce::uint64 bits;
        juce::uint8 marker;
        if (value.isInt64())
        {
            bits = static_cast<juce::uint64> (static_cast<juce::int64> (value));
            marker = markerInt64;
        }
        else
        {
            const auto number = static_cast<double> (value);
            std::memcpy (&bits, &number, sizeof (bits));
            marker = markerDouble;
        }
        auto* out = extend (11); // compressed count 9, marker, eight bytes
        out[0] = 1;
        out[1] = 9;
        out[2] = marker;
        storeLittleEndian (out + 3, bits, 8);
        return;
    }
    if (value.isBool())
    {
        auto* out = extend (3);
        out[0] = 1;
        out[1] = 1;
        out[2] = static_cast<bool> (value) ? markerBoolTrue : markerBoolFalse;
        return;
    }
    if (value.isString())
    {
        const auto text = value.toString();
        const auto* raw = text.toRawUTF8();
        const auto length = std::strlen (raw) + 1;
        // The count covers the marker as well as the text and its terminator: "ab" gives a length
        // of 3 and a count of 4.
        writeCompressedInt (static_cast<int> (length + 1));
        writeByte (markerString);
        writeBytes (raw, length);
        return;
    }
    if (value.isVoid())
    {
        writeByte (0);
        return;
    }

    // Arrays, binary data and the rarer kinds: JUCE's own writer, copied in.
    juce::MemoryOutputStream other;
    value.writeToStream (other);
    writeBytes (other.getData(), other.getDataSize());
}

void ValueTreeStreamWriter::writeDecimalText (juce::int64 number)
{
    char digits[24];
    const auto end = std::to_chars (digits, digits + sizeof (digits), number).ptr;
    const auto length = static_cast<size_t> (end - digits);

    // The byte count covers the marker, the digits and their terminator.
    writeCompressedInt (static_cast<int> (length + 2));
    auto* out = extend (length + 2);
    out[0] = markerString;
    std::memcpy (out + 1, digits, length);
    out[length + 1] = 0;
}

void ValueTreeStreamWriter::writeTypeAndPropertiesExcept (const juce::ValueTree& tree,
                                                         std::initializer_list<juce::Identifier> leftOut)
{
    writeText (tree.getType().toString());

    const auto isLeftOut = [leftOut] (const juce::Identifier& name)
    { return std::find (leftOut.begin(), leftOut.end(), name) != leftOut.end(); };

    // The count is written before the properties, so the left-out names are counted in a first
    // pass. A name listed twice in leftOut still lowers the count only once, because the lambda
    // only tests whether a name is in the list.
    const auto numProperties = tree.getNumProperties();
    int numWritten = numProperties;
    for (int i = 0; i < numProperties; ++i)
        if (isLeftOut (tree.getPropertyName (i)))
            --numWritten;

    writeCompressedInt (numWritten);
    for (int i = 0; i < numProperties; ++i)
    {
        const auto name = tree.getPropertyName (i);
        if (isLeftOut (name))
            continue;
        writeText (name.toString());
        const auto& held = tree.getProperty (name);
        // Only string values are passed to the text form; when it returns nothing, the string is
        // written as the tree holds it.
        if (textForm != nullptr && held.isString())
        {
            if (const auto replacement = textForm (name, held))
            {
                writeValue (*replacement);
                continue;
            }
        }
        writeValue (held);
    }
}

void ValueTreeStreamWriter::writeTree (const juce::ValueTree& tree)
{
    if (! tree.isValid())
    {
        const juce::uint8 emptyNode[] = { 0, 0, 0 };
        writeBytes (emptyNode, sizeof (emptyNode));
        return;
    }

    writeTypeAndProperties (tree);

    const auto numChildren = tree.getNumChildren();
    writeCompressedInt (numChildren);
    for (int i = 0; i < numChildren; ++i)
        writeTree (tree.getChild (i));
}

juce::MemoryBlock ValueTreeStreamWriter::takeBytes()
{
    // Trims the block to what was written, hands it over and starts a fresh 16-byte block, so the
    // writer can be reused and getSize returns zero.
    buffer.setSize (size);
    auto bytes = std::move (buffer);
    buffer = juce::MemoryBlock (16);
    size = 0;
    return bytes;
}
} // namespace vantor
