#include "io/AtomicFileWriter.h"
#include "keys/DocumentIds.h"
#include "StoreTestSupport.h"
#include "io/XmlFileReader.h"

#include <juce_events/juce_events.h>

using namespace vantor;

using StoreFiles = StoreFixture;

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
    EXPECT_EQ (store.getFile().loadFileAsString(), expected);
    EXPECT_TRUE (expected.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Vantor version=\"4.0.3\">\r\n"));

    const auto reread = juce::ValueTree::fromXml (store.getFile().loadFileAsString());
    EXPECT_EQ (static_cast<juce::int64> (reread.getChild (0).getChild (0)[DocumentIds::uid]), -1234567890123456789LL);
}

TEST_F (StoreFiles, TheDataChildGoesToVertsDatAndStaysOutOfTheProject)
{
    const auto project = writeFile (appFolder().getChildFile ("show.xml"),
                                    R"(<Vantor version="4.0.3"><marker name="m"/><data a="1"><point x="2"/></data><data b="2"/></Vantor>)");
    rememberLastFile (project);
    TestStore store;
    store.markUnsaved();
    ASSERT_TRUE (waitForSave (store));

    const auto data = store.getDocument().getChildWithName (DocumentIds::data);
    ASSERT_TRUE (data.isValid()) << "the document in memory keeps its data child";
    juce::MemoryOutputStream expected;
    data.writeToStream (expected);
    juce::MemoryBlock written;
    ASSERT_TRUE (preferencesFolder().getChildFile ("verts.dat").loadFileAsData (written));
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
    EXPECT_FALSE (preferencesFolder().getChildFile ("verts.dat").exists());
}

//==============================================================================
namespace
{
juce::StringArray filesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}
} // namespace

TEST (AtomicFileWriter, ReplacesWholeOrNotAtAllAndLeavesNoTemporaryFiles)
{
    const TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("files");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("target.dat");

    EXPECT_TRUE (AtomicFileWriter::replaceWithData (target, "first", 5));
    EXPECT_EQ (target.loadFileAsString(), "first");

    // A write abandoned half-way leaves the old content.
    EXPECT_FALSE (AtomicFileWriter::replace (target, [] (juce::OutputStream& out)
    {
        out.writeString ("half of the new");
        return false;
    }));
    EXPECT_EQ (target.loadFileAsString(), "first");

    juce::XmlElement xml ("root");
    xml.setAttribute ("a", "b");
    EXPECT_TRUE (AtomicFileWriter::replaceWithXml (target, xml));
    EXPECT_EQ (target.loadFileAsString(), xml.toString());

    EXPECT_TRUE (AtomicFileWriter::replaceWithData (target, nullptr, 0));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);

    EXPECT_FALSE (AtomicFileWriter::replaceWithData (folder, "x", 1)) << "a folder is no file to replace";
    EXPECT_FALSE (AtomicFileWriter::replaceWithData (folder.getChildFile ("missing").getChildFile ("x.dat"), "x", 1));
    EXPECT_EQ (filesIn (folder), juce::StringArray ("target.dat"));
}

TEST (AtomicFileWriter, AFailureSaysWhy)
{
    const TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("files");
    ASSERT_TRUE (folder.createDirectory());

    const auto inMissingFolder = AtomicFileWriter::replaceWithData (folder.getChildFile ("gone").getChildFile ("x.dat"), "x", 1);
    EXPECT_TRUE (inMissingFolder.failed());
    EXPECT_TRUE (inMissingFolder.getErrorMessage().isNotEmpty()) << "the system's reason";
    EXPECT_EQ (AtomicFileWriter::replaceWithData (folder, "x", 1).getErrorMessage(), "a folder has that name");
    EXPECT_EQ (AtomicFileWriter::replace (folder.getChildFile ("x.dat"), [] (juce::OutputStream&) { return false; }).getErrorMessage(),
               "the content could not be written");
}

