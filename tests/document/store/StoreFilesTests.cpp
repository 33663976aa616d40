/*
 * Tests of what the store puts on disk and how project files are read. A save writes the project
 * as JUCE's XML text of the document, except that the document's first data child goes to
 * verts.dat in the preferences folder in ValueTree binary form. waitForSave makes each check run
 * after the save has finished, and XmlFileReader decides which texts and files parse at all.
 */
#include "keys/DocumentIds.h"
#include "StoreTestSupport.h"
#include "io/XmlFileReader.h"

#include <juce_events/juce_events.h>

using namespace vantor;

using StoreFiles = StoreFixture;

// The long name and the negative 64-bit id exercise the text form and its round trip.
TEST_F (StoreFiles, TheProjectIsJucesXmlFormOfTheDocument)
{
    TestStore store;
    auto sequences = store.getOrCreateChild ("sequences");
    juce::ValueTree sequence (DocumentIds::sequence);
    sequence.setProperty (DocumentIds::name, "A rather long sequence name that needs wrapping", nullptr);
    sequence.setProperty (DocumentIds::uid, juce::int64 (-1234567890123456789LL), nullptr);
    sequences.appendChild (sequence, nullptr);
    ASSERT_TRUE (waitForSave (store));

    const auto expected = store.getDocument().createXml()->toString();
    // The file must equal the document's own XML text exactly, so any other formatting fails.
    EXPECT_EQ (store.getFile().loadFileAsString(), expected);
    EXPECT_TRUE (expected.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Vantor version=\"4.0.3\">\r\n"));

    const auto reread = juce::ValueTree::fromXml (store.getFile().loadFileAsString());
    // The id must come back as the same 64-bit number after being read from text.
    EXPECT_EQ (static_cast<juce::int64> (reread.getChild (0).getChild (0)[DocumentIds::uid]), -1234567890123456789LL);
}

TEST_F (StoreFiles, TheDataChildGoesToVertsDatAndStaysOutOfTheProject)
{
    // Two data children: only the first should move out of the project.
    const auto project = writeFile (appFolder().getChildFile ("show.xml"),
                                    R"(<Vantor version="4.0.3"><marker name="m"/><data a="1"><point x="2"/></data><data b="2"/></Vantor>)");
    rememberLastFile (project);
    TestStore store;
    // The store only saves when marked unsaved, so this forces a write of what was loaded.
    store.markUnsaved();
    ASSERT_TRUE (waitForSave (store));

    const auto data = store.getDocument().getChildWithName (DocumentIds::data);
    ASSERT_TRUE (data.isValid()) << "the document in memory keeps its data child";
    juce::MemoryOutputStream expected;
    data.writeToStream (expected);
    juce::MemoryBlock written;
    ASSERT_TRUE (preferencesFolder().getChildFile ("verts.dat").loadFileAsData (written));
    // verts.dat holds exactly the bytes of writeToStream on the first data child.
    EXPECT_EQ (written, expected.getMemoryBlock());

    const auto xml = juce::parseXML (project);
    ASSERT_NE (xml, nullptr);
    juce::StringArray tags;
    for (auto* element : xml->getChildIterator())
        tags.add (element->getTagName());
    EXPECT_EQ (tags, juce::StringArray ({ "marker", "data" })) << "only the first data child is left out";
    EXPECT_TRUE (xml->getChildByName (DocumentIds::data)->hasAttribute ("b"));
}

TEST_F (StoreFiles, NoDataChildWritesNoVertsDat)
{
    TestStore store;
    ASSERT_TRUE (waitForSave (store));
    // With no data child, no empty verts.dat is written either.
    EXPECT_FALSE (preferencesFolder().getChildFile ("verts.dat").exists());
}

TEST (XmlFileReader, RefusesDocumentTypesAndReadsEverythingElse)
{
    struct Case { const char* name; const char* text; bool accepted; };
    // Any DOCTYPE is refused, first or after a declaration or a comment, and in lower case too; an
    // undeclared entity reference still parses.
    const Case cases[] = {
        { "plain", "<Vantor/>", true },
        { "declaration and comments", "<?xml version=\"1.0\"?>\r\n<!-- <x> --><?pi?><Vantor a=\"&amp;\"/>", true },
        { "nested entities", "<!DOCTYPE V [<!ENTITY a \"x\"><!ENTITY b \"&a;&a;\">]><Vantor a=\"&b;\"/>", false },
        { "after the declaration", "<?xml version=\"1.0\"?>\n<!DOCTYPE Vantor SYSTEM \"/etc/passwd\"><Vantor/>", false },
        { "after a comment", "<!-- c --><!doctype Vantor><Vantor/>", false },
        { "unknown entity", "<Vantor a=\"&b;\"/>", true },
        { "not XML", "Vantor", false },
        { "empty", "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XmlFileReader::parseText (juce::String::fromUTF8 (c.text)) != nullptr, c.accepted) << c.name;

    const TemporaryHome home;
    const auto withMark = home.getHome().getChildFile ("mark.xml");
    // Three byte-order-mark bytes plus the nine of "<Vantor/>" make 12; the reader must skip the
    // mark.
    ASSERT_TRUE (withMark.replaceWithData ("\xef\xbb\xbf<Vantor/>", 12));
    EXPECT_NE (XmlFileReader::parseFile (withMark), nullptr);
    EXPECT_EQ (XmlFileReader::parseFile (withMark.getSiblingFile ("missing.xml")), nullptr);
}
