#include "canvas/SliceButton.h"

#include "canvas/Preview.h"
#include "canvas/ZoomportComponent.h"
#include "text/Fonts.h"
#include "lookandfeel/Palette.h"
#include "AppModel.h"

namespace vantor
{
namespace
{
    const juce::Colour litHighlightColour { 0xFFFFBC6A };
    constexpr float labelHeight = 32.0f;
    constexpr float outlineDashLength = 8.0f;
    constexpr float gridDotSize = 6.0f;

    /** The one paint gesture a single mouse can make at a time, shared by all slice buttons: the
        step it edits, as it was at mouse-down and as the gesture has changed it so far. */
    struct PaintGesture
    {
        juce::Array<juce::int64> snapshot;
        juce::Array<SliceVisibilityChange> visibilityChanges;
        bool sequenceKnown = false;
        juce::int64 sequenceUid = 0;
        int sequenceIndex = 0;
        int step = 0;
    };

    PaintGesture gesture;

    /** The path's rectangle when it is one upright rectangle: each corner of its bounds once,
        joined by horizontal and vertical lines. */
    std::optional<juce::Rectangle<float>> uprightRectangleOf (const juce::Path& path)
    {
        const auto bounds = path.getBounds();
        juce::Array<juce::Point<float>> corners;
        for (juce::Path::Iterator it (path); it.next();)
        {
            const auto isFirst = it.elementType == juce::Path::Iterator::startNewSubPath;
            if (isFirst != corners.isEmpty())
                return std::nullopt;
            if (it.elementType == juce::Path::Iterator::closePath)
                continue;
            if (! isFirst && it.elementType != juce::Path::Iterator::lineTo)
                return std::nullopt;

            const juce::Point<float> point { it.x1, it.y1 };
            const auto onCorner = (point.x == bounds.getX() || point.x == bounds.getRight())
                                  && (point.y == bounds.getY() || point.y == bounds.getBottom());
            if (! onCorner || corners.size() > 4)
                return std::nullopt;
            if (corners.size() == 4 && point != corners.getFirst())
                return std::nullopt;
            if (corners.size() < 4 && corners.contains (point))
                return std::nullopt;
            if (! corners.isEmpty() && point.x != corners.getLast().x && point.y != corners.getLast().y)
                return std::nullopt;
            corners.add (point);
        }

        // Four corners in turn, each neighbour sharing a side: the closing side shares one too.
        if (corners.size() < 4 || bounds.isEmpty())
            return std::nullopt;
        return bounds;
    }

