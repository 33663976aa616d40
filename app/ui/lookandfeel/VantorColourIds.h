#pragma once

namespace vantor
{
/** The colour ids of the program's own widgets, in JUCE's colour-id space (a component's own
    colour first, then its look and feel). The high byte 0x02 marks list widgets, 0x03 dialog
    and icon widgets. Each widget class names its id after JUCE's habit
    (`DialogComponent::backgroundColourId` and so on); the values live here so that they can
    never collide. */
namespace VantorColourIds
{
    enum : int
    {
        listBackground        = 0x2000001, ///< ListComponent::backgroundColourId
        sliceButtonBackground = 0x2000002, ///< SliceButtonComponent::backgroundColourId
        dialogBackground      = 0x3000001, ///< DialogComponent::backgroundColourId
        svgButtonIcon         = 0x3000010, ///< SvgButton::iconColourId
        svgButtonIconOn       = 0x3000011  ///< SvgButton::iconOnColourId
    };
}
} // namespace vantor
