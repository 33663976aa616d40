/*
 * Tests of the preferences file as FileLess's readers and writers and the store's startup leave
 * it. Each test seeds the fixture's preferences file with writeFile and reads the result back with
 * juce::parseXML or as raw text, so the assertions check tag names, element order and the file's
 * own bytes rather than anything held in memory.
 */
#include "store/ProgramVersion.h"
#include "StoreTestSupport.h"
#include "keys/DocumentIds.h"

using namespace vantor;

using Preferences = StoreFixture;

TEST_F (Preferences, TheStoreWritesTheLastUsedFileAndTheProgramVersionInJucesTextFormat)
{
    // The project is remembered before the store exists, so creating the store alone must leave
    // lastusedfile first and app second.
    const auto project = writeFile (appFolder().getChildFile ("show.xml"), projectText ("4.0.3", "x"));
    rememberLastFile (project);
    TestStore store;

    const auto text = preferencesFile().loadFileAsString();
    // The prefix pins the exact bytes: declaration, CRLF line ends and a blank line before the
    // root, as JUCE's XML writer lays them out.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<preferences>\r\n"));
    const auto preferences = juce::parseXML (text);
    ASSERT_NE (preferences, nullptr);
    EXPECT_EQ (preferences->getTagName(), "preferences");
    ASSERT_EQ (preferences->getNumChildElements(), 2);
    EXPECT_EQ (preferences->getChildElement (0)->getTagName(), "lastusedfile");
    EXPECT_EQ (preferences->getChildElement (0)->getStringAttribute (DocumentIds::fullpathname), project.getFullPathName());
    EXPECT_EQ (preferences->getChildElement (1)->getTagName(), "app");
    EXPECT_EQ (preferences->getChildElement (1)->getStringAttribute (DocumentIds::version), juce::String (programVersion));
}

// The root tag is not "preferences", and skip and lastusedfile already exist: the writers must
// edit skip in place and append only what is missing.
TEST_F (Preferences, WritersKeepOtherElementsAndTheirOrderAndReadAnyRootTag)
{
    writeFile (preferencesFile(),
               R"(<settings><achievements show="no"/><skip version="5.0.0"/><lastusedfile fullpathname="/nowhere.xml"/></settings>)");

    EXPECT_TRUE (FileLess::isVersionSkipped ("5.0.0"));
    EXPECT_TRUE (FileLess::isPluginVersionOutdated());
    // The file holds no plugins element, so storing the version appends one at the end, after the
    // elements already there.
    FileLess::storePluginVersion();
    EXPECT_FALSE (FileLess::isPluginVersionOutdated());
    EXPECT_TRUE (FileLess::setSkippedVersion ("5.1.0"));

    const auto preferences = juce::parseXML (preferencesFile());
    ASSERT_NE (preferences, nullptr);
    EXPECT_EQ (preferences->getTagName(), "settings");
    juce::StringArray tags;
    for (auto* element : preferences->getChildIterator())
        tags.add (element->getTagName());
    // Skip keeps its second place after being rewritten to "5.1.0", and plugins, the only new
    // element, comes last.
    EXPECT_EQ (tags, juce::StringArray ({ "achievements", "skip", "lastusedfile", "plugins" }));
    EXPECT_EQ (preferences->getChildByName (DocumentIds::achievements)->getStringAttribute (DocumentIds::show), "no");
    EXPECT_FALSE (FileLess::isVersionSkipped ("5.0.0"));
    EXPECT_TRUE (FileLess::isVersionSkipped ("5.1.0"));
}

