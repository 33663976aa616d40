/*
 * Renders the icon by parsing the play-button SVG into a path. It fills that path in the accent
 * colour on a cleared ARGB image, scaled to fit the image inside a small margin with its
 * proportions kept.
 */
#include "icon/ProgramIcon.h"

#include "icons/Icons.h"
#include "lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
namespace
{
    // A little room around the disc keeps its antialiased rim inside the smallest sizes.
    constexpr float marginProportion = 1.0f / 32.0f;

    juce::Path playOutline()
    {
        juce::Path outline;
        // If the data does not parse, the outline stays empty and draw returns a fully transparent
        // image.
        if (auto drawable = juce::Drawable::createFromImageData (Icons::play.text, Icons::play.size))
            outline = drawable->getOutlineAsPath();
        return outline;
    }
}

juce::Image ProgramIcon::draw (int size)
{
    // The true argument clears the pixels, so everything outside the outline stays transparent.
    juce::Image image (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    const auto outline = playOutline();
    // At 32 px the margin is 1 px on each side, which leaves a 30 px square.
    const auto area = image.getBounds().toFloat().reduced (static_cast<float> (size) * marginProportion);

    juce::Graphics g (image);
    g.setColour (Palette::accentColour);
    g.fillPath (outline, outline.getTransformToScaleToFit (area, true));
    return image;
}
} // namespace vantor
