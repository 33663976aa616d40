#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The plain drop marker a drawer starts with: a green square that names itself. Lists that
    accept drops replace it with a Divider; in the others it is never shown. It takes no mouse
    clicks, so it never hides what lies under it from a drag. */
class InsertComponent : public juce::Button
{
public:
    InsertComponent();

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE (InsertComponent)
};
} // namespace vantor
