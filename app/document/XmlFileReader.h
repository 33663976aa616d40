#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Parses XML that came from outside (project files, the preferences) from its text, never
    through a file input source, so nothing in it can make the parser open other files.

    Text that declares a document type is refused: this program never writes one, and JUCE's
    parser can loop forever on entity definitions inside one, so a small crafted file would hang
    the program at every start. */
struct XmlFileReader
{
    /** The document element; nullptr when the text is not well-formed XML or has a DOCTYPE. */
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** The same for a file's whole text (UTF-8 or UTF-16 with a byte order mark); nullptr when
        the file is missing, empty or unreadable. */
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
};
