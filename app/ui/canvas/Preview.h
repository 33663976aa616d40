#pragma once

#include "canvas/SliceButton.h"
#include "canvas/ZoomportComponent.h"
#include "model/ScreenManager.h"
#include "model/UpdateableComponent.h"

namespace vantor
{
/** The slices of the imported output setup at their places in the composition: one SliceButton
    per slice, the first slice of the first screen in front. Its size is the composition size,
    so its coordinates are composition pixels. It rebuilds its buttons only when the model hands
    out another screen list than the one they were built from (an undo of a step edit keeps
    them), and otherwise only restyles them. As the zoomport's follower it
    applies lassos to the active step (or, with Alt, to the active view). */
class Preview : public juce::Component,
                public UpdateableComponent,
                public ZoomportComponent::MouseActionFollower,
                private juce::Button::Listener
{
public:
    /** `appModel` is not owned. */
    explicit Preview (AppModel* appModel);
    ~Preview() override;

    void resized() override;

    void screensChanged() override;
    void stepsChanged() override;
    void viewsChanged() override;

    /** A lasso over the slices: Shift lights, Ctrl darkens, neither toggles, Alt changes which
        slices the active view shows. */
    void areaSelected (juce::Component& source, juce::Rectangle<int> area, juce::ModifierKeys mods) override;

    const juce::OwnedArray<SliceButton>& getSliceButtons() const noexcept { return sliceButtons; }

private:
    void buttonClicked (juce::Button* button) override;
    SliceButton::StateInputs readStateInputs();
    juce::Rectangle<int> compositionBounds();
    void rebuildButtons (const ScreenManager::ScreenList& screens);

    AppModel* appModel;
    juce::OwnedArray<SliceButton> sliceButtons;
    std::shared_ptr<const ScreenManager::ScreenList> builtFrom;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preview)
};
} // namespace vantor