    juce::Rectangle<int> boxAround (const juce::Path& outline)
    {
        auto box = outline.getBounds().getSmallestIntegerContainer().expanded (1);
        return box.withSize (juce::jmax (1, box.getWidth()), juce::jmax (1, box.getHeight()));
    }
}

SliceButton::StateInputs::StateInputs (const View& view, const juce::Array<juce::int64>& usedIds,
                                       const juce::Array<juce::int64>& stepIds, bool isGridEditing)
    : viewScreens (view.screens),
      viewSlices (view.slices),
      used (usedIds),
      lit (stepIds),
      gridEditing (isGridEditing)
{
}

SliceButton::SliceButton (std::shared_ptr<const Screen> screenOfSlice, int sliceIndex, AppModel* appModel)
    : juce::Button (screenOfSlice->slices.getReference (sliceIndex).name),
      screen (std::move (screenOfSlice)),
      slice (screen->slices.getReference (sliceIndex)),
      outline (slice.getOutline()),
      outlineBox (boxAround (outline)),
      outlineRectangle (uprightRectangleOf (outline)),
      model (appModel)
{
    setButtonText ({});
    // The button clips itself to its box (see paintButton). Left to the canvas, each button would
    // be clipped against every sibling painted after it, a cost that grows with the square of the
    // number of slices: seconds a paint on the largest setups.
    setPaintingIsUnclipped (true);
}

void SliceButton::updateState (const StateInputs& inputs, bool repaintLook)
{
    const auto inView = inputs.viewSlices.contains (slice.uniqueId) && inputs.viewScreens.contains (screen->uniqueId);
    const auto used = inputs.used.contains (slice.uniqueId);
    const auto shown = inView || used;
    const auto newOutOfView = shown && used && ! inView;

    // Visibility and toggle state repaint by themselves when they change.
    const auto lookChanged = newOutOfView != outOfView || inputs.gridEditing != gridEditing;
    setVisible (shown);
    outOfView = newOutOfView;
    gridEditing = inputs.gridEditing;
    setToggleState (inputs.lit.contains (slice.uniqueId), juce::dontSendNotification);

    if (lookChanged && repaintLook)
        repaint();
}

bool SliceButton::hitTest (int x, int y)
{
    if (outOfView || ! isVisible())
        return false;

    return outline.contains ((float) (x + outlineBox.getX()), (float) (y + outlineBox.getY()), 1.0f);
}

juce::AffineTransform SliceButton::shapeTransform (bool down) const
{
    const auto bounds = outline.getBounds();
    auto target = bounds.getWidth() > 1.0f && bounds.getHeight() > 1.0f ? bounds.reduced (0.5f) : bounds;
    if (down)
        target = target.withSizeKeepingCentre (target.getWidth() * 0.98f, target.getHeight() * 0.98f);

    return juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (bounds, target);
}

void SliceButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto transform = shapeTransform (down);
    const auto target = outline.getBounds().transformedBy (transform);
    const auto lit = getToggleState();

    auto colour = highlighted ? Palette::flatAccentDarkColour.brighter (0.1f) : Palette::flatAccentDarkColour;
    if (lit)
        colour = highlighted ? litHighlightColour : Palette::flatOrangeColour;
    g.setColour (colour);

    // The common case of a whole repaint: a plain rectangle is filled straight into the clip,
    // with no shape to rasterise and no clip of its own (what costs most a slice on a large
    // setup).
    const auto plainRectangle = outlineRectangle.has_value() && ! outOfView && ! gridEditing;
    if (plainRectangle && ! highlighted)
    {
        g.fillRect (target - outlineBox.getPosition().toFloat());
        return;
    }

    // A shape is rasterised over the whole clip area: unclipped, that is the canvas's dirty
    // region, many times the size of a slice.
    if (! g.reduceClipRegion (getLocalBounds()))
        return;

    // Drawn in the preview's coordinates, where the outline lives.
    g.setOrigin (-outlineBox.getPosition());

    if (outOfView)
    {
        const float dashes[] { outlineDashLength, outlineDashLength };
        juce::Path dashed;
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2, transform);
        g.fillPath (dashed);
    }
    else if (outlineRectangle.has_value())
    {
        g.fillRect (target);
    }
    else
    {
        g.fillPath (outline, transform);
    }

    if (highlighted && target.getWidth() > labelHeight && target.getHeight() > labelHeight)
    {
        g.setColour (outOfView ? Palette::flatOrangeColour : Palette::flatAccentDarkestColour);
        g.setFont (Fonts::defaultSansSerif (labelHeight, juce::Font::bold));
        g.drawFittedText (getName(), target.toNearestInt(), juce::Justification::centred, 1, 0.0f);
    }
    else if (gridEditing)
    {
        // The dot is wider than the smallest slices, and clipped to the button like the rest.
        const auto dot = juce::Rectangle<float> (gridDotSize, gridDotSize).withCentre (target.getCentre());
        g.setColour (lit && ! outOfView ? Palette::flatOrangeDarkestColour : Palette::flatOrangeColour);
        g.fillEllipse (dot);
    }
}

void SliceButton::clicked()
{
    if (model != nullptr)
        model->screens.sliceClicked (slice);
}

void SliceButton::setOutOfView (bool shouldBeOutOfView)
{
    outOfView = shouldBeOutOfView;
    repaint();
}

