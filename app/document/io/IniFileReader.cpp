#include "io/IniFileReader.h"

#include "io/AtomicFileWriter.h"
#include "io/TextNumbers.h"

namespace vantor
{
std::optional<juce::String> IniFileReader::read (const juce::File& file, const juce::String& defaultText)
{
    if (! file.existsAsFile())
    {
        // A default cut short by a full disk would be read as the user's settings next time.
        if (file.getParentDirectory().createDirectory())
            AtomicFileWriter::replaceWithData (file, defaultText.toRawUTF8(), defaultText.getNumBytesAsUTF8());
        return std::nullopt;
    }

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return std::nullopt;

    juce::MemoryBlock start;
    const auto size = in.readIntoMemoryBlock (start, readLimit);
    // Decoded as JUCE decodes a file's text, which checks the UTF-8 (bytes that are not UTF-8
    // read as Windows-1252): string operations on broken UTF-8 step past the end of the text.
    // The decoding reads up to a zero byte, so the block gets one.
    start.append ("", 1);
    return juce::String::createStringFromData (start.getData(), static_cast<int> (size));
}

std::vector<int> IniFileReader::values (const juce::String& text, int count)
{
    const auto lines = juce::StringArray::fromLines (text);
    std::vector<int> result;
    for (int i = 0; i < count; ++i)
    {
        const auto& line = lines[i];
        result.push_back (line.containsChar ('=') ? TextNumbers::parseLeadingInt (line.fromFirstOccurrenceOf ("=", false, false)) : 0);
    }
    return result;
}
} // namespace vantor
