/*
 * Builds a temporary home for one program run, fills it with a fixture show and preferences, and
 * reads back the files the program writes there; also holds the polling helper the tests wait
 * with. Every path is derived from the home folder, which is deleted with the object.
 */
#include "ScratchShow.h"

// createTempFile gives an unused path in the temp folder; the folders made beneath it bring it
// into being.
ScratchShow::ScratchShow (const juce::String& fixtureName)
    : home (juce::File::createTempFile ("vantor-program"))
{
    writeArenaFolder (fixtureName);

    // Achievements would pop toasts over the screenshots the tests read.
    auto preferences = getAppFolder().getChildFile ("preferences").getChildFile ("preferences.xml");
    // create makes the missing parent folders; replaceWithText then writes the file's whole
    // content.
    preferences.create();
    preferences.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<preferences>\n  <achievements show=\"0\"/>\n</preferences>\n");
}

bool ScratchShow::writeArenaFolder (const juce::String& fixtureName) const
{
    const auto arena = getDocuments().getChildFile ("Resolume Arena");
    // The copy is tried only once the folder exists.
    return arena.createDirectory() && juce::File (VANTOR_TEST_FIXTURES).getChildFile (fixtureName).copyDirectoryTo (arena);
}

ScratchShow::~ScratchShow()
{
    home.deleteRecursively();
}

juce::File ScratchShow::getExchangeFile (const juce::String& name) const
{
    return getAppFolder().getChildFile ("preferences").getChildFile (name);
}

juce::File ScratchShow::getProjectFile() const
{
    // Any step that fails (no preferences, no entry, a relative path) falls through to the scratch
    // document.
    if (auto preferences = juce::parseXML (getAppFolder().getChildFile ("preferences/preferences.xml")))
        if (auto* lastUsed = preferences->getChildByName ("lastusedfile"))
            if (const auto path = lastUsed->getStringAttribute ("fullpathname"); juce::File::isAbsolutePath (path))
                return juce::File (path);

    return getAppFolder().getChildFile ("NewVantorDocument.xml");
}

juce::MemoryBlock ScratchShow::readExchangeFile (const juce::String& name) const
{
    juce::MemoryBlock bytes;
    getExchangeFile (name).loadFileAsData (bytes);
    return bytes;
}

juce::ValueTree ScratchShow::readSequences() const
{
    return readExchangeTree ("sequences.dat");
}

juce::ValueTree ScratchShow::readViews() const
{
    return readExchangeTree ("views.dat");
}

juce::ValueTree ScratchShow::readExchangeTree (const juce::String& name) const
{
    const auto bytes = readExchangeFile (name);
    return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> ScratchShow::readProject() const
{
    return juce::parseXML (getProjectFile());
}

bool waitUntil (const std::function<bool()>& done, int timeoutMs)
{
    // `done` is asked before the clock, so it gets at least one try even when timeoutMs is 0.
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (20);
    }
    return true;
}
