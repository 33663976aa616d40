#pragma once

#include "widgets/SvgButton.h"

#include <functional>

namespace vantor
{
/** The circled "+" at the foot of the sequence and view lists: a 20-px icon 3 px from the right
    edge, orange, white while held down. */
class AddButtonComponent : public juce::Component
{
public:
    AddButtonComponent();

    /** Called when the icon is clicked; set by the owner. */
    std::function<void()> onClick;

    void resized() override;

private:
    SvgButton button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddButtonComponent)
};
} // namespace vantor
