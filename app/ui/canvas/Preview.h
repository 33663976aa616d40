#pragma once

#include "canvas/SliceButton.h"
#include "canvas/ZoomportComponent.h"
#include "model/ScreenManager.h"
#include "model/UpdateableComponent.h"

#include <functional>
#include <optional>
#include <vector>

namespace vantor
{
/** The slices of the imported output setup at their places in the composition: one SliceButton
    per slice, the first slice of the first screen in front. Its size is the composition size,
    so its coordinates are composition pixels. It rebuilds its buttons only when the model hands
    out another screen list than the one they were built from (an undo of a step edit keeps
    them), and otherwise only restyles them. As the zoomport's follower it
    applies lassos to the active step (or, with Alt, to the active view).

    A rebuild makes (and takes away) at most `buttonsPerTurn` buttons per turn of the message
    loop, so that the window keeps answering while a setup of many thousand slices comes in.
    The preview stays hidden until every new button is made and then shows them all at once;
    meanwhile it has no buttons to offer, and newer screens start the build over. */
class Preview : public juce::Component,
                public UpdateableComponent,
                public ZoomportComponent::MouseActionFollower,
                private juce::Timer
{
public:
    /** Buttons made per turn (a turn takes away a few times as many old ones): a set of at most
        this many is built within the call that brings the screens. */
    static constexpr int buttonsPerTurn = 4000;

    /** `appModel` is not owned. */
    explicit Preview (AppModel* appModel);
    ~Preview() override;

    void resized() override;
    void visibilityChanged() override;

    void screensChanged() override;
    void stepsChanged() override;
    void viewsChanged() override;

    /** A lasso over the slices: Shift lights, Ctrl darkens, neither toggles, Alt changes which
        slices the active view shows. */
    void areaSelected (juce::Component& source, juce::Rectangle<int> area, juce::ModifierKeys mods) override;

    /** One button per slice, in screen and slice order; none while a rebuild is under way. */
    const juce::OwnedArray<SliceButton>& getSliceButtons() const noexcept { return sliceButtons; }

    /** Whether buttons of the latest screens are still to be made in later turns. */
    bool isBuilding() const noexcept { return building; }

    /** A gesture changed buttons directly: the next hook reads the model into every button
        even if the model holds what it held before. */
    void forgetAppliedState() { appliedSources.reset(); }

    /** Milliseconds on a steadily rising count. */
    using Clock = std::function<double()>;
    static double realTime();

    /** The clock that times the pause between two turns of a build: a clock held still lets no
        further turn come. */
    void setTurnClock (Clock clock) { turnClock = std::move (clock); }

private:
    /** What the buttons' states are read from, as the model hands it out. */
    struct StateSources
    {
        View view;
        juce::Array<juce::int64> used, lit;
        bool gridEditing = false;

        bool sameAs (const StateSources& other) const;
    };

    StateSources readStateSources();
    SliceButton::StateInputs readStateInputs();
    juce::Rectangle<int> compositionBounds();
    void startBuild();
    void retireButtons();
    void continueBuild();
    int removeRetired (int budget);
    void makeButtons (int budget);
    void finishBuild();
    void timerCallback() override;

    AppModel* appModel;
    juce::OwnedArray<SliceButton> sliceButtons;
    std::shared_ptr<const ScreenManager::ScreenList> builtFrom;
    std::shared_ptr<const ScreenManager::ScreenList> formerScreens;

    // A rebuild under way. The old buttons leave from the end of the child list, the last child
    // (the front-most) first; the new ones are made from the last slice back to the first and
    // each is added in front of the ones before it.
    bool building = false;
    bool showWhenBuilt = false;
    std::vector<std::unique_ptr<SliceButton>> retiring;
    std::vector<std::unique_ptr<SliceButton>> made;
    int slicesToMake = 0;
    int screenCursor = 0;
    int sliceCursor = 0;
    std::optional<SliceButton::StateInputs> buildInputs;
    double lastTurnEndedAt = 0.0;
    Clock turnClock = realTime;

    // What the shown buttons' states were last read from, while nothing else has changed them.
    std::optional<StateSources> appliedSources;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preview)
};
} // namespace vantor
