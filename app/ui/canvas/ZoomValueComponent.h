#pragma once

#include "widgets/FlatTextEditor.h"
#include "widgets/SvgButton.h"

#include <functional>

namespace vantor
{
/** The toolbar's zoom percentage box: a pill the user types a percentage into, with a
    magnifying glass beside it as decoration. */
class ZoomValueComponent : public juce::Component
{
public:
    ZoomValueComponent();

    /** A committed value as a scale (150% gives 1.5); values of 0 or less are not reported. */
    std::function<void (float)> onZoom;

    /** Shows a scale as a whole percentage, e.g. "53%". */
    void setZoom (float scale);

    /** The text a scale is shown as: the whole percentage, not lowered by the float error of the
        scale (0.53f shows "53%"). */
    static juce::String percentageText (float scale);

    void paint (juce::Graphics& g) override;
    void resized() override;

    FlatTextEditor& getEditor() noexcept { return editor; }

private:
    FlatTextEditor editor;
    SvgButton icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomValueComponent)
};
} // namespace vantor
