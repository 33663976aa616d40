#include "shell/VantorApplication.h"

#if JUCE_LINUX
 #include "shell/DisplayCheck.h"

 #include <cstdlib>
 #include <iostream>

// JUCE's own entry, with the display looked for first: without one, JUCE's window system would
// crash where a user run over SSH deserves a sentence.
int main (int argc, char* argv[])
{
    if (const auto problem = vantor::DisplayCheck::describeMissingDisplay(); problem.isNotEmpty())
    {
        std::cerr << problem << std::endl;
        return EXIT_FAILURE;
    }

    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return new vantor::VantorApplication(); };
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
#else
START_JUCE_APPLICATION (vantor::VantorApplication)
#endif
