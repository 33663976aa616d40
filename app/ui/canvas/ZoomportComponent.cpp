/*
 * Shows one owned ZoomableComponent and moves and scales it through its AffineTransform, never its
 * layout. Fits (setContent, resized, zoomToFit) reset the transform and centre the content. Zoom
 * steps put a scale about a pivot before the current transform and are taken only within the
 * static limits; pans put a translation there instead. Drags either pan (in pan mode, set by the
 * toggle, the space bar probe or a middle-button press) or size a lasso button, which is handed to
 * the content and the followers on release.
 */
#include "canvas/ZoomportComponent.h"

#include "canvas/SpaceBarState.h"

#include <cmath>

namespace vantor
{
namespace
{
    float uniformScaleOf (const juce::AffineTransform& t)
    {
        // The square root of the determinant's magnitude. For scale(2, 2) the determinant is 4,
        // giving 2; translations leave it unchanged, so panning never alters the zoom.
        return std::sqrt (std::abs (t.mat00 * t.mat11 - t.mat01 * t.mat10));
    }

    // A wheel step's factor is clamped into this range, so one event at most halves the zoom or
    // raises it by half.
    constexpr float wheelStepMinimum = 0.5f;
    constexpr float wheelStepMaximum = 1.5f;
    constexpr float keyZoomIn = 1.1f;
    constexpr float keyZoomOut = 0.9f;
}

ZoomportComponent::ZoomportComponent()
    : lassoLookAndFeel (std::make_unique<juce::LookAndFeel_V4>()),
      spaceBarDown (&SpaceBarState::isDown)
{
    // LookAndFeel_V4 outlines buttons in this colour; made transparent, the half-alpha lasso shows
    // as a plain translucent rectangle.
    lassoLookAndFeel->setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    lasso.setLookAndFeel (lassoLookAndFeel.get());
    lasso.setAlpha (0.5f);
    addChildComponent (lasso);
}

ZoomportComponent::~ZoomportComponent()
{
    lasso.setLookAndFeel (nullptr);
}

void ZoomportComponent::setContent (ZoomableComponent* newContent)
{
    // reset deletes the previous content. With null the view stays empty, and each
    // content-dependent method returns early.
    content.reset (newContent);
    if (content == nullptr)
        return;

    addAndMakeVisible (*content);
    // Saves the content's own click flags so that leaving pan mode can restore them.
    content->getInterceptsMouseClicks (contentTakesClicks, contentChildrenTakeClicks);
    zoomToFit (1.0f);
    // Raised after the content is added, so the lasso draws above it; false keeps the keyboard
    // focus where it is.
    lasso.toFront (false);
}

void ZoomportComponent::addMouseActionFollower (MouseActionFollower* follower)
{
    followers.add (follower);
}

float ZoomportComponent::getZoom() const
{
    return content != nullptr ? uniformScaleOf (content->getTransform()) : 1.0f;
}

void ZoomportComponent::zoomToFit (float factor)
{
    // An empty content would make the fit ratios divide by zero.
    if (content == nullptr || content->getWidth() < 1 || content->getHeight() < 1)
        return;

    const auto scaleToFit = [this, factor] (juce::Rectangle<int> area)
    {
        // The smaller ratio, so that a composition taller than the view's shape fits too.
        const auto widthRatio = (float) area.getWidth() / (float) content->getWidth();
        const auto heightRatio = (float) area.getHeight() / (float) content->getHeight();
        // For a 1000×500 view and a 2000×2000 content the ratios are 0.5 and 0.25. The smaller,
        // 0.25, times factor 1 and 0.75 gives 0.1875.
        return juce::jmin (widthRatio, heightRatio) * factor * 0.75f;
    };

    const auto whole = getLocalBounds();
    const auto scale = scaleToFit (whole);
    // A view of zero width or height gives a zero scale, and the content is then left as it was.
    if (scale == 0.0f)
        return;

    fitInto (whole, scale);

    // What lies under the bar can be neither seen nor clicked: a content that reaches down into
    // it goes into the part of the view above the bar.
    const auto uncovered = whole.withTrimmedBottom (coveredBottom);
    // Maps the shown area through the transform just set, into the zoomport's coordinates, to
    // compare it with the covered band.
    const auto shown = getLocalArea (content.get(), content->getShownArea().toFloat());
    if (coveredBottom > 0 && uncovered.getHeight() >= 1 && ! shown.isEmpty()
        && shown.getBottom() > (float) uncovered.getBottom())
        fitInto (uncovered, scaleToFit (uncovered));

    if (onZoomChanged)
        onZoomChanged (getZoom());
}

void ZoomportComponent::fitInto (juce::Rectangle<int> area, float scale)
{
    // Cleared first so that setCentrePosition and getBounds work on untransformed bounds. The
    // scale about the content's centre then keeps it at the area's centre, for example (500, 250)
    // for a 1000×500 area at the origin.
    content->setTransform ({});
    content->setCentrePosition (area.getX() + juce::roundToInt ((float) area.getWidth() * 0.5f),
                                area.getY() + juce::roundToInt ((float) area.getHeight() * 0.5f));
    const auto centre = content->getBounds().toFloat().getCentre();
    content->setTransform (juce::AffineTransform::scale (scale, scale, centre.x, centre.y));
}

bool ZoomportComponent::zoomAbout (float factor, juce::Point<float> pivot, bool notify)
{
    if (content == nullptr)
        return false;

    // The scale about the pivot comes before the current transform. The pivot, in untransformed
    // parent space, therefore lands where the current transform already puts it and stays put on
    // screen.
    const auto zoomed = juce::AffineTransform::scale (factor, factor, pivot.x, pivot.y).followedBy (content->getTransform());
    // The limits are checked on the combined scale: at zoom 9.5 a 1.1 step would give 10.45 and is
    // refused.
    const auto taken = isWithinZoomLimits (uniformScaleOf (zoomed));

    if (taken)
        content->setTransform (zoomed);

    // Notifies even after a refused step, so listeners hear the unchanged zoom.
    if (notify)
    {
        content->transformChanged();
        if (onZoomChanged)
            onZoomChanged (getZoom());
    }

    repaint();
    return taken;
}

void ZoomportComponent::zoomAtMouse (float factor)
{
    if (content == nullptr)
        return;

    // The mouse position is in the content's local coordinates; adding the content's position
    // gives the untransformed parent space that zoomAbout expects.
    zoomAbout (factor, content->getMouseXYRelative().toFloat() + content->getPosition().toFloat(), true);
}

void ZoomportComponent::setZoom (float scale)
{
    if (content == nullptr)
        return;

    const auto pivot = content->getLocalPoint (this, getLocalBounds().toFloat().getCentre()) + content->getPosition().toFloat();

    // The factor is the target over the current scale: at zoom 0.5, setting 2 gives a factor of 4.
    // Only a refused step reports here.
    if (! zoomAbout (scale / getZoom(), pivot, false) && onZoomChanged)
        onZoomChanged (getZoom());
}

void ZoomportComponent::panBy (juce::Point<float> delta)
{
    // Because the translation comes before the current transform, a delta of 10 at zoom 2 moves
    // the content 20 pixels on screen.
    if (content != nullptr)
        content->setTransform (juce::AffineTransform::translation (delta).followedBy (content->getTransform()));

    repaint();
}

void ZoomportComponent::setPanMode (bool shouldPan, juce::Component* cursorTarget)
{
    panMode = shouldPan;

    if (cursorTarget != nullptr)
        cursorTarget->setMouseCursor (panMode ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);

    if (content != nullptr)
    {
        // With clicks off, presses fall through the content to the zoomport, which then pans.
        if (panMode)
            content->setInterceptsMouseClicks (false, false);
        else
            content->setInterceptsMouseClicks (contentTakesClicks, contentChildrenTakeClicks);
    }

    if (onPanModeChanged)
        onPanModeChanged (panMode);

    repaint();
}

void ZoomportComponent::resized()
{
    zoomToFit (1.0f);
}

void ZoomportComponent::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A deltaY of 0.2 gives a step of 1.2; a deltaY of -0.8 would give 0.2 and is clamped to 0.5.
    zoomAtMouse (juce::jlimit (wheelStepMinimum, wheelStepMaximum, 1.0f + wheel.deltaY));
}

