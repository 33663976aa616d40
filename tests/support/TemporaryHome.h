#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Gives the test a fresh temporary home for its lifetime, so that the Documents and
    application-data folders JUCE and the shell resolve are private to it; restores the previous
    ones afterwards and deletes the folder.

    On Linux HOME points at the folder. On Windows the user's shell folders for Documents and
    roaming application data are redirected there, as a user's redirected (say, synced) folders
    would be, and the folder's name holds a letter beyond ASCII ("Zoë") so that every path
    under it must travel as wide characters. Shell folders belong to the user, not the process:
    tests that redirect them must not run side by side. */
class TemporaryHome
{
public:
    TemporaryHome();
    /** Takes an existing folder (one an earlier program run left behind) as the home, with its
        Documents inside; the folder is left in place afterwards. */
    explicit TemporaryHome (const juce::File& existingHome);
    ~TemporaryHome();

    juce::File getHome() const { return home; }
    juce::File getDocuments() const;

private:
    void takeHome();

    juce::File home;
    bool ownsHome = true;
#if JUCE_WINDOWS
    struct SavedFolder
    {
        unsigned long type = 0;
        juce::MemoryBlock data;
    };
    std::vector<SavedFolder> previousFolders;
#else
    juce::String previousHome;
    bool hadHome = false;
#endif

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};
