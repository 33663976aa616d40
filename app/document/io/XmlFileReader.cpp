#include "io/XmlFileReader.h"

#include "io/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <strings.h>

namespace vantor
{
namespace
{
// JUCE's parser (and XmlElement's destructor) recurse once per level of nesting: a hundred
// kilobytes of nested tags overflow the stack. Real documents nest about a dozen levels.
constexpr int maximumNesting = 256;

// The check walks the document the way JUCE's parser does, so that the nesting it counts is the
// nesting the parser would reach, and refuses what it cannot follow exactly. No writer of these
// files produces anything it refuses: a DTD, names outside ASCII, malformed character
// references, markup between attributes, attribute values without quotes, processing
// instructions inside elements.
using Cursor = const char*;

enum CharClass : unsigned char { blank = 1, nameChar = 2 };

constexpr std::array<unsigned char, 256> makeCharClasses()
{
    std::array<unsigned char, 256> classes {};
    for (auto c : { ' ', '\t', '\n', '\r', '\f', '\v' })
        classes[static_cast<unsigned char> (c)] = blank;
    for (int c = 0; c < 256; ++c)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.')
            classes[static_cast<size_t> (c)] = nameChar;
    return classes;
}

constexpr auto charClasses = makeCharClasses();

bool isBlank (char c)
{
    return charClasses[static_cast<unsigned char> (c)] == blank;
}

bool isNameChar (char c)
{
    return charClasses[static_cast<unsigned char> (c)] == nameChar;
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
    // Scanned only as far as the terminator. A library search may measure the whole rest of
    // the text first (a sanitizer's does), which over a large file's many entities and comments
    // makes the read quadratic.
    const auto length = std::strlen (terminator);
    for (auto end = p; *end != 0; ++end)
        if (*end == *terminator && std::strncmp (end, terminator, length) == 0)
        {
            p = end + length;
            return true;
        }
    return false;
}

/** From the opener of a comment, CDATA section or processing instruction to just after its
    terminator, which is looked for after the opener as the parser does: "<!-->" or "<?>" opens
    without closing. */
bool skipDelimited (Cursor& p, const char* opener, const char* terminator)
{
    p += std::strlen (opener);
    return skipPast (p, terminator);
}

bool skipName (Cursor& p)
{
    const auto start = p;
    while (isNameChar (*p))
        ++p;
    return p != start;
}

// A character reference's digits: at most 8 hexadecimal or 12 decimal ones, as the parser reads
// them, naming a code point Unicode has. The parser writes whatever code it reads into the
// text, and one beyond U+10FFFF becomes bytes that are no UTF-8, over which later string
// operations step past the end.
bool skipCharacterCode (Cursor& p, bool hexadecimal)
{
    const int maximumDigits = hexadecimal ? 8 : 12;
    const auto start = p;
    juce::int64 code = 0;
    for (;; ++p)
    {
        const int digit = hexadecimal ? juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (static_cast<unsigned char> (*p)))
                                      : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
        if (digit < 0)
            break;
        if (p - start < maximumDigits)
            code = code * (hexadecimal ? 16 : 10) + digit;
    }
    return p != start && p - start <= maximumDigits && code <= 0x10ffff;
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

    // The parser reads any other name up to the next ';', wherever that is, and carries on; in
    // content it parses a name that starts with '<' as markup of its own, which is refused.
    if (*p != '#')
        return *p != '<' && skipPast (p, ";");
    ++p;

    const bool hexadecimal = (*p == 'x' || *p == 'X');
    if (hexadecimal)
        ++p;

