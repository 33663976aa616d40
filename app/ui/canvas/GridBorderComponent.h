#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantor
{
/** One border of the pattern grid on the canvas: a 32-px grab strip around a dashed line that
    runs along it. Dragging moves it along its axis only; Alt-dragging first asks for a copy at
    the starting place. The owner reacts through the callbacks. */
class GridBorderComponent : public juce::Component
{
public:
    /** A vertical border splits columns (an x border), a horizontal one rows (a y border). The
        position is the middle of the strip; the length is set later by the grid. */
    GridBorderComponent (int position, bool vertical);

    std::function<void()> onDragStart;   ///< the first movement of a gesture
    std::function<void()> onDrag;        ///< every movement, after the border moved
    std::function<void()> onDragEnd;     ///< mouse-up of a gesture in which the mouse moved
    std::function<void()> onSelect;     ///< the mouse entered the border
    std::function<void (bool)> onAddCrossing; ///< the first Alt movement of a gesture (the orientation)

    bool isVertical() const noexcept { return vertical; }
    bool isHighlighted() const noexcept { return highlighted; }
    void setHighlighted (bool shouldHighlight);

    /** The middle of the strip along the border's axis, in the parent's coordinates. */
    int getPosition() const noexcept;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    static constexpr int thickness = 32;

private:
    juce::ComponentDragger dragger;
    bool dragStarted = false;
    bool vertical;
    juce::Point<int> positionAtMouseDown;
    bool highlighted = false;
    bool copyMade = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridBorderComponent)
};
} // namespace vantor
