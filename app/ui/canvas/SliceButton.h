#pragma once

#include "model/IdLookup.h"
#include "model/View.h"
#include "setup/Screen.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace vantor
{
class AppModel;
class ZoomportComponent;

/** One slice on the canvas. Its toggle state says whether the slice is lit in the active step;
    a slice that the active view hides but the active sequence uses is drawn dashed and takes no
    clicks.

    The button covers only its outline's bounding box (in the preview's coordinates, which are
    composition pixels), so a change of one slice repaints that box alone. Hit testing, drawing
    and the lasso all use the outline itself, and the drawing never leaves the box.

    Its mouse handling is the paint gesture: a click toggles the slice, a drag toggles every slice
    the mouse passes (each once per entry), Shift only lights, Ctrl only darkens, Alt changes
    whether the active view shows the slice instead. Only the drawing changes while the mouse
    moves; at mouse-up the gesture becomes one "Set Current Step" edit of the step that was
    active at mouse-down. A middle-button drag pans the enclosing zoomport. */
class SliceButton : public juce::Button
{
public:
    /** What the buttons' states are derived from, looked up in constant time. */
    struct StateInputs
    {
        StateInputs (const View& view, const juce::Array<juce::int64>& usedIds,
                     const juce::Array<juce::int64>& stepIds, bool gridEditing);

        IdLookup viewScreens, viewSlices, used, lit;
        bool gridEditing = false;
    };

    /** Shows the slice at `sliceIndex` of the screen, which it shares rather than copies: the
        screens a canvas is built from never change, so the slice and its outline are read in
        place. */
    SliceButton (std::shared_ptr<const Screen> screen, int sliceIndex, AppModel* model);

    /** Takes the state of the slice in the view, the sequence and the step from inputs
        prepared once for all buttons; repaints only when something changed. A caller that
        repaints all buttons at once anyway passes false for `repaintLook`: a change of the
        look then leaves the repaint to it (a change of toggle state or visibility still
        repaints itself). */
    void updateState (const StateInputs& inputs, bool repaintLook = true);

    bool isGridEditing() const noexcept { return gridEditing; }

    bool hitTest (int x, int y) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    void setOutOfView (bool shouldBeOutOfView);
    bool isOutOfView() const noexcept { return outOfView; }

    const Slice& getSlice() const noexcept { return slice; }
    const Screen& getScreen() const noexcept { return *screen; }

    /** The mask, or the input rectangle for a slice without one, in composition pixels. */
    const juce::Path& getOutline() const noexcept { return outline; }

    /** The area the button covers: the outline's bounding box on whole pixels. */
    juce::Rectangle<int> getOutlineBox() const noexcept { return outlineBox; }

private:
    void clicked() override;
    void paintOver (SliceButton* target);
    juce::AffineTransform shapeTransform (bool down) const;
    ZoomportComponent* findZoomport() const;

    std::shared_ptr<const Screen> screen;
    const Slice& slice;
    const juce::Path& outline;
    juce::Rectangle<int> outlineBox;
    // The outline when it is an upright rectangle, as most slices are: it is filled as one.
    std::optional<juce::Rectangle<float>> outlineRectangle;
    bool outOfView = false;
    bool gridEditing = false;
    bool middleButtonPanning = false;
    SliceButton* lastPainted = nullptr;
    AppModel* model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliceButton)
};
} // namespace vantor