    return skipCharacterCode (p, hexadecimal) && *p++ == ';';
}

// Text up to the next '<' (or to the closing quote when one is given), references included.
bool skipText (Cursor& p, char quote)
{
    const char end = quote != 0 ? quote : '<';

    for (;;)
    {
        while (*p != end && *p != '&' && *p != 0)
            ++p;

        if (*p != '&')
            break;
        if (! skipReference (p))
            return false;
    }

    if (*p != end)
        return false;
    if (quote != 0)
        ++p;
    return true;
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

        if (p[0] == '/' && p[1] == '>')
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
            if (! skipDelimited (p, "<!--", "-->"))
                return false;
        }
        else if (startsWith (p, "<?"))
        {
            if (! skipDelimited (p, "<?", "?>"))
                return false;
        }
        else
        {
            return true;
        }
    }
}

// Content between tags: markup that is neither an element nor a closing tag. A processing
// instruction is refused here: the parser skips one as white space, but when text follows it
// the parser steps back before it to read the text and then skips it again, for ever.
bool skipNonElementMarkup (Cursor& p)
{
    if (startsWith (p, "<!--"))
        return skipDelimited (p, "<!--", "-->");
    if (startsWith (p, "<![CDATA["))
        return skipDelimited (p, "<![CDATA[", "]]>");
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

bool hasZeroByte (juce::uint64 word)
{
    return ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0;
}

// JUCE's own validity rules (the decoding of a string stops at a zero byte), with runs of plain
// ASCII skipped a word at a time: setup files are megabytes of almost nothing else.
bool isValidUtf8 (const char* p, const char* end)
{
    while (p < end)
    {
        juce::uint64 word;
        if (end - p >= 8 && (std::memcpy (&word, p, 8), (word & 0x8080808080808080ull) == 0 && ! hasZeroByte (word)))
        {
            p += 8;
            continue;
        }

        const auto lead = static_cast<unsigned char> (*p);
        if (lead == 0)
            return true;
        if (lead < 0x80)
        {
            ++p;
            continue;
        }

        int length = 1;
        for (unsigned char bit = 0x40; (lead & bit) != 0 && bit >= 8; bit >>= 1)
            ++length;

        const auto available = static_cast<int> (std::min<std::ptrdiff_t> (length, end - p));
        if (! juce::CharPointer_UTF8::isValidString (p, available))
            return false;
        p += available;
    }
    return true;
}

// The file's bytes as text, as String::createStringFromData makes it (UTF-8 with or without its
// byte-order mark, UTF-16 with one, anything else as Windows-1252). Setup files run to many
// megabytes of plain UTF-8, so that case is read straight into the string's own storage: one
// large block instead of three, and no character-by-character check.
juce::String readText (juce::InputStream& in, int size)
{
    juce::String text;
    text.preallocateBytes (static_cast<size_t> (size));

    // The string was made here, so its storage is not shared with any other.
    auto* bytes = text.getCharPointer().getAddress();
    const auto numRead = in.read (bytes, size);
    if (numRead <= 0)
        return {};
    bytes[numRead] = 0;

    const auto* end = bytes + numRead;
    const bool utf16 = numRead >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
                                         || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes));
    const bool utf8Mark = numRead >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes);

    if (utf16 || ! isValidUtf8 (utf8Mark ? bytes + 3 : bytes, end))
        return juce::String::createStringFromData (bytes, numRead);
    if (utf8Mark)
        return juce::String::fromUTF8 (bytes + 3, numRead - 3);
    return text;
}
} // namespace

std::unique_ptr<juce::XmlElement> XmlFileReader::parseFile (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk() || file.isDirectory())
        return {};

    const auto size = in.getTotalLength();
    if (size <= 0 || size >= std::numeric_limits<int>::max())
        return {};

    return parseText (readText (in, static_cast<int> (size)));
}

std::unique_ptr<juce::XmlElement> XmlFileReader::parseText (const juce::String& text)
{
    // A string made from raw bytes can hold broken UTF-8, over which the parser steps past the
    // end of the text, or overlong forms, which it reads as the markup characters they encode
    // where the check sees none.
    const auto* raw = text.toRawUTF8();
    if (! Utf8Text::isWellFormed (raw, std::strlen (raw)) || ! hasReadableStructure (raw))
        return {};
    return juce::XmlDocument::parse (text);
}
} // namespace vantor
