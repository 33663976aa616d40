#include "pixelmap/PixelMapSettings.h"

#include "io/TextNumbers.h"

namespace vantor
{
namespace
{
    // The settings are four short lines; anything past this is not read.
    constexpr int readLimit = 4096;
}

juce::File PixelMapSettings::getFile()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Vantor")
        .getChildFile ("preferences")
        .getChildFile ("pixelmap.ini");
}

PixelMapSettings PixelMapSettings::parse (const juce::String& text)
{
    const auto lines = juce::StringArray::fromLines (text);
    const auto value = [&lines] (int index)
    {
        const auto& line = lines[index];
        return line.containsChar ('=') ? TextNumbers::parseLeadingInt (line.fromFirstOccurrenceOf ("=", false, false)) : 0;
    };

    return { value (0), value (1), value (2), value (3) };
}

PixelMapSettings PixelMapSettings::read (const juce::File& file)
{
    if (file.existsAsFile())
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return {};

        juce::MemoryBlock start;
        const auto size = in.readIntoMemoryBlock (start, readLimit);
        // Decoded as JUCE decodes a file's text, which checks the UTF-8 (bytes that are not
        // UTF-8 read as Windows-1252): string operations on broken UTF-8 step past the end of
        // the text. The decoding reads up to a zero byte, so the block gets one.
        start.append ("", 1);
        return parse (juce::String::createStringFromData (start.getData(), static_cast<int> (size)));
    }

    // A missing file is written with the defaults so that users find the settings to edit.
    const PixelMapSettings defaults;
    if (file.getParentDirectory().createDirectory())
        file.replaceWithText (defaults.toText(), false, false, nullptr);
    return defaults;
}

juce::String PixelMapSettings::toText() const
{
    return "WIDTH=" + juce::String (width) + "\r\nHEIGHT=" + juce::String (height) + "\r\nLOGOMIN=" + juce::String (logoMin)
         + "\r\nLOGOMAX=" + juce::String (logoMax) + "\r\n";
}
} // namespace vantor
