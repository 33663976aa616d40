/*
 * Builds the exchange trees as JUCE ValueTrees and writes them as binary files where the plugins
 * read them. The path helpers make outlines that `slice` stores as path text. `slices`,
 * `sequences` and `views` wrap finished nodes under a root whose type is a plain string. `write`
 * runs a tree through `toBytes` and `writeBytes`, which places the bytes at the file that
 * `fileFor` names, so a caller builds the nodes, wraps them, then writes each root under its own
 * name.
 */
#include "ExchangeFiles.h"
#include "keys/DocumentIds.h"

#include "TestFileTimes.h"

namespace vantor
{

// The corners go top-left, top-right, bottom-right, bottom-left; for {40, 4, 20, 8} that is
// (40,4), (60,4), (60,12), (40,12).
juce::Path ExchangeFiles::rectPath (juce::Rectangle<float> area)
{
    juce::Path path;
    path.startNewSubPath (area.getTopLeft());
    path.lineTo (area.getTopRight());
    path.lineTo (area.getBottomRight());
    path.lineTo (area.getBottomLeft());
    path.closeSubPath();
    return path;
}

// Each vertex is the midpoint of one side; for {0, 0, 20, 8} the points are (10,0), (20,4),
// (10,8), (0,4), starting at the top.
juce::Path ExchangeFiles::diamondPath (juce::Rectangle<float> area)
{
    juce::Path path;
    path.startNewSubPath (area.getCentreX(), area.getY());
    path.lineTo (area.getRight(), area.getCentreY());
    path.lineTo (area.getCentreX(), area.getBottom());
    path.lineTo (area.getX(), area.getCentreY());
    path.closeSubPath();
    return path;
}

juce::Path ExchangeFiles::bezierMask (juce::Point<float> centre, float radius, int points)
{
    juce::Path path;
    // In JUCE's convention angle 0 is straight above the centre and angles turn clockwise on
    // screen.
    const auto pointAt = [&] (float angle, float r) { return centre.getPointOnCircumference (r, angle); };
    // With the default 12 points each segment spans a twelfth of the circle, pi/6 radians.
    const float step = juce::MathConstants<float>::twoPi / static_cast<float> (points);
    path.startNewSubPath (pointAt (0.0f, radius));
    for (int i = 0; i < points; ++i)
    {
        const float a = step * static_cast<float> (i);
        // Both control points sit at a third and two thirds of the arc, pushed out to 1.1 ×
        // radius, so each segment bulges past the circle and ends on it again. The last segment
        // ends at angle twoPi, which is the start point.
        path.cubicTo (pointAt (a + step / 3.0f, radius * 1.1f), pointAt (a + 2.0f * step / 3.0f, radius * 1.1f), pointAt (a + step, radius));
    }
    path.closeSubPath();
    return path;
}

// The mask child is added only when a mask is given, so a slice without one has a single
// "inputRect" child.
juce::ValueTree ExchangeFiles::slice (juce::int64 uid, const juce::Path& rect, float orientation, std::optional<juce::Path> mask)
{
    juce::ValueTree node (DocumentIds::slice);
    node.setProperty (DocumentIds::uniqueId, uid, nullptr);
    juce::ValueTree inputRect (DocumentIds::inputRect);
    inputRect.setProperty (DocumentIds::path, rect.toString(), nullptr);
    // The orientation is stored as a double.
    inputRect.setProperty (DocumentIds::orientation, static_cast<double> (orientation), nullptr);
    node.appendChild (inputRect, nullptr);
    if (mask)
    {
        juce::ValueTree inputMask (DocumentIds::inputMask);
        inputMask.setProperty (DocumentIds::path, mask->toString(), nullptr);
        node.appendChild (inputMask, nullptr);
    }
    return node;
}

namespace
{
// Children are appended in the order given, so the file keeps the caller's order.
juce::ValueTree rootWith (const char* type, const std::vector<juce::ValueTree>& children)
{
    juce::ValueTree root (type);
    for (const auto& child : children)
        root.appendChild (child, nullptr);
    return root;
}
} // namespace

juce::ValueTree ExchangeFiles::slices (const std::vector<juce::ValueTree>& sliceNodes)
{
    return rootWith ("slices", sliceNodes);
}

// Each step's uids become bare "slice" children that hold only a uniqueId, as references to slices
// in the slices tree.
juce::ValueTree ExchangeFiles::sequence (const juce::String& name, juce::int64 uid, const std::vector<std::vector<juce::int64>>& steps)
{
    juce::ValueTree node (DocumentIds::sequence);
    node.setProperty (DocumentIds::name, name, nullptr);
    node.setProperty (DocumentIds::uid, uid, nullptr);
    juce::ValueTree stepsNode (DocumentIds::steps);
    // `last` is the highest step index: 5 steps give 4, and an empty list gives -1.
    stepsNode.setProperty (DocumentIds::last, static_cast<int> (steps.size()) - 1, nullptr);
    for (size_t i = 0; i < steps.size(); ++i)
    {
        juce::ValueTree step (DocumentIds::step);
        step.setProperty (DocumentIds::index, static_cast<int> (i), nullptr);
        for (const auto uid : steps[i])
        {
            juce::ValueTree slice (DocumentIds::slice);
            slice.setProperty (DocumentIds::uniqueId, uid, nullptr);
            step.appendChild (slice, nullptr);
        }
        stepsNode.appendChild (step, nullptr);
    }
    node.appendChild (stepsNode, nullptr);
    return node;
}

juce::ValueTree ExchangeFiles::sequences (const std::vector<juce::ValueTree>& sequenceNodes)
{
    return rootWith ("sequences", sequenceNodes);
}

// The id is a var, so the caller chooses whether it is written as a number or as text.
juce::ValueTree ExchangeFiles::view (const juce::String& name, juce::var id, const std::vector<juce::int64>& sliceIds)
{
    juce::ValueTree node (DocumentIds::view);
    node.setProperty (DocumentIds::name, name, nullptr);
    node.setProperty (DocumentIds::id, id, nullptr);
    for (const auto uid : sliceIds)
    {
        juce::ValueTree item (DocumentIds::item);
        // Item ids are decimal text, so uid 42 is written as "42" rather than as a number.
        item.setProperty (DocumentIds::id, juce::String (uid), nullptr);
        node.appendChild (item, nullptr);
    }
    return node;
}

juce::ValueTree ExchangeFiles::views (const std::vector<juce::ValueTree>& viewNodes)
{
    return rootWith ("views", viewNodes);
}

juce::MemoryBlock ExchangeFiles::toBytes (const juce::ValueTree& tree)
{
    // 256 is only the starting capacity; the stream grows to fit the tree.
    juce::MemoryOutputStream out (256);
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

juce::File ExchangeFiles::fileFor (const juce::String& name)
{
    // The name "slices" becomes Documents/Vantor/preferences/slices.dat under the user's documents
    // directory.
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Vantor/preferences/" + name + ".dat");
}

void ExchangeFiles::write (const juce::ValueTree& tree, const juce::String& name)
{
    writeBytes (toBytes (tree), name);
}

void ExchangeFiles::writeBytes (const juce::MemoryBlock& bytes, const juce::String& name)
{
    const auto file = fileFor (name);
    // Creates any missing folders so the first write can succeed. Its result, like that of the
    // write below, is not checked.
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
}

bool ExchangeFiles::setModificationTimeMs (const juce::File& file, juce::int64 milliseconds)
{
    // Hands the work to TestFileTimes, so tests can set times to the millisecond.
    return TestFileTimes::setModificationTimeMs (file, milliseconds);
}
} // namespace vantor
