#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vantor
{
/** Parses XML that came from outside (project files, the preferences, the media server's setup
    files) from its text, never through a file input source, so nothing in it can make the parser
    open other files.

    Before parsing, the structure is checked, and text is refused that JUCE's parser would
    mishandle: a document type declaration (this program never writes one, and the parser can
    loop forever or exhaust the stack on entity definitions inside one), more than 256 levels of
    nesting (the parser recurses per level), and markup it would read differently from what the
    text says (names outside ASCII, malformed character references, unquoted attribute values,
    markup inside a tag, comments and entity names it would end elsewhere or read as markup), and
    processing instructions inside elements (the parser can loop for ever on one that text
    follows). No writer of the files read this way produces any of these. */
struct XmlFileReader
{
    /** The document element; nullptr when the text is not well-formed XML, holds broken UTF-8
        or is refused. */
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** The same for a file's whole text (UTF-8 or UTF-16 with a byte order mark); nullptr when
        the file is missing, empty or unreadable. */
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
};
} // namespace vantor
