#pragma once

#include "canvas/GridBorderComponent.h"
#include "model/UpdateableComponent.h"
#include "pattern/GridBorders.h"

namespace vantor
{
/** The active sequence's grid borders over the slices, shown in grid-edit mode. Dragging a
    border re-applies the pattern live and is one "Adjust Borders" edit; Alt-dragging leaves a
    copy behind; Backspace or Delete removes the border the mouse last entered ("Delete Border"),
    as long as two borders of its orientation remain.

    It lives in the canvas container beside the preview, so its border positions are composition
    pixels. It takes no clicks itself; its borders do. */
class ZoomportComponent;

class ResizableGridComponent : public UpdateableComponent,
                               public juce::Component,
                               public juce::KeyListener,
                               private juce::AsyncUpdater
{
public:
    ResizableGridComponent();
    ~ResizableGridComponent() override;

    /** Reloads the borders from the model, unless the change came from this grid itself. A
        reload asked for while a border is still handling its own mouse event waits until that
        event is over, so the border is never deleted under its own feet. */
    void sequencesChanged() override;

    /** A new border with its callbacks bound, shown and appended to its orientation's list. */
    GridBorderComponent* createBorder (int position, bool vertical);

    /** Moves this component over the outermost border strips, gives every line its length
        between the outermost perpendicular borders, and fills x and y with the sorted border
        positions in the parent's coordinates (empty while either orientation has none). */
    void fitToBorders (juce::Array<int>& x, juce::Array<int>& y);

    /** Replaces the borders by those given; a grid without any border keeps what is shown. */
    void rebuildBorders (const GridBorders& borders);

    void selectBorder (GridBorderComponent* border);
    GridBorderComponent* getSelectedBorder() const noexcept { return selectedBorder; }

    const juce::OwnedArray<GridBorderComponent>& getXBorders() const noexcept { return xBorders; }
    const juce::OwnedArray<GridBorderComponent>& getYBorders() const noexcept { return yBorders; }

    /** Backspace or Delete without modifiers removes the selected border. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override {}

private:
    void handleAsyncUpdate() override;
    void replaceBorders (const GridBorders& borders);
    void bindCallbacks (GridBorderComponent& border);
    ZoomportComponent* findZoomport() const;

    juce::OwnedArray<GridBorderComponent> xBorders;
    juce::OwnedArray<GridBorderComponent> yBorders;
    GridBorderComponent* selectedBorder = nullptr;
    bool ignoreNextRebuild = false;
    bool handlingBorderEvent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableGridComponent)
};
} // namespace vantor
