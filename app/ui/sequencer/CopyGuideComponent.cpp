/*
 * Draws curved arcs between step-button centres while a copy is dragged. show stores the centre x
 * positions and both end steps and turns multi mode off; setMulti switches paint to one arc for
 * each step multiCopyTargets returns. Each arc is a quadratic curve with a small circle at both
 * ends, placed relative to the component's bottom edge.
 */
#include "sequencer/CopyGuideComponent.h"

#include "lookandfeel/Palette.h"

#include <algorithm>

namespace vantor
{
namespace
{
constexpr float endDiameter = 10.0f;
// Arc ends sit 25 px above the bottom edge. The control point is 130 px above it, 85% of the way
// toward the target, so the peak leans toward the target.
constexpr float arcBaseAboveBottom = 25.0f;
constexpr float controlAboveBottom = 130.0f;
constexpr float controlAlong = 0.85f;
constexpr float strokeWidth = 5.0f;
// Fading starts at four targets, and the alpha then falls by 0.75 in total, shared evenly between
// the arcs.
constexpr int fadeFromTargets = 4;
constexpr float totalFade = 0.75f;
} // namespace

CopyGuideComponent::CopyGuideComponent()
{
    setInterceptsMouseClicks (false, false);
}

void CopyGuideComponent::show (const juce::Array<int>& newPositions, int newFrom, int newTo)
{
    positions = newPositions;
    from = newFrom;
    to = newTo;
    setVisible (true);
    multi = false;
    repaint();
}

void CopyGuideComponent::setMulti (bool isMulti)
{
    multi = isMulti;
    repaint();
}

juce::Array<int> CopyGuideComponent::multiCopyTargets (int from, int to, int numSteps)
{
    const int distance = std::abs (to - from);
    juce::Array<int> targets;
    if (distance == 0 || numSteps <= 0)
        return targets;

    // Example: from 5, to 7, 8 steps gives a distance of 2 and wraps to 7, 1 and 3. Sorting by
    // |from - step| with ties broken by step then gives 3, 7, 1.
    for (int k = 1; k * distance < numSteps; ++k)
    {
        const int target = (from + k * distance) % numSteps;
        if (target != from)
            targets.add (target);
    }

    std::stable_sort (targets.begin(), targets.end(), [from] (int a, int b)
    {
        const int da = std::abs (from - a), db = std::abs (from - b);
        return da != db ? da < db : a < b;
    });
    return targets;
}

void CopyGuideComponent::paint (juce::Graphics& g)
{
    g.setColour (Palette::flatOrangeColour);
    if (! multi)
    {
        drawArc (g, from, to);
        return;
    }

    const auto targets = multiCopyTargets (from, to, positions.size());
    const bool fades = targets.size() >= fadeFromTargets;
    float alpha = 1.0f;
    for (auto target : targets)
    {
        // With five targets the alphas are 1, 0.85, 0.7, 0.55 and 0.4.
        g.setColour (Palette::flatOrangeColour.withAlpha (fades ? juce::jmax (alpha, 0.0f) : 1.0f));
        drawArc (g, from, target);
        alpha -= totalFade / static_cast<float> (targets.size());
    }
}

void CopyGuideComponent::drawArc (juce::Graphics& g, int fromStep, int toStep) const
{
    // A step outside positions, or two steps at the same x, draws nothing.
    if (! juce::isPositiveAndBelow (fromStep, positions.size()) || ! juce::isPositiveAndBelow (toStep, positions.size()))
        return;

    const auto xFrom = static_cast<float> (positions.getUnchecked (fromStep));
    const auto xTo = static_cast<float> (positions.getUnchecked (toStep));
    if (xFrom == xTo)
        return;

    const auto height = static_cast<float> (getHeight());
    const juce::Point<float> start (xFrom, height - arcBaseAboveBottom), end (xTo, height - arcBaseAboveBottom);
    const juce::Point<float> control (xFrom + controlAlong * (xTo - xFrom), height - controlAboveBottom);

    juce::Path arc;
    arc.addEllipse (juce::Rectangle<float> (endDiameter, endDiameter).withCentre (start));
    arc.startNewSubPath (start);
    arc.quadraticTo (control, end);
    arc.addEllipse (juce::Rectangle<float> (endDiameter, endDiameter).withCentre (end));
    g.strokePath (arc, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace vantor
