#include "XmlFileReader.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <strings.h>

namespace
{
// JUCE's parser (and XmlElement's destructor) recurse once per level of nesting: a hundred
// kilobytes of nested tags overflow the stack. Real documents nest about a dozen levels.
constexpr int maximumNesting = 256;

// The check walks the document the way JUCE's parser does, so that the nesting it counts is the
// nesting the parser would reach, and refuses what it cannot follow exactly. No writer of these
// files produces anything it refuses: a DTD, names outside ASCII, malformed character
// references, markup between attributes, attribute values without quotes.
using Cursor = const char*;

bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isNameChar (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '-' || c == ':' || c == '.';
}

bool startsWith (Cursor p, const char* prefix)
{
    return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
}

void skipBlanks (Cursor& p)
{
    while (isBlank (*p))
        ++p;
}

bool skipPast (Cursor& p, const char* terminator)
{
    const auto* end = std::strstr (p, terminator);
    if (end == nullptr)
        return false;
    p = end + std::strlen (terminator);
    return true;
}

bool skipName (Cursor& p)
{
    const auto start = p;
    while (isNameChar (*p))
        ++p;
    return p != start;
}

bool skipDigits (Cursor& p, bool hexadecimal, int maximumDigits)
{
    const auto start = p;
    while (hexadecimal ? std::isxdigit (static_cast<unsigned char> (*p)) != 0 : (*p >= '0' && *p <= '9'))
        ++p;
    return p != start && p - start <= maximumDigits;
}

bool skipReference (Cursor& p)
{
    ++p; // the '&'

    for (const auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
    {
        const auto length = std::strlen (name);
        if (strncasecmp (p, name, length) == 0)
        {
            p += length;
            return true;
        }
    }

    // The parser reads any other name up to the next ';', wherever that is, and carries on.
    if (*p != '#')
        return skipPast (p, ";");
    ++p;

    const bool hexadecimal = (*p == 'x' || *p == 'X');
    if (hexadecimal)
        ++p;

    // The parser reads at most 8 hexadecimal or 12 decimal digits before the ';'.
    return skipDigits (p, hexadecimal, hexadecimal ? 8 : 12) && *p++ == ';';
}

// Text up to the next '<' (or to the closing quote when one is given), references included.
bool skipText (Cursor& p, char quote)
{
    const char stops[] = { '<', '&', quote, 0 };

    for (;;)
    {
        p += std::strcspn (p, quote != 0 ? stops + 1 : stops);

        if (*p == '&')
        {
            if (! skipReference (p))
                return false;
        }
        else if (quote != 0)
        {
            if (*p != quote)
                return false;
            ++p;
            return true;
        }
        else
        {
            return *p == '<';
        }
    }
}

enum class Tag { refused, selfClosed, opened };

// From just after the '<' of a start tag to just after its end.
Tag skipStartTag (Cursor& p)
{
    if (! skipName (p))
        return Tag::refused;

    for (;;)
    {
        skipBlanks (p);

        if (startsWith (p, "/>"))
        {
            p += 2;
            return Tag::selfClosed;
        }
        if (*p == '>')
        {
            ++p;
            return Tag::opened;
        }
        if (! skipName (p))
            return Tag::refused;

        skipBlanks (p);
        if (*p++ != '=')
            return Tag::refused;
        skipBlanks (p);

        const auto quote = *p++;
        if ((quote != '"' && quote != '\'') || ! skipText (p, quote))
            return Tag::refused;
    }
}

// Blanks, comments and processing instructions (the XML declaration among them).
bool skipProlog (Cursor& p)
{
    for (;;)
    {
        skipBlanks (p);

        if (startsWith (p, "<!--"))
        {
            if (! skipPast (p, "-->"))
                return false;
        }
        else if (startsWith (p, "<?"))
        {
            if (! skipPast (p, "?>"))
                return false;
        }
        else
        {
            return true;
        }
    }
}

// Content between tags: markup that is neither an element nor a closing tag.
bool skipNonElementMarkup (Cursor& p)
{
    if (startsWith (p, "<!--"))
        return skipPast (p, "-->");
    if (startsWith (p, "<![CDATA["))
        return skipPast (p, "]]>");
    if (startsWith (p, "<?"))
        return skipPast (p, "?>");
    return false;
}

bool hasReadableStructure (const char* text)
{
    Cursor p = text;
    if (! skipProlog (p) || *p != '<' || ! isNameChar (p[1]))
        return false;

    int depth = 0;
    do
    {
        if (*p != '<')
        {
            if (! skipText (p, 0))
                return false;
        }
        else if (p[1] == '/')
        {
            if (! skipPast (p, ">"))
                return false;
            --depth;
        }
        else if (p[1] == '!' || p[1] == '?')
        {
            if (! skipNonElementMarkup (p))
                return false;
        }
        else
        {
            ++p;
            const auto tag = skipStartTag (p);
            if (tag == Tag::refused)
                return false;
            if (tag == Tag::opened && ++depth > maximumNesting)
                return false;
        }
    }
    while (depth > 0);

    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> XmlFileReader::parseFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return {};
    if (data.getSize() > static_cast<size_t> (std::numeric_limits<int>::max()))
        return {};

    // Decodes UTF-8 (with or without a byte-order mark) and UTF-16 with a byte-order mark.
    return parseText (juce::String::createStringFromData (data.getData(), static_cast<int> (data.getSize())));
}

std::unique_ptr<juce::XmlElement> XmlFileReader::parseText (const juce::String& text)
{
    if (! hasReadableStructure (text.toRawUTF8()))
        return {};
    return juce::XmlDocument::parse (text);
}
