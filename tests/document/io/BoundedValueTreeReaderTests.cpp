/*
 * Tests a reader of JUCE's binary ValueTree stream that has to turn down damaged or hostile input,
 * plus a millisecond file-time helper. Most tests build a tree with makeReferenceTree, turn it
 * into bytes with serialise, and pass those bytes, cut, changed or hand-built, to
 * BoundedValueTreeReader::read. A rejected stream shows up as a tree that is not valid. The
 * reference tree is also read with juce::ValueTree::readFromData, so the two readers can be
 * compared on input that is well formed.
 */
#include "io/BoundedValueTreeReader.h"
#include "keys/DocumentIds.h"
#include "io/FileTimes.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
// The tree holds an int, a negative int, an int64, both bools, a double, non-ASCII and empty
// strings, a binary block, a nested array and three children that each have a leaf. Tests compare
// results to it with isEquivalentTo.
juce::ValueTree makeReferenceTree()
{
    juce::ValueTree root ("root");
    root.setProperty ("int", 42, nullptr);
    root.setProperty ("negative", -7, nullptr);
    // This value is too large for 32 bits, so it has to come back as an int64, which the test at
    // 568 checks.
    root.setProperty ("int64", juce::int64 (-1234567890123456789LL), nullptr);
    root.setProperty ("yes", true, nullptr);
    root.setProperty ("no", false, nullptr);
    root.setProperty ("double", 0.125, nullptr);
    root.setProperty ("text", juce::String::fromUTF8 (u8"Fl\u00e4che \u00fc"), nullptr);
    root.setProperty ("empty", juce::String(), nullptr);
    // The zero byte in the middle of the block means the reader must go by the stated length and
    // not stop at a terminator.
    root.setProperty ("binary", juce::MemoryBlock ("\x01\x00\x02", 3), nullptr);
    juce::Array<juce::var> array { 1, "two", juce::Array<juce::var> { 3.0 } };
    root.setProperty ("array", array, nullptr);

    for (int i = 0; i < 3; ++i)
    {
        juce::ValueTree child ("child");
        child.setProperty (DocumentIds::index, i, nullptr);
        child.appendChild (juce::ValueTree ("leaf"), nullptr);
        root.appendChild (child, nullptr);
    }
    return root;
}

juce::MemoryBlock serialise (const juce::ValueTree& tree)
{
    // JUCE's own writer is used, so both readers get exactly the format that readFromData expects.
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}
} // namespace

TEST (BoundedValueTreeReader, ReadsAValidStreamExactlyAsJuceDoes)
{
    const auto bytes = serialise (makeReferenceTree());
    const auto ours = BoundedValueTreeReader::read (bytes.getData(), bytes.getSize());
    const auto juces = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());

    ASSERT_TRUE (ours.isValid());
    EXPECT_TRUE (ours.isEquivalentTo (juces));
    EXPECT_TRUE (ours.isEquivalentTo (makeReferenceTree()));
    // Equivalence alone does not show that each value kept its kind, so these lines check the
    // kinds one by one.
    EXPECT_TRUE (ours["int64"].isInt64());
    EXPECT_TRUE (ours["double"].isDouble());
    EXPECT_TRUE (ours["yes"].isBool());
    EXPECT_TRUE (ours["binary"].isBinaryData());
}

TEST (BoundedValueTreeReader, EveryTruncationIsNoTree)
{
    const auto bytes = serialise (makeReferenceTree());
    // Every strict prefix, from zero bytes up to one byte short, must be rejected, while the full
    // length reads as shown above.
    for (size_t length = 0; length < bytes.getSize(); ++length)
        EXPECT_FALSE (BoundedValueTreeReader::read (bytes.getData(), length).isValid()) << length;
}