TEST_F (Preferences, ReadersAnswerForMissingElementsAndAttributes)
{
    // Every case answers with the defaults, plugins outdated and nothing skipped, unless the file
    // plainly says otherwise.
    struct Case { const char* name; const char* text; bool pluginsOutdated; bool skipped500; };
    const Case cases[] = {
        { "no file content", "", true, false },
        { "not XML", "<preferences", true, false },
        { "empty root", "<preferences/>", true, false },
        { "elements without attributes", "<preferences><plugins/><skip/></preferences>", true, false },
        { "other plugin version", "<preferences><plugins version=\"4.0.2\"/></preferences>", true, false },
        { "current plugins, skip differs in case", "<preferences><plugins version=\"4.0.3\"/><skip version=\"5.0.0 \"/></preferences>", false, false },
        { "second skip element ignored", "<preferences><skip version=\"4.9\"/><skip version=\"5.0.0\"/></preferences>", true, false },
        { "skipped", "<preferences><skip version=\"5.0.0\"/></preferences>", true, true },
    };
    // The same file is overwritten for each case, so no case inherits state from the one before.
    for (const auto& c : cases)
    {
        writeFile (preferencesFile(), c.text);
        // "5.0.0 " with a trailing space does not match "5.0.0", so versions compare exactly with
        // no trimming; only the first skip element is read.
        EXPECT_EQ (FileLess::isPluginVersionOutdated(), c.pluginsOutdated) << c.name;
        EXPECT_EQ (FileLess::isVersionSkipped ("5.0.0"), c.skipped500) << c.name;
    }
    writeFile (preferencesFile(), "<preferences><skip/></preferences>");
    EXPECT_FALSE (FileLess::isVersionSkipped ("")) << "a skip element without a version skips nothing";
}

TEST_F (Preferences, AnUnreadableFileIsReplacedByAFreshElementWithOnlyWhatTheWriterSets)
{
    // The skip element is never closed, so the file does not parse; the writer still succeeds.
    writeFile (preferencesFile(), "<preferences><skip version=\"1\"></preferences>");
    EXPECT_TRUE (FileLess::setSkippedVersion ("6.0.0"));

    const auto preferences = juce::parseXML (preferencesFile());
    ASSERT_NE (preferences, nullptr);
    EXPECT_EQ (preferences->getTagName(), "preferences");
    // Nothing survives from the unreadable file: a fresh preferences root holds only the skip
    // element just written.
    ASSERT_EQ (preferences->getNumChildElements(), 1);
    EXPECT_EQ (preferences->getChildElement (0)->getTagName(), "skip");
    EXPECT_EQ (preferences->getChildElement (0)->getStringAttribute (DocumentIds::version), "6.0.0");
}

TEST_F (Preferences, TheFileAndItsFoldersAreCreatedEmptyOnFirstRequest)
{
    // The fixture starts with no app folder at all.
    EXPECT_FALSE (appFolder().exists());
    const auto file = FileLess::getPreferencesFile();
    EXPECT_EQ (file, preferencesFile());
    EXPECT_TRUE (file.existsAsFile());
    // The request creates the folder and an empty file, and an empty file reads as no preferences.
    EXPECT_EQ (file.getSize(), 0);
    EXPECT_EQ (FileLess::getAppFolder(), appFolder());
    EXPECT_EQ (FileLess::readPreferences(), nullptr);
}

TEST_F (Preferences, ValuesTheFileAlreadyHoldsLeaveItUntouched)
{
    // The text has no declaration or line breaks, which JUCE's writer would add, so any rewrite of
    // the file would show.
    const auto text = R"(<preferences><skip version="5.0.0"/><other a="1"/></preferences>)";
    writeFile (preferencesFile(), text);

    EXPECT_TRUE (FileLess::setSkippedVersion ("5.0.0"));
    // Storing the value already held writes nothing, leaving the file byte for byte as it was.
    EXPECT_EQ (preferencesFile().loadFileAsString(), text);

    EXPECT_TRUE (FileLess::setSkippedVersion ("5.0.1"));
    EXPECT_TRUE (FileLess::isVersionSkipped ("5.0.1"));
    EXPECT_NE (preferencesFile().loadFileAsString(), text);
}
