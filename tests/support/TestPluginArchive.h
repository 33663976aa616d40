#pragma once

#include "installer/PluginArchive.h"
#include "installer/PluginInstaller.h"

#include <juce_core/juce_core.h>

/** A plugin archive made in memory with one small entry per plugin library name, whose content is
    "<file name> from the archive", so a test can tell unpacked files from files it placed. */
class TestPluginArchive
{
public:
    explicit TestPluginArchive (const juce::StringArray& pluginNames = vantor::PluginInstaller::getPluginNames())
    {
        juce::ZipFile::Builder builder;
        for (const auto& name : pluginNames)
        {
            const auto fileName = vantor::PluginInstaller::getLibraryFileName (name);
            builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (contentOf (fileName).toRawUTF8(),
                                                                              contentOf (fileName).getNumBytesAsUTF8()),
                                                           true),
                              9, fileName, juce::Time::getCurrentTime());
        }
        juce::MemoryOutputStream out (bytes, false);
        builder.writeToStream (out, nullptr);
    }

    vantor::PluginArchive get() const { return { bytes.getData(), bytes.getSize() }; }

    static juce::String contentOf (const juce::String& fileName) { return fileName + " from the archive"; }

private:
    juce::MemoryBlock bytes;
};
