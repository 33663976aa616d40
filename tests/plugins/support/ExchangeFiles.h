#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

namespace vantor
{
/** Builds the three exchange trees in the shapes the desktop program writes and writes them
    where the plugins look (Documents/Vantor/preferences under the current HOME), replacing the
    file through a temporary file as the program does. For tests and benchmarks. */
struct ExchangeFiles
{
    /** An axis-aligned rectangle as a closed path. */
    static juce::Path rectPath (juce::Rectangle<float> area);
    /** The diamond through the midpoints of the rectangle's sides, as a closed path. */
    static juce::Path diamondPath (juce::Rectangle<float> area);
    /** A closed outline of `points` cubic bezier segments around the centre. */
    static juce::Path bezierMask (juce::Point<float> centre, float radius, int points = 12);

    /** A "slice" node: uniqueId, "inputRect" with path and orientation, "inputMask" when given. */
    static juce::ValueTree slice (juce::int64 uid, const juce::Path& rect, float orientation = 0.0f,
                                  std::optional<juce::Path> mask = std::nullopt);
    static juce::ValueTree slices (const std::vector<juce::ValueTree>& sliceNodes);

    /** A "sequence" node: name, uid, "steps" with last = steps - 1 and one "step" per entry. */
    static juce::ValueTree sequence (const juce::String& name, juce::int64 uid, const std::vector<std::vector<juce::int64>>& steps);
    static juce::ValueTree sequences (const std::vector<juce::ValueTree>& sequenceNodes);

    /** A "view" node: name, id and one "item" per slice id (decimal text, as written). */
    static juce::ValueTree view (const juce::String& name, juce::var id, const std::vector<juce::int64>& sliceIds);
    static juce::ValueTree views (const std::vector<juce::ValueTree>& viewNodes);

    /** The binary form of a tree (ValueTree::writeToStream). */
    static juce::MemoryBlock toBytes (const juce::ValueTree& tree);

    /** The file "<name>.dat" in Documents/Vantor/preferences. */
    static juce::File fileFor (const juce::String& name);
    /** Writes a tree to its file (name = "sequences", "views" or "slices"). */
    static void write (const juce::ValueTree& tree, const juce::String& name);
    /** Writes raw bytes to the file. */
    static void writeBytes (const juce::MemoryBlock& bytes, const juce::String& name);

    /** Sets a file's modification time to the millisecond, as watchers read it. */
    static bool setModificationTimeMs (const juce::File& file, juce::int64 milliseconds);
};
} // namespace vantor
