#include "ProcessHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test binary runs in a home of its own, never the account's (see ProcessHome), and with
// JUCE's message manager alive, as the program does.
int main (int argc, char** argv)
{
    ProcessHome home;
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
