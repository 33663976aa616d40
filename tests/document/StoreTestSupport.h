#pragma once

#include "store/FileLess.h"
#include "keys/DocumentIds.h"
#include "MessageLoop.h"
#include "RecordingUi.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vantor
{
/** The store as a test sees it: the minimum version the program uses and the undo manager. */
class TestStore : public FileLess
{
public:
    TestStore() : FileLess ("3.9.0") {}
    using FileLess::getOrCreateUndoManager;

    /** Runs while a deferred save is being written, before its outcome is taken in. */
    std::function<void()> whileSaving;

    /** Timer ticks that left the copy for a deferred save incomplete. */
    int copyingTicks = 0;

    /** Whether the store counts the plugins' files as holding every edit, as a data manager
        does once their writes have landed. */
    bool exchangeFilesLanded = true;

    /** Each reading of the copy's clock a millisecond after the one before, so that a tick
        copies a fixed number of nodes however fast the machine is. */
    void countCopySteps()
    {
        setCopyClock ([now = 0.0]() mutable { return now += 1.0; });
    }

protected:
    void backgroundSaveStarted() override
    {
        if (whileSaving)
            whileSaving();
    }

    void backgroundSaveCopying() override { ++copyingTicks; }

    bool exchangeFilesHoldLatestEdits() const override { return exchangeFilesLanded; }
};

/** A private home with the program's folder, and helpers to lay out files before a start. */
class StoreFixture : public ::testing::Test
{
protected:
    juce::File appFolder() const { return home.getDocuments().getChildFile ("Vantor"); }
    juce::File scratchFile() const { return appFolder().getChildFile ("NewVantorDocument.xml"); }
    juce::File preferencesFolder() const { return appFolder().getChildFile ("preferences"); }
    juce::File preferencesFile() const { return preferencesFolder().getChildFile ("preferences.xml"); }

    /** A project file whose root carries the version (none when nullopt) and one child
        "marker" with the given name. */
    static juce::String projectText (std::optional<juce::String> version, const juce::String& marker,
                                     const juce::String& rootTag = "Vantor")
    {
        juce::XmlElement root (rootTag);
        if (version)
            root.setAttribute (DocumentIds::version, *version);
        root.createNewChildElement ("marker")->setAttribute (DocumentIds::name, marker);
        return root.toString();
    }

    static juce::File writeFile (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    /** Points the preferences' last used file at this path. */
    void rememberLastFile (const juce::File& file)
    {
        juce::XmlElement preferences ("preferences");
        preferences.createNewChildElement (DocumentIds::lastusedfile)->setAttribute (DocumentIds::fullpathname, file.getFullPathName());
        writeFile (preferencesFile(), preferences.toString());
    }

    static juce::String markerOf (const juce::ValueTree& document)
    {
        return document.getChildWithName ("marker").getProperty (DocumentIds::name).toString();
    }

    static juce::String markerInFile (const juce::File& file)
    {
        if (auto xml = juce::parseXML (file))
            if (auto* marker = xml->getChildByName ("marker"))
                return marker->getStringAttribute (DocumentIds::name);
        return {};
    }

    /** Runs the message loop until the store's deferred save has happened. */
    static bool waitForSave (const FileLess& store, int timeoutMs = 3000)
    {
        return pumpMessagesUntil ([&store] { return store.isSaved(); }, timeoutMs);
    }

    TemporaryHome home;
};
} // namespace vantor
