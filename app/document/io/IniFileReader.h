#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace vantor
{
/** Small settings files of "KEY=value" lines that users edit by hand, read by the lines'
    positions: only the text after a line's first "=" counts, read like atol. Such a file is
    outside input, so only its start is read, decoded as JUCE decodes a file's text. */
struct IniFileReader
{
    /** The most of a file that is read: the settings are a few short lines. */
    static constexpr int readLimit = 4096;

    /** The text of the file's start. A missing file is created holding `defaultText` (where its
        folder can be made), so that users find the settings to edit; that, and a file that
        cannot be opened, give nothing. */
    static std::optional<juce::String> read (const juce::File& file, const juce::String& defaultText);

    /** The values of the text's first `count` lines in order: each the integer after the
        line's first "=", 0 for a line without one and for a missing line. */
    static std::vector<int> values (const juce::String& text, int count);
};
} // namespace vantor
