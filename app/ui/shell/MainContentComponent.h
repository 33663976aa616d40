#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The main window's content. It sizes itself to the main display's user area. */
class MainContentComponent : public juce::Component
{
public:
    MainContentComponent();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
} // namespace vantor
