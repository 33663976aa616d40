/*
 * Tests XmlFileReader's parseText and parseFile. Well-formed text must parse, including comments,
 * processing instructions, CDATA, character references and nesting 256 deep. Input that recurses
 * through entities, nests 257 or more deep, ends inside a construct, has malformed names or
 * carries code points beyond Unicode must return nullptr. Files are also checked for refusing
 * external entities, folders and missing paths, and for decoding each supported encoding to the
 * same string.
 */
#include "io/XmlFileReader.h"
#include "keys/DocumentIds.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

using namespace vantor;

namespace
{
template <size_t size>
juce::MemoryBlock bytesOf (const char (&text)[size])
{
    // size counts the literal's terminating zero, which is dropped; zeros inside the literal, as
    // in the UTF-16 case, are kept because the length comes from the array, not strlen.
    return { text, size - 1 };
}

juce::String nested (int levels)
{
    // Gives levels nested elements, so nested (256) is the deepest accepted and nested (257) the
    // first refused.
    return juce::String::repeatedString ("<a>", levels) + juce::String::repeatedString ("</a>", levels);
}
} // namespace

TEST (XmlFileReader, ReadsWhatXmlWritersProduceAtAnyReasonableDepth)
{
    juce::ValueTree tree ("Vantor");
    tree.setProperty (DocumentIds::name, juce::String::fromUTF8 ("B\xc3\xbchne \"1\" <&> 'x'\r\nnext"), nullptr);
    juce::ValueTree child (DocumentIds::screens);
    child.setProperty (DocumentIds::assFile, "C:\\Users\\x\\Documents", nullptr);
    tree.appendChild (child, nullptr);

    const juce::String texts[] = {
        tree.toXmlString(),
        "<?xml version=\"1.0\"?>\n<!-- a comment -->\n<?pi x?>\n<a x='1' y = \"2\"/>",
        "<a>text &amp; &LT; &#252; &#xFC; <![CDATA[<b><c>]]><!-- <d> --><f/></a> trailing <g>",
        "<a v=\"raw < and > inside\" w=\"line\nbreak\"><b></b></a>",
        "<a>&unknown;</a>",
        "<a v=\"&#x10FFFF;\">&#1114111;</a>",
        "<a v=\"&x\"><b>;\"/>",   // read as one attribute, as the parser does
        nested (256),
    };
    // Showing only the first 80 characters keeps failure output short for the long nested inputs.
    for (const auto& text : texts)
        EXPECT_NE (XmlFileReader::parseText (text), nullptr) << text.substring (0, 80);

    // A tree's own XML must come back as an equivalent tree, not merely parse.
    const auto back = XmlFileReader::parseText (tree.toXmlString());
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (juce::ValueTree::fromXml (*back).isEquivalentTo (tree));
}

TEST (XmlFileReader, RefusesDocumentsThatWouldHangStackOverflowOrReadAmiss)
{
    const juce::String texts[] = {
        "<!DOCTYPE x [<!ENTITY a \"&&a;\">]><x v=\"&a;\"/>",
        nested (257),
        nested (200000),
        juce::String::repeatedString ("<a>", 200000),
        "<a v=\"&#1\"><b>;\"/>",
        "<a v=\"&x\"><b>\"/>",
        "<a>&#1234567890123;</a>",
        "<a v=1/>",
        "<a <!-- c --> v=\"1\"/>",
        juce::String::fromUTF8 ("<B\xc3\xbchne/>"),
        "< a/>",
        "<a v=\"unterminated/>",
        "<a><![CDATA[ open</a>",
        "<Vantor><?x?>y</Vantor>",          // the parser would loop for ever
        "<a> <!-- c --><?x?> y</a>",
        "<a><?pi <e>?><f/></a>",
        "<a><!--></-->&#x",                 // the comment runs on; the parser would read past the end
        juce::String::fromUTF8 ("<.>\xff</>\xff", 8),  // broken UTF-8, stepped over past the end
        juce::String::fromUTF8 ("<a>\xc0\xbc?x?>y</a>", 14), // an overlong '<' the parser reads as one
        "<a v=\"&#x110000;\"/>",             // beyond Unicode: the parser would write bytes that are no UTF-8
        "<a>&#1114112;</a>",
        "<a>&<b><?x?>y;</a>",                // the parser would read the name as markup, and loop
    };
    // Every text here must be refused with nullptr, not parsed in part.
    for (const auto& text : texts)
        EXPECT_EQ (XmlFileReader::parseText (text), nullptr) << text.substring (0, 80);
}

TEST (XmlFileReader, NeverReadsOtherFiles)
{
    TemporaryHome home;
    const auto secret = home.getHome().getChildFile ("secret.txt");
    secret.replaceWithText ("<b>secret</b>");
    const auto document = home.getHome().getChildFile ("document.xml");
    // The document declares an external entity naming a file beside it; parseFile must return
    // nullptr instead of expanding it.
    document.replaceWithText ("<!DOCTYPE a [<!ENTITY e SYSTEM \"secret.txt\">]><a>&e;</a>");

    EXPECT_EQ (XmlFileReader::parseFile (document), nullptr);
    EXPECT_EQ (XmlFileReader::parseFile (home.getHome()), nullptr) << "a folder";
    EXPECT_EQ (XmlFileReader::parseFile (home.getHome().getChildFile ("missing.xml")), nullptr);
}

TEST (XmlFileReader, DecodesFilesAsJuceDoes)
{
    TemporaryHome home;
    const auto umlaut = juce::String::fromUTF8 ("B\xc3\xbchne");
    struct Case { const char* label; juce::MemoryBlock bytes; };
    const Case cases[] = {
        { "UTF-8", bytesOf ("<a n=\"B\xc3\xbchne\"/>") },
        { "UTF-8 with a byte-order mark", bytesOf ("\xef\xbb\xbf<a n=\"B\xc3\xbchne\"/>") },
        { "Windows-1252", bytesOf ("<a n=\"B\xfchne\"/>") },
        { "UTF-16", bytesOf ("\xff\xfe<\0a\0 \0n\0=\0\"\0B\0\xfc\0h\0n\0e\0\"\0/\0>\0") },
    };
    for (const auto& c : cases)
    {
        // All cases reuse one file name; replaceWithData overwrites it each round.
        const auto file = home.getHome().getChildFile ("decoded.xml");
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        const auto xml = XmlFileReader::parseFile (file);
        ASSERT_NE (xml, nullptr) << c.label;
        // Each encoding holds the same attribute text, so every case must yield the same string.
        EXPECT_EQ (xml->getStringAttribute ("n"), umlaut) << c.label;
    }
}