TEST (AtomicFileWriter, KnowsTheNamesOfItsTemporaryFilesAndNoOthers)
{
    struct Case { const char* name; bool temporary; };
    const Case cases[] = {
        { ".NewVantorDocument_temp1a2b3c4d.xml", true },
        { ".slices_tempffffffff.dat", true },
        { ".preferences_temp7_2.xml", true },
        { ".my show_temp0.xml", true },
        { ".notes_temp12", true },
        { "NewVantorDocument_temp1a2b3c4d.xml", false },
        { ".show_temp1A2B.xml", false },
        { ".show_tempxyz.xml", false },
        { ".show_temp.xml", false },
        { "._temp12.xml", false },
        { ".show_temp12_.xml", false },
        { ".show_temp12_x.xml", false },
        { ".show.xml", false },
        { ".hidden", false },
        { "show.xml", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (AtomicFileWriter::isTemporaryFileName (c.name), c.temporary) << c.name;

    // The name a write really uses, whatever the library makes of it.
    const TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("files");
    ASSERT_TRUE (folder.createDirectory());
    juce::StringArray during;
    ASSERT_TRUE (AtomicFileWriter::replaceWithXml (folder.getChildFile ("show.xml"), juce::XmlElement ("Vantor")));
    ASSERT_TRUE (AtomicFileWriter::replace (folder.getChildFile ("show.xml"), [&] (juce::OutputStream& out)
    {
        during = filesIn (folder);
        return out.writeString ("new");
    }));
    ASSERT_EQ (during.size(), 2) << during.joinIntoString (", ");
    EXPECT_TRUE (AtomicFileWriter::isTemporaryFileName (during[0])) << during[0];
}

TEST (AtomicFileWriter, RemovesOnlyItsOwnTemporaryFilesFromBeforeTheStart)
{
    const TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("files");
    const auto startedAt = juce::Time::getCurrentTime();
    const auto before = startedAt - juce::RelativeTime::hours (1);
    const auto after = startedAt + juce::RelativeTime::minutes (1);

    struct Planted { const char* name; bool before; bool removed; };
    const Planted planted[] = {
        { ".show_temp1a2b3c4d.xml", true, true },
        { ".slices_temp9_2.dat", true, true },
        { ".show_temp5e6f.xml", false, false }, // a write of this run
        { ".show.xml", true, false },
        { "show_temp1a2b.xml", true, false },
        { "show.xml", true, false },
    };
    for (const auto& p : planted)
    {
        const auto file = folder.getChildFile (p.name);
        ASSERT_TRUE (file.create());
        ASSERT_TRUE (file.replaceWithText (p.name));
        ASSERT_TRUE (file.setLastModificationTime (p.before ? before : after));
    }
    const auto nested = folder.getChildFile (".sub_temp12.d").getChildFile (".show_temp1a.xml");
    ASSERT_TRUE (nested.create());
    ASSERT_TRUE (nested.setLastModificationTime (before));

    EXPECT_EQ (AtomicFileWriter::removeStaleTemporaryFiles (folder, startedAt), 2);

    for (const auto& p : planted)
    {
        const auto file = folder.getChildFile (p.name);
        EXPECT_EQ (file.existsAsFile(), ! p.removed) << p.name;
        if (! p.removed)
        {
            EXPECT_EQ (file.loadFileAsString(), p.name);
        }
    }
    EXPECT_TRUE (nested.existsAsFile()) << "folders and what is in them are not this writer's";
    EXPECT_EQ (AtomicFileWriter::removeStaleTemporaryFiles (folder.getChildFile ("missing"), startedAt), 0);
}

TEST (XmlFileReader, RefusesDocumentTypesAndReadsEverythingElse)
{
    struct Case { const char* name; const char* text; bool accepted; };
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
    ASSERT_TRUE (withMark.replaceWithData ("\xef\xbb\xbf<Vantor/>", 12));
    EXPECT_NE (XmlFileReader::parseFile (withMark), nullptr);
    EXPECT_EQ (XmlFileReader::parseFile (withMark.getSiblingFile ("missing.xml")), nullptr);
}
