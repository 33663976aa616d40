/*
 * Checks that ValueTreeStreamWriter produces exactly the bytes juce::ValueTree::writeToStream
 * produces. It compares whole trees, single compressed integers and a tree written node by node,
 * using helpers that build both outputs and hand-made expected blocks joined with operator+. A
 * final round trip reads the writer's output back through BoundedValueTreeReader, so the output
 * must both match JUCE's bytes and be readable by the bounded reader.
 */
#include "io/BoundedValueTreeReader.h"
#include "io/ValueTreeStreamWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vantor;

namespace
{
juce::MemoryBlock jucesBytes (const juce::ValueTree& tree)
{
    // JUCE's own encoding is the reference; 256 is only the stream's starting capacity, and the
    // stream grows past it.
    juce::MemoryOutputStream out (256);
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

juce::MemoryBlock ourBytes (const juce::ValueTree& tree)
{
    ValueTreeStreamWriter writer;
    writer.writeTree (tree);
    // takeBytes moves the written bytes out and leaves the writer empty, as the last test checks
    // through getSize.
    return writer.takeBytes();
}

juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (const auto value : values)
    {
        // Each int is narrowed to one byte, so values such as 0xfe can be listed as plain numbers.
        const auto byte = static_cast<char> (value);
        block.append (&byte, 1);
    }
    return block;
}

// The left block is taken by value, so the caller's blocks stay unchanged and the sum is a new
// block.
juce::MemoryBlock operator+ (juce::MemoryBlock a, const juce::MemoryBlock& b)
{
    a.append (b.getData(), b.getSize());
    return a;
}

juce::MemoryBlock text (const char* utf8)
{
    // The length includes the terminating zero byte, so text ("root") yields five bytes, matching
    // how the stream writes type and property names.
    return juce::MemoryBlock (utf8, std::strlen (utf8) + 1);
}
} // namespace

TEST (ValueTreeStreamWriter, WritesTheReferenceTreeByteForByte)
{
    juce::ValueTree root ("root");
    root.setProperty ("i", 258, nullptr);
    root.setProperty ("n", -2, nullptr);
    root.setProperty ("t", true, nullptr);
    root.setProperty ("f", false, nullptr);
    root.setProperty ("d", 0.5, nullptr);
    root.setProperty ("s", "ab", nullptr);
    root.setProperty ("l", juce::int64 (0x0102030405060708LL), nullptr);
    root.appendChild (juce::ValueTree ("child"), nullptr);

    // Type; property count; per property: name, compressed value size, marker, payload (little
    // endian); child count; children.
    const auto expected = text ("root") + bytes ({ 1, 7 })
        + text ("i") + bytes ({ 1, 5, 1, 0x02, 0x01, 0, 0 })
        + text ("n") + bytes ({ 1, 5, 1, 0xfe, 0xff, 0xff, 0xff })
        + text ("t") + bytes ({ 1, 1, 2 })
        + text ("f") + bytes ({ 1, 1, 3 })
        + text ("d") + bytes ({ 1, 9, 4, 0, 0, 0, 0, 0, 0, 0xe0, 0x3f })
        + text ("s") + bytes ({ 1, 4, 5, 'a', 'b', 0 })
        + text ("l") + bytes ({ 1, 9, 6, 8, 7, 6, 5, 4, 3, 2, 1 })
        + bytes ({ 1, 1 })
        + text ("child") + bytes ({ 0, 0 });

    EXPECT_EQ (ourBytes (root), expected);
    EXPECT_EQ (jucesBytes (root), expected);
}

TEST (ValueTreeStreamWriter, CompressedIntegersMatchJuce)
{
    // The values straddle the points where the number of bytes needed grows, plus negative values,
    // so each length and both signs are compared.
    for (const int value : { 0, 1, 127, 128, 255, 256, 65535, 65536, 0x7fffff, 0x1000000, 0x7fffffff,
                             -1, -255, -256, -0x7fffffff })
    {
        ValueTreeStreamWriter writer;
        writer.writeCompressedInt (value);
        juce::MemoryOutputStream juces;
        juces.writeCompressedInt (value);
        EXPECT_EQ (writer.takeBytes(), juces.getMemoryBlock()) << value;
    }
}

TEST (ValueTreeStreamWriter, EveryKindOfValueAndShapeMatchesJuce)
{
    juce::ValueTree root ("root");
    root.setProperty ("void", juce::var(), nullptr);
    root.setProperty ("undefined", juce::var::undefined(), nullptr);
    root.setProperty ("empty", juce::String(), nullptr);
    root.setProperty ("unicode", juce::String::fromUTF8 (u8"Fl\u00e4che \u20ac \U0001f600"), nullptr);
    root.setProperty ("long", juce::String::repeatedString ("x", 70000), nullptr);
    root.setProperty ("binary", juce::MemoryBlock ("\x00\x01\x02", 3), nullptr);
    root.setProperty ("array", juce::Array<juce::var> { 1, "two", juce::Array<juce::var> { 3.0, false } }, nullptr);
    root.setProperty ("minInt64", std::numeric_limits<juce::int64>::min(), nullptr);
    root.setProperty ("nan", std::numeric_limits<double>::quiet_NaN(), nullptr);

    juce::Random random (42);
    for (int i = 0; i < 300; ++i)
    {
        juce::ValueTree child (i % 2 == 0 ? "a" : "bb");
        child.setProperty ("v", random.nextInt64(), nullptr);
        for (int k = 0; k < i % 4; ++k)
            child.appendChild (juce::ValueTree ("leaf", { { "k", k } }), nullptr);
        root.appendChild (child, nullptr);
    }

    // Covers void, undefined, empty and multibyte strings, a string of 70000 bytes, binary data,
    // nested arrays, the int64 minimum, NaN and 300 children with 0 to 3 leaves each.
    EXPECT_EQ (ourBytes (root), jucesBytes (root));
    // A default-constructed, invalid tree must encode the same way too.
    EXPECT_EQ (ourBytes (juce::ValueTree()), jucesBytes (juce::ValueTree()));

    root.removeProperty ("nan", nullptr); // NaN equals nothing, not even itself
    const auto reread = ourBytes (root);
    EXPECT_TRUE (BoundedValueTreeReader::read (reread.getData(), reread.getSize()).isEquivalentTo (root));
}

TEST (ValueTreeStreamWriter, NodesWrittenPartByPartCanLeaveChildrenOut)
{
    juce::ValueTree parent ("parent", { { "p", 1 } });
    parent.appendChild (juce::ValueTree ("keep"), nullptr);
    parent.appendChild (juce::ValueTree ("drop"), nullptr);

    ValueTreeStreamWriter writer;
    writer.writeTypeAndProperties (parent);
    writer.writeCompressedInt (1);
    // The child count written by hand must agree with the children written after it, or the bytes
    // would not match JUCE's for the copy without the dropped child.
    writer.writeTree (parent.getChild (0));

    auto expected = parent.createCopy();
    expected.removeChild (1, nullptr);
    EXPECT_EQ (writer.takeBytes(), jucesBytes (expected));
    EXPECT_EQ (writer.getSize(), 0u);
}
