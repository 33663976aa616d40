#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <limits>

namespace vantor
{
/** The settings of the pattern factory that last generated a sequence's steps, stored as the
    sequence's "Pattern" child. A plain value type. */
struct PatternSettings
{
    /** Kinds of walk over the grid; any other value generates no steps. */
    enum Grain
    {
        horizontal = 1,
        vertical = 2,
        row = 3,
        column = 4,
        randomOrder = 5
    };

    /** Most steps a sequence can hold; a "Modulo" makes exactly that many steps, so it is never
        read above this. */
    static constexpr int maxRepeat = 1024;

    /** Largest "Block" read back: its product with the largest "Modulo" still fits an int. */
    static constexpr int maxBlock = std::numeric_limits<int>::max() / maxRepeat;

    int grain = horizontal;
    bool flipX = false;
    bool flipY = false;
    int repeat = 1;     // "Modulo"; values below 2 mean off
    int block = 1;      // consecutive generated steps merged into one; at least 1
    bool mirrorX = false;
    bool mirrorY = false;
    bool random = false; // "Shuffle" the finished steps

    /** The "Pattern" tree: eight "Parameter" children with "id", "type" and "value". */
    juce::ValueTree toValueTree() const;

    /** Reads a "Pattern" tree, starting from the defaults. Every child is visited whatever its
        type; a later child with the same "id" overrides an earlier one; unknown ids are ignored.
        The stored values come from a file, so "block" and "repeat" are brought into range
        (see withSafeLimits). */
    static PatternSettings fromValueTree (const juce::ValueTree& tree);

    /** A copy whose "block" is within 1..maxBlock and whose "repeat" is at most maxRepeat, so that
        generating steps from it can neither overflow nor make more steps than a sequence holds.
        Values below 2 for "repeat" still mean off and are kept. */
    PatternSettings withSafeLimits() const;

    bool operator== (const PatternSettings& other) const;
    bool operator!= (const PatternSettings& other) const { return ! operator== (other); }
};
} // namespace vantor