TEST (BoundedValueTreeReader, BitFlipsNeverCrashOrOverread)
{
    const auto original = serialise (makeReferenceTree());
    for (size_t i = 0; i < original.getSize(); ++i)
    {
        for (int bit = 0; bit < 8; ++bit)
        {
            // A heap copy of exactly the stream's size lets AddressSanitizer see any overread.
            std::vector<char> damaged (static_cast<const char*> (original.getData()),
                                       static_cast<const char*> (original.getData()) + original.getSize());
            // Each bit of each byte is flipped on its own, which gives eight damaged streams per
            // byte.
            damaged[i] = static_cast<char> (damaged[i] ^ (1 << bit));
            const auto tree = BoundedValueTreeReader::read (damaged.data(), damaged.size());
            // A flip inside text or a number can still parse. When it does, the tree must have no
            // more children than the three it started with.
            if (tree.isValid())
            {
                EXPECT_LE (tree.getNumChildren(), 3);
            }
        }
    }
}

TEST (BoundedValueTreeReader, RejectsHostileCountsAndDepth)
{
    struct Case { const char* name; juce::MemoryBlock bytes; };
    std::vector<Case> cases;

    {   // A child count of two billion with nothing behind it.
        juce::MemoryOutputStream out;
        // The streams are built by hand in this order: type name, property count, then each
        // property as a name and a size-prefixed value, then the child count.
        out.writeString ("root");
        out.writeCompressedInt (0);
        // No bytes follow the count, so reading even the first of the claimed children runs past
        // the end.
        out.writeCompressedInt (0x7fffffff);
        cases.push_back ({ "huge child count", out.getMemoryBlock() });
    }
    {   // A property count of two billion.
        juce::MemoryOutputStream out;
        out.writeString ("root");
        out.writeCompressedInt (0x7fffffff);
        cases.push_back ({ "huge property count", out.getMemoryBlock() });
    }
    {   // A string value claiming more bytes than remain.
        juce::MemoryOutputStream out;
        out.writeString ("root");
        out.writeCompressedInt (1);
        out.writeString ("name");
        // The stated size is far larger than the six bytes of type marker and text that follow.
        out.writeCompressedInt (0x7fffffff);
        out.writeByte (5);
        out.writeString ("short");
        out.writeCompressedInt (0);
        cases.push_back ({ "oversized value", out.getMemoryBlock() });
    }
    {   // An array value of two billion elements.
        juce::MemoryOutputStream out;
        out.writeString ("root");
        out.writeCompressedInt (1);
        out.writeString ("name");
        out.writeCompressedInt (6);
        out.writeByte (7);
        out.writeCompressedInt (0x7fffffff);
        cases.push_back ({ "huge array", out.getMemoryBlock() });
    }
    {   // Nesting far deeper than any document.
        juce::MemoryOutputStream out;
        // There are 10000 levels, each with no properties and one child, and the last node closes
        // with no children. The stream is complete, so only a depth limit can reject it.
        for (int i = 0; i < 10000; ++i)
        {
            out.writeString ("n");
            out.writeCompressedInt (0);
            out.writeCompressedInt (1);
        }
        out.writeString ("n");
        out.writeCompressedInt (0);
        out.writeCompressedInt (0);
        cases.push_back ({ "deep nesting", out.getMemoryBlock() });
    }
    {   // A property count of -2^31: a negative size byte with the magnitude 2^31.
        juce::MemoryOutputStream out;
        out.writeString ("root");
        const juce::uint8 count[] = { 0x84, 0x00, 0x00, 0x00, 0x80 };
        out.write (count, sizeof (count));
        out.writeCompressedInt (0);
        cases.push_back ({ "count of INT_MIN", out.getMemoryBlock() });
    }
    {   // One property name twice, both values empty binary blocks.
        juce::MemoryOutputStream out;
        out.writeString ("root");
        out.writeCompressedInt (2);
        for (int i = 0; i < 2; ++i)
        {
            out.writeString ("p");
            // A size of one covers only the type byte, so each binary value is empty.
            out.writeCompressedInt (1);
            out.writeByte (8);
        }
        out.writeCompressedInt (0);
        cases.push_back ({ "repeated property name", out.getMemoryBlock() });
    }
    {   // Bytes after the tree.
        auto bytes = serialise (makeReferenceTree());
        // A valid tree followed by four spare bytes must fail, so the reader has to use up the
        // whole buffer.
        bytes.append ("junk", 4);
        cases.push_back ({ "trailing bytes", bytes });
    }

    for (const auto& c : cases)
        EXPECT_FALSE (BoundedValueTreeReader::read (c.bytes.getData(), c.bytes.getSize()).isValid()) << c.name;
}

