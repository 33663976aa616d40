#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantor
{
/** The clickable area under a row's name: a text button whose mouse handling is entirely the
    owner's. It never enters its pressed state and never clicks by itself; it reports drags and
    the release (with whether the right button was pressed). */
class DraggableButton : public juce::TextButton
{
public:
    DraggableButton() = default;

    std::function<void (const juce::MouseEvent&, bool rightButton)> onMouseUp;
    std::function<void (const juce::MouseEvent&)> onDrag;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    bool rightButtonDown = false;

    JUCE_DECLARE_NON_COPYABLE (DraggableButton)
};
} // namespace vantor
