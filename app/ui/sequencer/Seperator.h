#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The thin accent-coloured line between the toolbar's zoom group and the document's name. */
class Seperator : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;
};
} // namespace vantor
