/*
 * Converts PatternSettings to and from a "Pattern" value tree in which each setting is one
 * "Parameter" child keyed by "id". Writing always emits all eight settings in a fixed order.
 * Reading walks every child, takes only "id" and "value" (the "type" letter is written but never
 * read back), and clamps the result once at the end. Equality compares the same eight fields that
 * are stored.
 */
#include "pattern/PatternSettings.h"
#include "keys/DocumentIds.h"

namespace vantor
{
namespace
{
// Each call appends, so the order of calls in toValueTree is the order of the children in the
// tree.
void appendParameter (juce::ValueTree& pattern, const char* id, const char* type, const juce::var& value)
{
    juce::ValueTree parameter (DocumentIds::Parameter);
    parameter.setProperty (DocumentIds::id, id, nullptr);
    parameter.setProperty (DocumentIds::type, type, nullptr);
    parameter.setProperty (DocumentIds::value, value, nullptr);
    pattern.appendChild (parameter, nullptr);
}

// Ids are matched case-sensitively. An unknown id leaves every setting as it was, and the value is
// converted from whatever var it holds.
void readParameter (PatternSettings& settings, const juce::String& id, const juce::var& value)
{
    if (id == "grain")        settings.grain = static_cast<int> (value);
    else if (id == "flipX")   settings.flipX = static_cast<bool> (value);
    else if (id == "flipY")   settings.flipY = static_cast<bool> (value);
    else if (id == "repeat")  settings.repeat = static_cast<int> (value);
    else if (id == "block")   settings.block = static_cast<int> (value);
    else if (id == "mirrorX") settings.mirrorX = static_cast<bool> (value);
    else if (id == "mirrorY") settings.mirrorY = static_cast<bool> (value);
    else if (id == "random")  settings.random = static_cast<bool> (value);
}
} // namespace

juce::ValueTree PatternSettings::toValueTree() const
{
    juce::ValueTree pattern (DocumentIds::Pattern);
    appendParameter (pattern, "grain", "i", grain);
    appendParameter (pattern, "flipX", "b", flipX);
    appendParameter (pattern, "flipY", "b", flipY);
    appendParameter (pattern, "repeat", "i", repeat);
    appendParameter (pattern, "block", "i", block);
    appendParameter (pattern, "mirrorX", "b", mirrorX);
    appendParameter (pattern, "mirrorY", "b", mirrorY);
    appendParameter (pattern, "random", "b", random);
    return pattern;
}

PatternSettings PatternSettings::fromValueTree (const juce::ValueTree& tree)
{
    PatternSettings settings;
    for (const auto& child : tree)
        readParameter (settings, child.getProperty (DocumentIds::id).toString(), child.getProperty (DocumentIds::value));
    // Clamping is done once, after every child has been read, so the last value given for "block"
    // or "repeat" is the one limited.
    return settings.withSafeLimits();
}

PatternSettings PatternSettings::withSafeLimits() const
{
    auto safe = *this;
    // For example, 0 or a negative block becomes 1, and 5000000 becomes maxBlock (2147483647 /
    // 1024 = 2097151).
    safe.block = juce::jlimit (1, maxBlock, block);
    // Only the upper end is capped: 5000 becomes 1024, while 0 or negative values pass through
    // unchanged and still mean off.
    safe.repeat = juce::jmin (repeat, maxRepeat);
    return safe;
}

bool PatternSettings::operator== (const PatternSettings& other) const
{
    // Compares exactly the eight fields that toValueTree stores.
    return grain == other.grain && flipX == other.flipX && flipY == other.flipY
        && repeat == other.repeat && block == other.block && mirrorX == other.mirrorX
        && mirrorY == other.mirrorY && random == other.random;
}
} // namespace vantor
