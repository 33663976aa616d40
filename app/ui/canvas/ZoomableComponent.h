#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** What a ZoomportComponent shows: a component that is moved and scaled by its transform and is
    told about lassos and zoom steps. */
class ZoomableComponent : public juce::Component
{
public:
    /** A lasso rectangle drawn over the content, in the content's own coordinates. */
    virtual void areaSelected (juce::Rectangle<int> area, juce::ModifierKeys mods)
    {
        juce::ignoreUnused (area, mods);
    }

    /** Called after a zoom step that notifies. */
    virtual void transformChanged() {}

    /** The part of the content that shows something, in its own coordinates: what a fit keeps
        clear of a bar lying over the zoomport. The whole content unless it has a margin. */
    virtual juce::Rectangle<int> getShownArea() const { return getLocalBounds(); }
};
} // namespace vantor
