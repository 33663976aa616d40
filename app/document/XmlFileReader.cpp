#include "XmlFileReader.h"

#include <cstring>

namespace
{
/** Whether a markup declaration (a DOCTYPE, in well-formed XML) comes before the document
    element. JUCE only reads a DTD there, so the rest of a large file need not be scanned. */
bool declaresDocumentType (const char* text)
{
    for (const char* p = std::strchr (text, '<'); p != nullptr; p = std::strchr (p, '<'))
    {
        if (std::strncmp (p, "<!--", 4) == 0)
        {
            p = std::strstr (p + 4, "-->");
            if (p == nullptr)
                return false;
            continue;
        }
        if (p[1] == '?')
        {
            p = std::strstr (p + 2, "?>");
            if (p == nullptr)
                return false;
            continue;
        }
        return p[1] == '!';
    }
    return false;
}
} // namespace

std::unique_ptr<juce::XmlElement> XmlFileReader::parseText (const juce::String& text)
{
    if (declaresDocumentType (text.toRawUTF8()))
        return {};
    return juce::XmlDocument::parse (text);
}

std::unique_ptr<juce::XmlElement> XmlFileReader::parseFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};
    return parseText (file.loadFileAsString());
}
