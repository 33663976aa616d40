#pragma once

#include "exchange/SliceRecord.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace vantor
{
/** The slices of a mesh in mesh order, for per-vertex values worked out per slice: where each
    uid stands and how many vertices (its pointCount) each slice owns. Looking a uid up is a hash
    lookup, so a frame costs the uids it touches, never slices × steps. */
class MeshSlices
{
public:
    void set (const juce::Array<SliceRecord>& slices);

    size_t size() const { return pointCounts.size(); }
    /** The vertices of all the slices: the length of a per-vertex list. */
    size_t getNumVertices() const { return vertexCount; }
    int pointCountOf (size_t position) const { return pointCounts[position]; }
    /** The position of the slice with this uid in mesh order, or nothing for a uid the mesh
        does not hold. */
    std::optional<size_t> find (juce::int64 uid) const;

    /** Writes each slice's value to its vertices, in mesh order (perSlice holds size() values,
        perVertex getNumVertices()). */
    void spread (const std::vector<float>& perSlice, std::vector<float>& perVertex) const;

private:
    std::unordered_map<juce::int64, size_t> positionOfUid;
    std::vector<int> pointCounts;
    size_t vertexCount = 0;
};
} // namespace vantor
