#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace vantor
{
/** A slice's input-side geometry as the plugins read it from "slices.dat". */
struct SliceRecord
{
    /** How finely outlines are flattened wherever their points are counted or meshed: the read
        and the mesh must agree, or a slice's vertex count would not match its opacities. */
    static constexpr float flatteningTolerance = 3.0f;

    juce::int64 uid = 0;
    /** The outline from the "inputRect" child. */
    juce::Path rect;
    /** The outline from the "inputMask" child; empty when the slice has none. */
    juce::Path mask;
    /** The input rotation, in radians. */
    float orientation = 0.0f;
    /** The number of points of the outline flattened with tolerance 3: the slice's vertex count
        in every mesh. */
    int pointCount = 0;
    /** Those points (the start point of every flattened segment), kept from the parse so that
        rebuilding a mesh does not flatten the outline again. Shared and never changed, so copies
        of the record stay cheap; null in records made by hand, whose outline is flattened when
        meshed. */
    std::shared_ptr<const std::vector<juce::Point<float>>> outlinePoints;

    /** The mask when it differs from an empty path (it has path data, or a non-default winding
        rule), else the rect. Every user of slice outlines makes this same choice. */
    const juce::Path& getOutline() const
    {
        return mask != juce::Path() ? mask : rect;
    }
};
} // namespace vantor