TEST (BoundedValueTreeReader, ReadsFilesWithinTheSizeLimit)
{
    const juce::TemporaryFile temp;
    const auto bytes = serialise (makeReferenceTree());
    ASSERT_TRUE (temp.getFile().replaceWithData (bytes.getData(), bytes.getSize()));

    // The default limit lets the reference file through. A limit of 10 bytes is below its size,
    // and a missing file gives an invalid tree.
    EXPECT_TRUE (BoundedValueTreeReader::readFile (temp.getFile()).isEquivalentTo (makeReferenceTree()));
    EXPECT_FALSE (BoundedValueTreeReader::readFile (temp.getFile(), 10).isValid());
    EXPECT_FALSE (BoundedValueTreeReader::readFile (temp.getFile().getSiblingFile ("missing.dat")).isValid());
}

TEST (FileTimes, SeesTwoWritesWithinOneSecond)
{
    const juce::TemporaryFile temp;
    ASSERT_TRUE (temp.getFile().replaceWithText ("a"));
    const auto first = FileTimes::getModificationTimeMs (temp.getFile());
    juce::Thread::sleep (30);
    ASSERT_TRUE (temp.getFile().replaceWithText ("b"));
    const auto second = FileTimes::getModificationTimeMs (temp.getFile());

    EXPECT_GT (first, 0);
    // The two writes are only 30 ms apart, so this check needs times finer than a second. A
    // missing file gives 0.
    EXPECT_GT (second, first);
    EXPECT_EQ (FileTimes::getModificationTimeMs (temp.getFile().getSiblingFile ("missing")), 0);
}

TEST (BoundedValueTreeReader, RejectsBrokenUtf8AndLeavesTheStringPoolIntact)
{
    struct Case { const char* name; const char* type; const char* propertyName; const char* value; };
    const Case cases[] = {
        { "type with a cut sequence", "root\xe0", "p", "v" },
        { "name with a lone continuation", "root", "doub\x80le", "v" },
        { "name ending in a lead byte", "root", "double\xf0", "v" },
        { "overlong slash in a value", "root", "p", "a\xc0\xaf" },
        { "beyond U+10FFFF", "root", "p", "\xf4\x90\x80\x80" },
    };
    for (const auto& c : cases)
    {
        juce::MemoryOutputStream out;
        // The raw bytes are written with their terminating zero, so the malformed sequences reach
        // the stream as they are.
        out.write (c.type, std::strlen (c.type) + 1);
        out.writeCompressedInt (1);
        out.write (c.propertyName, std::strlen (c.propertyName) + 1);
        const auto valueLength = std::strlen (c.value) + 1;
        // The size counts the text, its terminator and the one type byte written next.
        out.writeCompressedInt (static_cast<int> (valueLength + 1));
        out.writeByte (5);
        out.write (c.value, valueLength);
        out.writeCompressedInt (0);
        EXPECT_FALSE (BoundedValueTreeReader::read (out.getData(), out.getDataSize()).isValid()) << c.name;
    }

    // One rejected name began with "double". Making this Identifier afterwards checks that the
    // pooled string for that name still reads correctly.
    const juce::Identifier afterwards ("double");
    EXPECT_EQ (afterwards.toString(), juce::String ("double"));

    // Well-formed text of every length passes, surrogate code points included (JUCE writes them).
    juce::ValueTree tree ("root");
    tree.setProperty ("text", juce::String::fromUTF8 ("\x24 \xc2\xa2 \xe2\x82\xac \xf0\x90\x8d\x88 \xed\xa0\x80"), nullptr);
    const auto bytes = serialise (tree);
    // Well-formed text has to come back equal to the tree that was written.
    EXPECT_TRUE (BoundedValueTreeReader::read (bytes.getData(), bytes.getSize()).isEquivalentTo (tree));
}