ZoomportComponent* SliceButton::findZoomport() const
{
    return findParentComponentOfClass<ZoomportComponent>();
}

void SliceButton::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isMiddleButtonDown() || juce::ModifierKeys::currentModifiers.isMiddleButtonDown())
    {
        middleButtonPanning = true;
        if (auto* zoomport = findZoomport())
            zoomport->mouseDown (event.getEventRelativeTo (zoomport));
        return;
    }

    lastPainted = nullptr;
    gesture.visibilityChanges.clear();

    if (model == nullptr)
        return;

    auto& data = model->dataManager;
    gesture.sequenceIndex = data.getActiveSequence();
    gesture.step = data.getActiveStep();
    const auto uids = model->sequences.getSequenceIds();
    gesture.sequenceKnown = juce::isPositiveAndBelow (gesture.sequenceIndex, uids.size());
    gesture.sequenceUid = uids[gesture.sequenceIndex];
    gesture.snapshot = model->steps.getStepSliceIds (gesture.sequenceIndex, gesture.step);
}

void SliceButton::mouseDrag (const juce::MouseEvent& event)
{
    if (middleButtonPanning)
    {
        if (auto* zoomport = findZoomport())
            zoomport->mouseDrag (event.getEventRelativeTo (zoomport));
        return;
    }

    auto* preview = getParentComponent();
    if (preview == nullptr)
        return;

    // The front-most slice under the mouse whose outline holds the point (hit testing skips
    // hidden and out-of-view slices).
    if (auto* under = dynamic_cast<SliceButton*> (preview->getComponentAt (event.getEventRelativeTo (preview).position)))
        paintOver (under);
}

void SliceButton::mouseUp (const juce::MouseEvent& event)
{
    if (middleButtonPanning)
    {
        middleButtonPanning = false;
        if (auto* zoomport = findZoomport())
            zoomport->mouseUp (event.getEventRelativeTo (zoomport));
        return;
    }

    if (lastPainted == nullptr)
        paintOver (this);

    if (model == nullptr)
        return;

    if (! gesture.visibilityChanges.isEmpty())
    {
        const auto changes = std::move (gesture.visibilityChanges);
        gesture.visibilityChanges.clear();
        model->views.changeSliceVisibility (changes);
    }

    // The step that was active at mouse-down, in its sequence wherever that sequence is now.
    auto sequence = gesture.sequenceIndex;
    if (gesture.sequenceKnown)
    {
        sequence = model->sequences.getSequenceIds().indexOf (gesture.sequenceUid);
        if (sequence < 0)
            return;
    }

    if (gesture.snapshot == model->steps.getStepSliceIds (sequence, gesture.step))
        return;

    const auto ids = gesture.snapshot;
    gesture.snapshot.clear();
    model->steps.setStepSliceIdsAsEdit (sequence, gesture.step, ids);
}

void SliceButton::paintOver (SliceButton* target)
{
    if (target == lastPainted)
        return;

    const auto mods = juce::ModifierKeys::currentModifiers;
    const auto id = target->slice.uniqueId;

    if (mods.isAltDown())
    {
        target->setOutOfView (! target->outOfView);
        gesture.visibilityChanges.add ({ id, target->outOfView });
    }
    else if (mods.isShiftDown())
    {
        target->setToggleState (true, juce::dontSendNotification);
        gesture.snapshot.addIfNotAlreadyThere (id);
    }
    else if (mods.isCtrlDown())
    {
        target->setToggleState (false, juce::dontSendNotification);
        gesture.snapshot.removeAllInstancesOf (id);
    }
    else
    {
        const auto lit = ! target->getToggleState();
        target->setToggleState (lit, juce::dontSendNotification);
        if (lit)
            gesture.snapshot.addIfNotAlreadyThere (id);
        else
            gesture.snapshot.removeAllInstancesOf (id);
    }

    lastPainted = target;
    if (auto* preview = findParentComponentOfClass<Preview>())
        preview->forgetAppliedState();
}
} // namespace vantor
