// Writes a home folder whose Arena uses a generated output setup of the given number of slices,
// for measuring the program on a setup of any size:
//   vantor_make_large_setup <home> <slices> [screens]
// then run the program with HOME=<home>.

#include "GeneratedSetup.h"

#include <iostream>

using namespace vantor;

namespace
{
bool write (const juce::File& file, const juce::String& text)
{
    return file.getParentDirectory().createDirectory() && file.replaceWithText (text);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: vantor_make_large_setup <home> <slices> [screens]" << std::endl;
        return 2;
    }

    const juce::File home (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto slices = juce::jmax (1, juce::String (argv[2]).getIntValue());
    const auto screens = juce::jlimit (1, slices, argc > 3 ? juce::String (argv[3]).getIntValue() : 20);

    const auto arena = home.getChildFile ("Documents/Resolume Arena");
    const auto text = GeneratedSetup::makeText (screens, slices / screens);
    const bool written =
        write (arena.getChildFile ("Preferences/AdvancedOutput.xml"),
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<XmlState name=\"AdvancedOutput\" presetFile=\"Large\"/>\n")
        && write (arena.getChildFile ("Presets/Advanced Output/Large.xml"), text)
        // The achievements' messages would cover the window being measured.
        && write (home.getChildFile ("Documents/Vantor/preferences/preferences.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<preferences>\n  <achievements show=\"0\"/>\n</preferences>\n");

    std::cout << screens << " screens x " << (slices / screens) << " slices, "
              << (text.getNumBytesAsUTF8() / 1024) << " KiB" << std::endl;
    return written ? 0 : 1;
}
