#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <initializer_list>
#include <optional>

namespace vantor
{
/** Writes trees in JUCE's binary ValueTree stream form (ValueTree::writeToStream), byte for
    byte, into a growing memory block.

    It is several times faster than writeToStream into a MemoryOutputStream, which is what lets
    the message thread take a private snapshot of a large document part as bytes and leave the
    file work to a background thread. The parts of a node can also be written one by one, so a
    caller can leave children out without copying the tree first. */
class ValueTreeStreamWriter
{
public:
    /** What a property the tree holds as text is written with instead; nothing to write the
        text. */
    using TextForm = std::optional<juce::var> (*) (const juce::Identifier& property, const juce::var& text);

    explicit ValueTreeStreamWriter (size_t initialCapacity = 256);

    /** Writes into this storage, whatever it holds, grown to at least `minimumCapacity`: memory
        that was written before is already mapped, so reusing a large block saves the page faults
        a fresh one costs. */
    ValueTreeStreamWriter (juce::MemoryBlock storage, size_t minimumCapacity);

    /** Writes every text property that follows through this form (none: as the tree holds it). */
    void setTextForm (TextForm form) noexcept { textForm = form; }

    /** A whole tree: type, properties, children. An invalid tree is written as JUCE writes it
        (an empty type and no properties or children). */
    void writeTree (const juce::ValueTree& tree);

    /** The first parts of a node: its type and all its properties. The caller continues with
        writeCompressedInt (number of children) and one writeTree per child. */
    void writeTypeAndProperties (const juce::ValueTree& tree) { writeTypeAndPropertiesExcept (tree, {}); }

    /** writeTypeAndProperties for the node as it would be after the properties named in
        `leftOut` were removed, without copying it. */
    void writeTypeAndPropertiesExcept (const juce::ValueTree& tree, std::initializer_list<juce::Identifier> leftOut);

    /** OutputStream::writeCompressedInt's form. */
    void writeCompressedInt (int value);

    /** One property value, as var::writeToStream writes it. */
    void writeValue (const juce::var& value);

    /** A property value holding the number's decimal text: what writeValue writes for
        juce::String (number), without making the string. */
    void writeDecimalText (juce::int64 number);

    /** A node type or a property name. */
    void writeIdentifier (const juce::Identifier& identifier) { writeText (identifier.toString()); }

    /** Bytes already in the stream form, such as a whole child written by another writer. */
    void writeSerialised (const juce::MemoryBlock& bytes) { writeBytes (bytes.getData(), bytes.getSize()); }

    /** The bytes written so far; the writer is empty afterwards. */
    juce::MemoryBlock takeBytes();

    size_t getSize() const noexcept { return size; }

private:
    juce::uint8* extend (size_t numBytes);
    void writeByte (juce::uint8 byte) { *extend (1) = byte; }
    void writeBytes (const void* data, size_t numBytes);
    void writeText (const juce::String& text);

    juce::MemoryBlock buffer;
    size_t size = 0;
    TextForm textForm = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ValueTreeStreamWriter)
};
} // namespace vantor
