// Writes a home folder whose Arena uses a generated output setup of the given number of slices,
// for measuring the program on a setup of any size:
//   vantor_make_large_setup <home> <slices> [screens] [one_screen]
// then run the program with HOME=<home>. With "one_screen" the slices of those screens are all in
// one screen.

#include "LargeSetupHome.h"

#include <iostream>

using namespace vantor;

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: vantor_make_large_setup <home> <slices> [screens] [one_screen]" << std::endl;
        return 2;
    }

    const bool inOneScreen = juce::String (argv[argc - 1]) == "one_screen";
    const auto numbers = inOneScreen ? argc - 1 : argc;
    const juce::File home (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto slices = juce::jmax (1, juce::String (argv[2]).getIntValue());
    const auto screens = juce::jlimit (1, slices, numbers > 3 ? juce::String (argv[3]).getIntValue() : 20);

    const auto setup = LargeSetupHome::write (home, screens, slices / screens, inOneScreen);
    const bool written = setup.existsAsFile();

    std::cout << (inOneScreen ? 1 : screens) << (inOneScreen ? " screen x " : " screens x ")
              << (inOneScreen ? screens * (slices / screens) : slices / screens) << " slices, "
              << (setup.getSize() / 1024) << " KiB" << std::endl;
    return written ? 0 : 1;
}