void ZoomportComponent::mouseMagnify (const juce::MouseEvent&, float scaleFactor)
{
    zoomAtMouse (scaleFactor);
}

juce::Point<int> ZoomportComponent::dragOffsetInContent (const juce::MouseEvent& event) const
{
    // Measured on the zoomport, which stays put: an event forwarded from inside the content
    // (a middle-button drag on a slice) would see its press point move with the panned content.
    const auto offset = getLocalPoint (nullptr, event.getScreenPosition()) - getLocalPoint (nullptr, event.getMouseDownScreenPosition());
    // Dividing by the zoom turns screen pixels into the content units that panBy takes: a 30-pixel
    // drag at zoom 2 gives 15.
    return (offset.toFloat() / getZoom()).roundToInt();
}

void ZoomportComponent::panToDragOffset (const juce::MouseEvent& event)
{
    const auto offset = dragOffsetInContent (event);
    // Only the change since the previous event is panned, so the whole drag pans by its total
    // offset once.
    panBy ((offset - lastDragOffset).toFloat());
    lastDragOffset = offset;
}

void ZoomportComponent::mouseDown (const juce::MouseEvent& event)
{
    if (content == nullptr)
        return;

    if (event.mods.isMiddleButtonDown())
    {
        // Remembered so that mouseUp leaves pan mode only when the middle button entered it, not
        // when the toggle or the space bar did.
        middleButtonPanning = true;
        setPanMode (true, event.originalComponent);
    }

    // The baseline, so the first drag pans only by what moved after the press.
    lastDragOffset = dragOffsetInContent (event);
}

void ZoomportComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (content == nullptr)
        return;

    if (panMode)
    {
        lasso.setVisible (false);
        panToDragOffset (event);
        return;
    }

    lasso.setVisible (true);
    const auto here = event.getEventRelativeTo (this);
    // A rectangle from the press point to the mouse in zoomport coordinates, normalised so that
    // dragging up or left works too.
    lasso.setBounds (juce::Rectangle<int> (here.getMouseDownPosition(), here.getPosition()));
}

void ZoomportComponent::mouseUp (const juce::MouseEvent& event)
{
    if (content == nullptr)
        return;

    if (panMode)
    {
        panToDragOffset (event);

        if (middleButtonPanning)
        {
            setPanMode (false, event.originalComponent);
            middleButtonPanning = false;
        }
        return;
    }

    // A press and release without a drag shows no lasso, so a plain click selects nothing.
    if (! lasso.isVisible())
        return;

    const auto area = lasso.getBounds();
    // The content gets the area mapped through its transform into its own coordinates; the
    // followers get it in the zoomport's.
    content->areaSelected (content->getLocalArea (this, area), event.mods);

    for (auto* follower : followers)
        follower->areaSelected (*this, area, event.mods);

    lasso.setVisible (false);
}

bool ZoomportComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only Ctrl on its own counts. Ctrl with Shift or another modifier is left to other listeners,
    // and held mouse buttons are ignored.
    if (key.getModifiers().withoutMouseButtons() != juce::ModifierKeys (juce::ModifierKeys::ctrlModifier))
        return false;

    auto code = key.getKeyCode();
    if (code < 256)
        code = (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code);

    if (code == '=')
    {
        zoomAtMouse (keyZoomIn);
        return true;
    }

    if (code == '-')
    {
        zoomAtMouse (keyZoomOut);
        return true;
    }

    return false;
}

bool ZoomportComponent::keyStateChanged (bool, juce::Component* originatingComponent)
{
    // The probe reads the space bar itself, so pan mode follows it at any key-state change.
    // Setting it only on a change keeps onPanModeChanged from firing again, and the change is
    // consumed while the bar is held.
    const auto held = spaceBarDown();
    if (held != panMode)
        setPanMode (held, originatingComponent);

    return held;
}
} // namespace vantor
