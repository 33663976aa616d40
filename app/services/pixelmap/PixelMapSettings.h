#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** The pixel-map settings of "pixelmap.ini" in the program's preferences folder: four lines
    "WIDTH=", "HEIGHT=", "LOGOMIN=" and "LOGOMAX=", read by position. The file is outside input
    (users edit it by hand): only its start is read, and every value is read like atol. */
struct PixelMapSettings
{
    int width = 0;      // fixed checker cell width; 0 = automatic
    int height = 0;     // fixed checker cell height; 0 = automatic
    int logoMin = 400;  // a slice shows the logo only when wider and taller than this
    int logoMax = 300;  // the logo box is at most this wide and high

    /** "pixelmap.ini" in the program's preferences folder. */
    static juce::File getFile();

    /** The settings of an ini text: its first four lines, by position, are width, height, logo
        minimum and logo maximum; each is the integer after the line's first "=" (0 when the line
        has none or is missing). */
    static PixelMapSettings parse (const juce::String& text);

    /** The settings of the file; a missing file is created holding the defaults, and the
        defaults are used when it cannot be read or created. */
    static PixelMapSettings read (const juce::File& file);

    /** The file's text for these settings. */
    juce::String toText() const;
};
} // namespace vantor
