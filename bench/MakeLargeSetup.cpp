// Writes a home folder whose Arena uses a generated output setup of the given number of slices,
// for measuring the program on a setup of any size:
//   vantor_make_large_setup <home> <slices> [screens]
// then run the program with HOME=<home>.

#include "LargeSetupHome.h"

#include <iostream>

using namespace vantor;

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

    const auto setup = LargeSetupHome::write (home, screens, slices / screens);
    const bool written = setup.existsAsFile();

    std::cout << screens << " screens x " << (slices / screens) << " slices, "
              << (setup.getSize() / 1024) << " KiB" << std::endl;
    return written ? 0 : 1;
}
