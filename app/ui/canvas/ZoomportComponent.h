#pragma once

#include "canvas/ZoomableComponent.h"

#include <functional>
#include <memory>

namespace vantor
{
/** The pan-and-zoom view in the middle of the main window. It moves and scales its one content
    with the content's transform instead of scrolling, so a canvas of many slices is never laid
    out again while the user zooms and pans:
    - the mouse wheel, a pinch and Ctrl with the = or - key zoom about the mouse;
    - dragging with the middle button, with the space bar held, or in pan mode moves the content;
    - a plain drag on empty canvas draws a lasso, handed to the content and to the followers at
      mouse-up.
    The zoom is the content transform's uniform scale; steps that would leave it outside
    0.01 to 10 (exclusive) are refused. */
class ZoomportComponent : public juce::Component,
                          public juce::KeyListener
{
public:
    /** Receives every lasso (in the zoomport's coordinates) after the content. */
    class MouseActionFollower
    {
    public:
        virtual ~MouseActionFollower() = default;

        virtual void areaSelected (juce::Component& source, juce::Rectangle<int> area, juce::ModifierKeys mods)
        {
            juce::ignoreUnused (source, area, mods);
        }
    };

    /** Whether a key is held down right now. */
    using KeyProbe = std::function<bool()>;

    ZoomportComponent();
    ~ZoomportComponent() override;

    /** Told the scale in force after a notifying zoom step, after a fit, and when a zoom set from
        outside was refused (so a holder of the zoom value never keeps one the view refused). */
    std::function<void (float)> onZoomChanged;

    /** Told the pan mode whenever it is set. */
    std::function<void (bool)> onPanModeChanged;

    /** Takes ownership of the content (deleting the previous one), shows it and fits it. */
    void setContent (ZoomableComponent* newContent);
    ZoomableComponent* getContent() const noexcept { return content.get(); }

    /** Not owned; followers are never removed. */
    void addMouseActionFollower (MouseActionFollower* follower);

    /** Centres the content at 0.75 x factor of the scale at which it just fits the zoomport in
        both directions. When that puts any of the content's shown area under the covered band,
        the content is fitted the same way into the part of the zoomport above the band instead.
        No limits apply. */
    void zoomToFit (float factor);

    /** The height of the band across the zoomport's bottom that a bar lying over it hides (what
        shows below the bar counts too: it is too narrow to fit into). Taken at the next fit. */
    void setCoveredBottom (int height) noexcept { coveredBottom = juce::jmax (height, 0); }

    /** Scales about a point of the content's parent space (content coordinates plus the content's
        position), which stays where it is on screen. Returns whether the step was taken. */
    bool zoomAbout (float factor, juce::Point<float> pivot, bool notify);

    /** A notifying zoom step about the mouse position. */
    void zoomAtMouse (float factor);

    /** Sets the scale about the middle of the view without notification. A scale outside the
        limits is refused, and the scale still in force is reported through onZoomChanged. */
    void setZoom (float scale);

    /** The content transform's uniform scale: 1 without a transform. */
    float getZoom() const;

    /** Whether a zoom the view is set to would be taken. */
    static bool isWithinZoomLimits (float scale) noexcept { return scale > minimumZoom && scale < maximumZoom; }

    /** Moves the content by a distance in content units. */
    void panBy (juce::Point<float> delta);

    /** In pan mode every press lands on the zoomport (the content takes no clicks) and drags pan;
        the cursor target shows the dragging hand meanwhile. */
    void setPanMode (bool shouldPan, juce::Component* cursorTarget);
    bool isPanMode() const noexcept { return panMode; }

    /** Where the space bar's state is read; the system's key state (SpaceBarState) unless
        replaced. */
    void setSpaceBarProbe (KeyProbe probe) { spaceBarDown = std::move (probe); }

    void paint (juce::Graphics&) override {}
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify (const juce::MouseEvent& event, float scaleFactor) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** Ctrl with = zooms in by 1.1, Ctrl with - out by 0.9; nothing else is consumed. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    /** Follows the space bar into and out of pan mode. */
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    // The zoomport handles keys as a listener of the main content, not as a component.
    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;

    static constexpr float minimumZoom = 0.01f;
    static constexpr float maximumZoom = 10.0f;

private:
    void fitInto (juce::Rectangle<int> area, float scale);
    juce::Point<int> dragOffsetInContent (const juce::MouseEvent& event) const;
    void panToDragOffset (const juce::MouseEvent& event);

    std::unique_ptr<ZoomableComponent> content;
    juce::Array<MouseActionFollower*> followers;
    juce::Point<int> lastDragOffset;
    std::unique_ptr<juce::LookAndFeel_V4> lassoLookAndFeel;
    juce::TextButton lasso;
    bool panMode = false;
    bool contentTakesClicks = true, contentChildrenTakeClicks = true;
    bool middleButtonPanning = false;
    int coveredBottom = 0;
    KeyProbe spaceBarDown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomportComponent)
};
} // namespace vantor
