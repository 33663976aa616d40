#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

/** A scratch home folder for one run of the program: an Arena installation holding a fixture
    show under Documents, preferences with the achievements switched off, and nothing else. The
    program started with HOME pointing here reads and writes only inside it. The folder is
    deleted with the object. */
class ScratchShow
{
public:
    /** Copies the Arena fixture `fixtureName` (a folder of the test fixtures holding
        "Preferences" and "Presets") into Documents/Resolume Arena. */
    explicit ScratchShow (const juce::String& fixtureName = "stage-show");
    ~ScratchShow();

    /** Copies the Arena fixture `fixtureName` into Documents/Resolume Arena, as Arena makes its
        folder when it first runs (the constructor does this); false when a file failed. */
    bool writeArenaFolder (const juce::String& fixtureName = "stage-show") const;

    juce::File getHome() const { return home; }
    juce::File getDocuments() const { return home.getChildFile ("Documents"); }
    juce::File getAppFolder() const { return getDocuments().getChildFile ("Vantor"); }

    /** "sequences.dat", "views.dat" or "slices.dat". */
    juce::File getExchangeFile (const juce::String& name) const;

    /** The project file: the one the preferences name, else the scratch document. */
    juce::File getProjectFile() const;

    /** The exchange file's bytes (empty when it does not exist). */
    juce::MemoryBlock readExchangeFile (const juce::String& name) const;

    /** The tree "sequences.dat" holds (invalid when it does not exist or cannot be read). */
    juce::ValueTree readSequences() const;

    /** The tree "views.dat" holds (invalid when it does not exist or cannot be read). */
    juce::ValueTree readViews() const;

    /** The project document (nullptr when it does not exist or is no XML). */
    std::unique_ptr<juce::XmlElement> readProject() const;

private:
    juce::ValueTree readExchangeTree (const juce::String& name) const;

    juce::File home;

    JUCE_DECLARE_NON_COPYABLE (ScratchShow)
};

/** Polls `done` every 20 ms until it answers true or `timeoutMs` has passed; whether it did. */
bool waitUntil (const std::function<bool()>& done, int timeoutMs = 10000);
