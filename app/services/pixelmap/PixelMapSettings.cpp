/*
 * Finds, reads, parses and writes the pixel-map ini file. read asks IniFileReader for the file's
 * text and passes it the defaults' toText to create a missing file. parse then maps the first four
 * values, by position, onto the settings.
 */
#include "pixelmap/PixelMapSettings.h"

#include "io/IniFileReader.h"

namespace vantor
{

juce::File PixelMapSettings::getFile()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Vantor")
        .getChildFile ("preferences")
        .getChildFile ("pixelmap.ini");
}

PixelMapSettings PixelMapSettings::parse (const juce::String& text)
{
    // The positions follow toText's line order, so reordering one side without the other swaps the
    // settings.
    const auto values = IniFileReader::values (text, 4);
    return { values[0], values[1], values[2], values[3] };
}

PixelMapSettings PixelMapSettings::read (const juce::File& file)
{
    const PixelMapSettings defaults;
    const auto text = IniFileReader::read (file, defaults.toText());
    return text ? parse (*text) : defaults;
}

juce::String PixelMapSettings::toText() const
{
    return "WIDTH=" + juce::String (width) + "\r\nHEIGHT=" + juce::String (height) + "\r\nLOGOMIN=" + juce::String (logoMin)
         + "\r\nLOGOMAX=" + juce::String (logoMax) + "\r\n";
}
} // namespace vantor
