#pragma once

#include "widgets/SvgButton.h"

#include <functional>
#include <memory>

namespace vantor
{
/** The toast that announces an unlocked achievement: a dark rounded panel with a trophy, the
    words "ACHIEVEMENT UNLOCKED!", the title and the description. It slides in from the left edge
    of the active window, stays ten seconds, fades out and deletes itself; a click deletes it at
    once.

    After construction the toast owns itself when it found an active window to show in (it has a
    parent then). Without one it stays invisible and parentless, and its creator deletes it. */
class AchievementComponent : public juce::Component,
                             private juce::Timer,
                             private juce::ComponentListener
{
public:
    /** Milliseconds of some steady clock; the toast's own times are measured with it. */
    using Clock = std::function<juce::int64()>;

    static constexpr int width = 600;
    static constexpr int height = 120;

    /** Shows the toast on the active top-level window, if there is one. `clock` defaults to the
        wall clock. */
    AchievementComponent (const juce::String& title, const juce::String& description, Clock clock = {});
    ~AchievementComponent() override;

    /** Deletes the toast (a click on the icon goes to the icon and does not). */
    void mouseUp (const juce::MouseEvent& event) override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    /** Whether the fade-out has begun. */
    bool isHiding() const noexcept { return hiding; }

private:
    void timerCallback() override;
    void componentBeingDeleted (juce::Component& component) override;

    juce::int64 elapsedMs() const;

    std::unique_ptr<SvgButton> icon;
    juce::String title;
    juce::String description;
    Clock clock;
    juce::int64 startTimeMs = 0;
    bool hiding = false;
    juce::Component::SafePointer<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AchievementComponent)
};
} // namespace vantor
