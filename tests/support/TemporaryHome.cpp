#include "TemporaryHome.h"

#include <cstdlib>

TemporaryHome::TemporaryHome()
{
    if (const char* current = std::getenv ("HOME"))
    {
        hadHome = true;
        previousHome = current;
    }
    home = juce::File::createTempFile ("vantor-home");
    home.createDirectory();
    home.getChildFile ("Documents").createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");
}

TemporaryHome::~TemporaryHome()
{
    if (hadHome)
        setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        unsetenv ("HOME");
    home.deleteRecursively();
}

juce::File TemporaryHome::getDocuments() const
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}
