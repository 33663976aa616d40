/*
 * Finds the media server's output setup file through its preferences file and reads that XML into
 * Screen values with their Slices. Small helpers walk parsed elements with exact, byte-for-byte
 * tag matching and tolerate null parents, so lookups can be chained without checks in between.
 * Attributes are read with fallbacks, and out-of-range numbers are replaced, so a malformed file
 * produces defaults rather than failures. Each screen under "ScreenSetup/screens" becomes a
 * Screen, and each slice layer becomes a Slice whose rectangles, mask and contours are built into
 * Paths.
 */
#include "setup/OutputSetupReader.h"

#include "io/TextNumbers.h"
#include "io/XmlFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vantor
{
namespace
{
// Used when the document is null or names no "CurrentCompositionTextureSize".
const juce::Point<int> defaultCompositionSize { 1920, 1080 };

// Tags and names are compared exactly, byte for byte (XmlElement::getChildByName ignores case,
// and JUCE's own comparisons decode every character).
bool textIs (const juce::String& text, const char* expected)
{
    // A missing attribute reads as an empty string, so it never matches a non-empty expected text.
    return std::strcmp (text.toRawUTF8(), expected) == 0;
}

bool hasTag (const juce::XmlElement& element, const char* tag)
{
    return textIs (element.getTagName(), tag);
}

// Accepts null so that lookups can be nested, for example firstChild (firstChild (e, "A"), "B").
// Only the first matching child is returned; later siblings with the same tag are ignored.
const juce::XmlElement* firstChild (const juce::XmlElement* parent, const char* tag)
{
    if (parent == nullptr)
        return nullptr;

    for (auto* child = parent->getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (hasTag (*child, tag))
            return child;
    return nullptr;
}

// Unlike firstChild, parent must not be null. Returns the first non-text child whatever its tag.
const juce::XmlElement* firstChildElement (const juce::XmlElement* parent)
{
    for (auto* child = parent->getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (! child->isTextElement())
            return child;
    return nullptr;
}

// Text nodes are skipped, and a null parent visits nothing.
template <typename Visit>
void forEachChildElement (const juce::XmlElement* parent, Visit&& visit)
{
    if (parent == nullptr)
        return;

    for (auto* child = parent->getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (! child->isTextElement())
            visit (*child);
}

template <typename Visit>
void forEachChildTagged (const juce::XmlElement* parent, const char* tag, Visit&& visit)
{
    forEachChildElement (parent, [&] (const juce::XmlElement& child)
    {
        if (hasTag (child, tag))
            visit (child);
    });
}

// A missing attribute reads as empty text, which never equals a non-empty expected value.
bool attributeIs (const juce::XmlElement& element, juce::StringRef name, const char* expected)
{
    return textIs (element.getStringAttribute (name), expected);
}

// Integer values follow atol: a present attribute is read even when it holds no digits (0), and
// only a missing one takes the fallback.
juce::int64 readInt64 (const juce::XmlElement& element, juce::StringRef name, juce::int64 fallback)
{
    return element.hasAttribute (name) ? TextNumbers::parseLeadingInt64 (element.getStringAttribute (name)) : fallback;
}

int readInt (const juce::XmlElement& element, juce::StringRef name, int fallback)
{
    return element.hasAttribute (name) ? TextNumbers::parseLeadingInt (element.getStringAttribute (name)) : fallback;
}

// A missing attribute reads as "0.0". Anything that is not a finite number in float range
// ("nan", "inf", "1e39") reads as 0 too, so no coordinate from a setup file can poison the
// geometry built from it.
float readNumber (const juce::XmlElement& element, juce::StringRef name)
{
    const auto value = TextNumbers::parseLeadingDouble (element.getStringAttribute (name));
    // NaN fails this comparison, so it takes the 0 branch just as an infinity does.
    return std::abs (value) <= static_cast<double> (std::numeric_limits<float>::max())
               ? static_cast<float> (value)
               : 0.0f;
}

juce::Point<float> readPoint (const juce::XmlElement& element)
{
    return { readNumber (element, "x"), readNumber (element, "y") };
}

int countChildElements (const juce::XmlElement& parent)
{
    int count = 0;
    forEachChildElement (&parent, [&] (const juce::XmlElement&) { ++count; });
    return count;
}

// The polygon through the points that are the element's children, whatever their tags: built
// straight into the path, since a setup holds two or three of them per slice.
void appendPolygon (juce::Path& path, const juce::XmlElement& points)
{
    // Space is reserved in proportion to the number of child elements before any point is added.
    path.preallocateSpace (3 * countChildElements (points) + 4);

    bool first = true;
    forEachChildElement (&points, [&] (const juce::XmlElement& point)
    {
        if (first)
            path.startNewSubPath (readPoint (point));
        else
            path.lineTo (readPoint (point));
        first = false;
    });

    // An element with no point children still adds a closed subpath, at the origin. Each call adds
    // a new subpath to what the path already holds.
    if (first)
        path.startNewSubPath (0.0f, 0.0f);
    path.closeSubPath();
}

juce::Point<float> pointOrOrigin (const juce::Array<juce::Point<float>>& points, int index)
{
    // An index past the end gives the origin; the index is never negative at any call site here.
    return index < points.size() ? points.getReference (index) : juce::Point<float>();
}

void appendPolygon (juce::Path& path, const juce::Array<juce::Point<float>>& points)
{
    path.preallocateSpace (3 * points.size() + 4);
    // With no points at all, the subpath starts and closes at the origin, as the element form
    // does.
    path.startNewSubPath (pointOrOrigin (points, 0));
    for (int i = 1; i < points.size(); ++i)
        path.lineTo (points.getReference (i));
    path.closeSubPath();
}

// Control points come in pairs before each end point; the last end point wraps round to the
// first, and a missing control point reads as the origin.
void appendBezierShape (juce::Path& path, const juce::Array<juce::Point<float>>& points)
{
    const auto n = points.size();
    path.preallocateSpace (7 * (n / 3 + 1) + 4);
    path.startNewSubPath (pointOrOrigin (points, 0));
    // Each step takes points i and i + 1 as control points and i + 2 as the end point. For six
    // points: i = 1 gives (p1, p2, p3), and i = 4 gives (p4, p5, p[6 % 6] = p0), closing on the
    // start. With fewer than two points, no curve is added.
    for (int i = 1; i < n; i += 3)
        path.cubicTo (pointOrOrigin (points, i), pointOrOrigin (points, i + 1), pointOrOrigin (points, (i + 2) % n));
    path.closeSubPath();
}

bool isBezierShape (const juce::XmlElement& shapeObject)
{
    // Only the first "Params" child and its first "ParamChoice" child are consulted, and both the
    // name and the value must match exactly.
    const auto* choice = firstChild (firstChild (&shapeObject, "Params"), "ParamChoice");
    return choice != nullptr
        && attributeIs (*choice, "name", "Point Mode")
        && attributeIs (*choice, "value", "PM_BEZIER");
}

void readShapeMask (const juce::XmlElement& sliceElement, Slice& slice)
{
    // Without a "ShapeObject", the mask is left untouched.
    const auto* shapeObject = firstChild (firstChild (&sliceElement, "SliceMask"), "ShapeObject");
    if (shapeObject == nullptr)
        return;

    // The bezier form needs the points by index, so they are gathered first.
    juce::Array<juce::Point<float>> vertices;
    // Any missing link in the chain gives null, so no vertices are collected and the shape becomes
    // a degenerate subpath at the origin.
    const auto* points = firstChild (firstChild (firstChild (shapeObject, "Shape"), "Contour"), "points");
    // Only children tagged "v" count here, unlike the element form of appendPolygon, which takes
    // every child element.
    forEachChildTagged (points, "v", [&] (const juce::XmlElement& v) { vertices.add (readPoint (v)); });
    if (isBezierShape (*shapeObject))
        appendBezierShape (slice.mask, vertices);
    else
        appendPolygon (slice.mask, vertices);
}

void readRectangle (const juce::XmlElement* rect, juce::Path& path, float& orientation)
{
    // A missing rectangle leaves both the path and the orientation as they were.
    if (rect == nullptr)
        return;

    orientation = readNumber (*rect, "orientation");
    appendPolygon (path, *rect);
}

void readCommonParams (const juce::XmlElement& params, Slice& slice)
{
    // The name used when a "Name" param has no "value" attribute.
    static const juce::String defaultName { "Slice" };

    forEachChildTagged (&params, "Param", [&] (const juce::XmlElement& param)
    {
        const auto& name = param.getStringAttribute ("name");
        // Params are applied in file order, so a later param with the same name overrides an
        // earlier one.
        if (textIs (name, "Name"))
            slice.name = param.getStringAttribute ("value", defaultName);
        else if (textIs (name, "Enabled"))
            slice.enabled = readInt64 (param, "value", 1) != 0;
    });
}

void readOutputParams (const juce::XmlElement& params, Slice& slice)
{
    forEachChildTagged (&params, "Param", [&] (const juce::XmlElement& param)
    {
        // A missing value reads as 0.
        if (attributeIs (param, "name", "Flip"))
            slice.flip = readInt (param, "value", 0);
    });
}

void readInputParams (const juce::XmlElement& params, Slice& slice)
{
    // Unlike the other groups, any child element counts here whatever its tag; only its "name"
    // attribute is tested.
    forEachChildElement (&params, [&] (const juce::XmlElement& param)
    {
        if (attributeIs (param, "name", "Fixture"))
            slice.fixture = param.getStringAttribute ("value");
    });
}

void readSliceParams (const juce::XmlElement& sliceElement, Slice& slice)
{
    // The "Input" group is read only for slices tagged "DmxSlice"; for other slice tags it is
    // skipped.
    const bool isDmx = hasTag (sliceElement, "DmxSlice");

    // Every "Params" group is visited in turn, so repeated groups with the same name are each
    // applied.
    forEachChildTagged (&sliceElement, "Params", [&] (const juce::XmlElement& params)
    {
        const auto& group = params.getStringAttribute ("name");
        if (textIs (group, "Common"))
            readCommonParams (params, slice);
        else if (textIs (group, "Output"))
            readOutputParams (params, slice);
        else if (textIs (group, "Input") && isDmx)
            readInputParams (params, slice);
    });
}

Slice readSlice (const juce::XmlElement& sliceElement)
{
    Slice slice;
    slice.uniqueId = readInt64 (sliceElement, "uniqueId", 0);
    readSliceParams (sliceElement, slice);
    // Each rectangle becomes a polygon built from all of its child elements, and sets its own
    // orientation.
    readRectangle (firstChild (&sliceElement, "InputRect"), slice.inputRect, slice.inputOrientation);
    readRectangle (firstChild (&sliceElement, "OutputRect"), slice.output, slice.outputOrientation);
    readShapeMask (sliceElement, slice);

    // The input contour is added to the mask after any shape mask, so the mask can hold both
    // subpaths.
    if (const auto* contour = firstChild (firstChild (&sliceElement, "InputContour"), "points"))
        appendPolygon (slice.mask, *contour);

    if (const auto* contour = firstChild (firstChild (&sliceElement, "OutputContour"), "points"))
    {
        // An output contour replaces the polygon built from "OutputRect", but the orientation read
        // from "OutputRect" is kept.
        slice.output.clear();
        appendPolygon (slice.output, *contour);
    }
    return slice;
}

bool isSliceLayer (const juce::XmlElement& layer)
{
    return hasTag (layer, "Slice") || hasTag (layer, "Polygon") || hasTag (layer, "DmxSlice");
}

bool readScreenEnabled (const juce::XmlElement& screenElement)
{
    // Screens are visible unless a "Hidden" param with a non-zero value says otherwise. Only the
    // first "Params" child is searched, and the last "Hidden" in it wins.
    bool enabled = true;
    forEachChildTagged (firstChild (&screenElement, "Params"), "Param", [&] (const juce::XmlElement& param)
    {
        if (attributeIs (param, "name", "Hidden"))
            enabled = readInt64 (param, "value", 0) == 0;
    });
    return enabled;
}

Screen readScreen (const juce::XmlElement& screenElement)
{
    Screen screen;
    screen.name = screenElement.getStringAttribute ("name");
    screen.uniqueId = readInt64 (screenElement, "uniqueId", 0);
    screen.enabled = readScreenEnabled (screenElement);

    // Slices are collected in file order and reversed once: the screen lists them last first.
    const auto* layers = firstChild (&screenElement, "layers");
    if (layers != nullptr)
        screen.slices.ensureStorageAllocated (countChildElements (*layers));
    forEachChildElement (layers, [&] (const juce::XmlElement& layer)
    {
        if (isSliceLayer (layer))
            screen.slices.add (readSlice (layer));
    });
    // Reversing turns file order into the screen's last-first order in a single pass after
    // collection.
    std::reverse (screen.slices.begin(), screen.slices.end());

    if (const auto* outputDevice = firstChild (&screenElement, "OutputDevice"))
    {
        // The first element child is used whatever its tag. A missing width or height reads as 0,
        // and without an "OutputDevice" the Screen defaults stay.
        if (const auto* device = firstChildElement (outputDevice))
        {
            screen.outputWidth = readInt (*device, "width", 0);
            screen.outputHeight = readInt (*device, "height", 0);
        }
    }
    return screen;
}

bool isScreenElement (const juce::XmlElement& element)
{
    return hasTag (element, "Screen") || hasTag (element, "DmxScreen");
}
} // namespace

juce::File getArenaFolder (int version)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents == juce::File())
        return {};

    // Only versions 6 and 7 get a folder of their own; any other version searches Documents
    // itself.
    switch (version)
    {
        case 6:  return documents.getChildFile ("Resolume Arena 6");
        case 7:  return documents.getChildFile ("Resolume Arena");
        default: return documents;
    }
}

juce::File findOutputSetupFile (const juce::File& arenaFolder)
{
    if (arenaFolder == juce::File())
        return {};

    const auto preferences = arenaFolder.getChildFile ("Preferences/AdvancedOutput.xml");
    if (! preferences.existsAsFile())
        return {};

    const auto document = XmlFileReader::parseFile (preferences);
    if (document == nullptr)
        return {};

    const auto presetName = document->getStringAttribute ("presetFile");
    // A missing or empty "presetFile" means the preferences file itself is taken as the setup
    // file.
    if (presetName.isEmpty())
        return preferences;

    // The name is Arena's own, but the file is outside input: a name holding a path may only
    // lead to the same answer as a missing preset.
    const auto presets = arenaFolder.getChildFile ("Presets/Advanced Output");
    // ".xml" is always appended; for example, "Main" leads to "Presets/Advanced Output/Main.xml".
    const auto fileName = presetName + ".xml";
    // A name such as "../Other" contains a separator, so it gives an empty File, the same answer
    // as a missing preset.
    if (fileName.containsAnyOf ("/\\") || juce::File::isAbsolutePath (fileName))
        return {};

    const auto preset = presets.getChildFile (fileName);
    // The result must lie directly in the presets folder, or an empty File is returned.
    return preset.getParentDirectory() == presets ? preset : juce::File();
}

juce::Point<int> readCompositionSize (const juce::File& setupFile)
{
    // The parsed document lives only until the end of this statement, so each of these file
    // overloads parses the file again.
    return readCompositionSize (XmlFileReader::parseFile (setupFile).get());
}

juce::Array<Screen> readOutputSetupScreens (const juce::File& setupFile)
{
    return readOutputSetupScreens (XmlFileReader::parseFile (setupFile).get());
}

juce::Point<int> readCompositionSize (const juce::XmlElement* setupDocument)
{
    if (setupDocument == nullptr)
        return defaultCompositionSize;

    auto* setup = firstChild (setupDocument, "ScreenSetup");
    // A "ScreenSetup" child of the root is preferred; the root itself is used only when it has
    // that tag and no such child.
    if (setup == nullptr && hasTag (*setupDocument, "ScreenSetup"))
        setup = setupDocument;

    // When no setup element is found, setup is null, this lookup gives null, and the default size
    // is returned.
    const auto* size = firstChild (setup, "CurrentCompositionTextureSize");
    if (size == nullptr)
        return defaultCompositionSize;

    // Each dimension falls back on its own: a missing height gives 1080 even when a width is
    // present.
    return { readInt (*size, "width", defaultCompositionSize.x), readInt (*size, "height", defaultCompositionSize.y) };
}

juce::Array<Screen> readOutputSetupScreens (const juce::XmlElement* setupDocument)
{
    if (setupDocument == nullptr)
        return {};

    const auto* setup = hasTag (*setupDocument, "ScreenSetup") ? setupDocument
                                                                : firstChild (setupDocument, "ScreenSetup");

    juce::Array<Screen> screens;
    // A null setup or a missing "screens" element gives no screens, and only "Screen" and
    // "DmxScreen" children are read.
    forEachChildElement (firstChild (setup, "screens"), [&] (const juce::XmlElement& element)
    {
        if (isScreenElement (element))
            screens.add (readScreen (element));
    });
    return screens;
}
} // namespace vantor
