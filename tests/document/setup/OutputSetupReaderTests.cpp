/*
 * Tests how the output setup is located and read. getArenaFolder maps a version number to a folder
 * under Documents. findOutputSetupFile reads the preferences file there to choose either that file
 * or a named preset. readOutputSetupScreens turns the chosen XML into Screen and Slice values, and
 * readCompositionSize pulls out the composition texture size. TemporaryHome gives each test a
 * scratch home and Documents folder, so folder lookups and written files stay in scratch space,
 * while fixtures come from the compiled-in fixture folder. Helpers build small setups inline and
 * render paths as short text, so expected shapes compare as strings.
 */
#include "io/XmlFileReader.h"
#include "setup/OutputSetupReader.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantor;

namespace
{
// Resolves a file in the arena subfolder of the fixture directory given at build time.
juce::File fixture (const char* name)
{
    return juce::File (VANTOR_TEST_FIXTURES).getChildFile ("arena").getChildFile (name);
}

// Builds strings from explicit UTF-8 bytes so non-ASCII names compare the same whatever the
// compiler's narrow-string encoding is.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// A path as a short readable text: "M x,y", "L x,y", "C x,y x,y x,y", "Z".
juce::String describe (const juce::Path& path)
{
    juce::StringArray parts;
    // Whole numbers print without a fraction, so 250.0f shows as 250 while 2.5f stays 2.5; this
    // keeps expectations such as "L 2.5,-300" short and exact.
    auto number = [] (float v) { return v == std::floor (v) ? juce::String (static_cast<int> (v)) : juce::String (v); };
    auto point = [&] (float x, float y) { return number (x) + "," + number (y); };

    // The iterator gives one element per segment. Quadratic segments get a Q form too, though the
    // expectations here use only M, L, C and Z.
    for (juce::Path::Iterator i (path); i.next();)
    {
        switch (i.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: parts.add ("M " + point (i.x1, i.y1)); break;
            case juce::Path::Iterator::lineTo:          parts.add ("L " + point (i.x1, i.y1)); break;
            case juce::Path::Iterator::quadraticTo:     parts.add ("Q " + point (i.x1, i.y1) + " " + point (i.x2, i.y2)); break;
            case juce::Path::Iterator::cubicTo:
                parts.add ("C " + point (i.x1, i.y1) + " " + point (i.x2, i.y2) + " " + point (i.x3, i.y3));
                break;
            case juce::Path::Iterator::closePath:       parts.add ("Z"); break;
        }
    }
    return parts.joinIntoString (" ");
}

// Creates the parent folder first so the write has somewhere to go, and returns the file so a case
// table can write and name it in one expression.
juce::File writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, nullptr);
    return file;
}

// Same as writeFile but takes raw bytes, for content that is not text or that carries bytes ahead
// of the text.
juce::File writeBytes (const juce::File& file, const void* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);
    return file;
}

// One slice whose shape mask has the given points, wrapped in the smallest setup that holds it.
juce::String setupWithShapeMask (int numPoints, const char* pointMode)
{
    // Point i gets x = i + 1 and y = 10 * (i + 1), so three points are 1,10 then 2,20 then 3,30;
    // the ShapeMask expectations are built from these values.
    juce::String points;
    for (int i = 0; i < numPoints; ++i)
        points << "<v x=\"" << (i + 1) << "\" y=\"" << (10 * (i + 1)) << "\"/>";

    // Point Mode is the first and only ParamChoice under Params, which is the position the reader
    // checks when deciding on a bezier shape.
    return juce::String ("<ScreenSetup><screens><Screen><layers><Slice><SliceMask><ShapeObject>")
         + "<Params><ParamChoice name=\"Point Mode\" value=\"" + pointMode + "\"/></Params>"
         + "<Shape><Contour><points>" + points + "</points></Contour></Shape>"
         + "</ShapeObject></SliceMask></Slice></layers></Screen></screens></ScreenSetup>";
}

// Turns only CR LF pairs into LF; a lone CR is left as it is.
juce::String normalisedLineBreaks (const juce::String& text)
{
    return text.replace ("\r\n", "\n");
}

// Line breaks inside attribute values are kept as the file has them.
Screen withNormalisedNames (Screen screen)
{
    // The CR LF variant of the fixture reads slice names with CR LF inside them, so its names are
    // brought back to LF before being compared with the original.
    for (auto& slice : screen.slices)
        slice.name = normalisedLineBreaks (slice.name);
    return screen;
}
} // namespace

//==============================================================================
TEST (ArenaFolder, DependsOnTheVersion)
{
    // TemporaryHome provides the Documents folder that getArenaFolder resolves against, so the
    // expected paths are built from the same folder.
    TemporaryHome home;
    const auto documents = home.getDocuments();

    struct Case { int version; juce::File expected; };
    // Only versions 6 and 7 get their own folder name. Any other version, including 0, 5 and 8,
    // falls back to the Documents folder itself.
    const Case cases[] = {
        { 6, documents.getChildFile ("Resolume Arena 6") },
        { 7, documents.getChildFile ("Resolume Arena") },
        { 5, documents },
        { 0, documents },
        { 8, documents },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getArenaFolder (c.version), c.expected) << c.version;
}

//==============================================================================
class OutputSetupFile : public ::testing::Test
{
protected:
    // Declared before the file members, which C++ initialises in declaration order, so the
    // temporary home is in place when getArenaFolder (7) computes arena7.
    TemporaryHome home;
    juce::File arena7 = getArenaFolder (7);
    juce::File preferences = arena7.getChildFile ("Preferences/AdvancedOutput.xml");
    juce::File presets = arena7.getChildFile ("Presets/Advanced Output");

    void writePreferences (const juce::String& presetFile)
    {
        // Writes the smallest preferences document the lookup needs: an XmlState root whose
        // presetFile attribute carries the given name.
        writeFile (preferences, "<XmlState name=\"AdvancedOutput\" presetFile=\"" + presetFile + "\"/>");
    }
};

TEST_F (OutputSetupFile, IsThePreferencesFileWhenNoPresetIsNamed)
{
    // With no preferences file at all, the result is an empty File rather than a guessed path.
    EXPECT_EQ (findOutputSetupFile (arena7), juce::File()) << "no preferences file";

    preferences.getParentDirectory().createDirectory();
    fixture ("setup-arena7.xml").copyFileTo (preferences);
    EXPECT_EQ (findOutputSetupFile (arena7), preferences);
    // The fixture holds the setup directly in the preferences file, so reading the file that was
    // found gives its three screens.
    EXPECT_EQ (readOutputSetupScreens (findOutputSetupFile (arena7)).size(), 3);

    writePreferences ("");
    // A presetFile attribute that is present but empty is treated the same as no preset.
    EXPECT_EQ (findOutputSetupFile (arena7), preferences) << "an empty presetFile names no preset";
}

TEST_F (OutputSetupFile, IsTheNamedPresetWhetherOrNotItExists)
{
    preferences.getParentDirectory().createDirectory();
    fixture ("preferences-preset.xml").copyFileTo (preferences);
    // The preferences fixture names a preset whose file name has non-ASCII letters. The lookup
    // returns that path under Presets/Advanced Output even before the file exists, and reading the
    // absent file gives no screens.
    const auto preset = presets.getChildFile (utf8 ("B\xc3\xbchne 1.xml"));

    EXPECT_EQ (findOutputSetupFile (arena7), preset);
    EXPECT_TRUE (readOutputSetupScreens (preset).isEmpty()) << "missing preset";

    presets.createDirectory();
    // A file whose root element is ScreenSetup is accepted as a preset and read for its screens.
    fixture ("setup-screensetup-root.xml").copyFileTo (preset);
    const auto screens = readOutputSetupScreens (findOutputSetupFile (arena7));
    ASSERT_EQ (screens.size(), 1);
    EXPECT_EQ (screens[0].name, "Preset screen");
}

TEST_F (OutputSetupFile, PresetNamesThatLeaveThePresetFolderGiveNoFile)
{
    // JUCE reads a leading "~" as the home folder where there is one (not on Windows, where it
    // is a letter of a name like any other).
#if JUCE_WINDOWS
    constexpr bool tildeIsHome = false;
#else
    constexpr bool tildeIsHome = true;
#endif
    // staysInside marks names that resolve to a file directly inside the preset folder. For those
    // the expected result is the name plus .xml in that folder; for all others it is an empty
    // File.
    struct Case { const char* presetFile; bool staysInside; };
    const Case cases[] = {
        { "Show 1", true },
        { "..", true },              // "...xml" is an ordinary name inside the folder
        { "Show..1", true },
        { "../Show", false },
        { "../../../Preferences/AdvancedOutput", false },
        { "..\\Show", false },
        { "sub/Show", false },
        { "/etc/passwd", false },
        { "~/Show", false },
        { "~Show", ! tildeIsHome },
        { "C:\\Shows\\Show", false },
    };
    // Each case rewrites the same preferences file, so every lookup sees only that case's
    // presetFile.
    for (const auto& c : cases)
    {
        writePreferences (c.presetFile);
        // For ".." this gives "...xml", an ordinary name inside the folder. For "~Show", where a
        // leading tilde means home, the path would leave the folder, so an empty File is expected.
        const auto expected = c.staysInside ? presets.getChildFile (juce::String (c.presetFile) + ".xml") : juce::File();
        EXPECT_EQ (findOutputSetupFile (arena7), expected) << c.presetFile;
    }
}

TEST_F (OutputSetupFile, UnreadablePreferencesGiveNoFile)
{
    // Empty text, plain text, an unclosed element, and an entity defined in terms of itself. Each
    // must leave findOutputSetupFile with no file rather than a partial read.
    const char* texts[] = {
        "",
        "not xml at all",
        "<XmlState presetFile=\"Show\"><versionInfo>",
        "<!DOCTYPE x [<!ENTITY a \"&&a;\">]><XmlState presetFile=\"&a;\"/>",
    };
    for (const auto* text : texts)
    {
        writeFile (preferences, text);
        EXPECT_EQ (findOutputSetupFile (arena7), juce::File()) << text;
    }
    // An empty Arena folder argument also gives an empty File.
    EXPECT_EQ (findOutputSetupFile (juce::File()), juce::File()) << "no Arena folder";
}

TEST_F (OutputSetupFile, ArenaSixKeepsItsOwnFolder)
{
    // Arena 6 and 7 use different folders, so preferences placed under the version 6 folder are
    // found there and not through the version 7 folder.
    const auto arena6 = getArenaFolder (6);
    const auto preferences6 = arena6.getChildFile ("Preferences/AdvancedOutput.xml");
    preferences6.getParentDirectory().createDirectory();
    fixture ("setup-arena7.xml").copyFileTo (preferences6);

    EXPECT_EQ (findOutputSetupFile (arena6), preferences6);
    EXPECT_EQ (findOutputSetupFile (arena7), juce::File());
}

//==============================================================================
TEST (CompositionSize, IsReadOrDefaultsTo1920By1080)
{
    TemporaryHome home;
    const auto folder = home.getHome();

    struct Case { const char* label; juce::File file; int width; int height; };
    // A missing, malformed or size-less file gives 1920 by 1080 as a whole. A size element is
    // honoured only inside a ScreenSetup element, or when ScreenSetup is the root; a bare one
    // under XmlState is ignored. Once a size element is found, each attribute is read on its own:
    // a missing height still defaults to 1080, " 640px" reads 640, and "tall" reads 0 rather than
    // the default because the attribute is present.
    const Case cases[] = {
        { "arena 7 setup", fixture ("setup-arena7.xml"), 1280, 720 },
        { "no size element", fixture ("setup-screensetup-root.xml"), 1920, 1080 },
        { "malformed", fixture ("setup-malformed.xml"), 1920, 1080 },
        { "missing file", folder.getChildFile ("missing.xml"), 1920, 1080 },
        { "no setup element", writeFile (folder.getChildFile ("a.xml"), "<XmlState><CurrentCompositionTextureSize width=\"5\" height=\"6\"/></XmlState>"), 1920, 1080 },
        { "setup as root", writeFile (folder.getChildFile ("b.xml"), "<ScreenSetup><CurrentCompositionTextureSize width=\"800\" height=\"600\"/></ScreenSetup>"), 800, 600 },
        { "width only", writeFile (folder.getChildFile ("c.xml"), "<X><ScreenSetup><CurrentCompositionTextureSize width=\"3840\"/></ScreenSetup></X>"), 3840, 1080 },
        { "atol rules", writeFile (folder.getChildFile ("d.xml"), "<X><ScreenSetup><CurrentCompositionTextureSize width=\" 640px\" height=\"tall\"/></ScreenSetup></X>"), 640, 0 },
        // The size is taken from a setup child before the root itself is considered.
        { "child before root", writeFile (folder.getChildFile ("e.xml"), "<ScreenSetup><CurrentCompositionTextureSize width=\"1\" height=\"1\"/><ScreenSetup><CurrentCompositionTextureSize width=\"2\" height=\"2\"/></ScreenSetup></ScreenSetup>"), 2, 2 },
    };
    // The file read returns a point of width and height, so both values are checked together for
    // each labelled case.
    for (const auto& c : cases)
        EXPECT_EQ (readCompositionSize (c.file), juce::Point<int> (c.width, c.height)) << c.label;
}

//==============================================================================
class ArenaSevenSetup : public ::testing::Test
{
protected:
    // Read once per test from the fixture. Each test asserts the count first, so indexing screens
    // 0 to 2 stays in range.
    juce::Array<Screen> screens = readOutputSetupScreens (fixture ("setup-arena7.xml"));
};

TEST_F (ArenaSevenSetup, ScreensKeepFileOrderWithTheirOwnValues)
{
    ASSERT_EQ (screens.size(), 3) << "only Screen and DmxScreen elements are screens";

    // Expected values in file order. The first screen's id needs 64 bits; DMX and Side have no
    // output size and read 0 by 0; Side reads as disabled; the slice counts are 3, 1 and 1.
    struct Expected { juce::String name; juce::int64 id; bool enabled; int width; int height; int slices; };
    const Expected expected[] = {
        { utf8 ("B\xc3\xbchne"), 1234567890123456789LL, true, 1920, 1080, 3 },
        { "DMX", 1002, true, 0, 0, 1 },
        { "Side", -7, false, 0, 0, 1 },
    };
    for (int i = 0; i < screens.size(); ++i)
    {
        const auto& screen = screens.getReference (i);
        const auto& e = expected[i];
        EXPECT_EQ (screen.name, e.name) << i;
        EXPECT_EQ (screen.uniqueId, e.id) << i;
        EXPECT_EQ (screen.enabled, e.enabled) << i;
        EXPECT_EQ (screen.outputWidth, e.width) << i;
        EXPECT_EQ (screen.outputHeight, e.height) << i;
        EXPECT_EQ (screen.slices.size(), e.slices) << i;
    }
}

TEST_F (ArenaSevenSetup, SlicesComeInReverseFileOrderWithoutScreenMasks)
{
    ASSERT_EQ (screens.size(), 3);
    const auto& slices = screens.getReference (0).slices;
    ASSERT_EQ (slices.size(), 3);
    // Reading reverses the file order of slices and leaves out screen masks, which is why the
    // first screen's ids come out as 14, 13, 11.
    EXPECT_EQ (slices[0].uniqueId, 14);
    EXPECT_EQ (slices[1].uniqueId, 13);
    EXPECT_EQ (slices[2].uniqueId, 11);
}

TEST_F (ArenaSevenSetup, SliceValues)
{
    ASSERT_EQ (screens.size(), 3);
    const auto& main = screens.getReference (0).slices;
    ASSERT_EQ (main.size(), 3);

    // Holds references into screens, which is a member of the fixture and so outlives this array.
    struct Expected
    {
        const Slice& slice;
        juce::String name;
        bool enabled;
        int flip;
        juce::String fixture;
        float inputOrientation;
        float outputOrientation;
    };
    // The first slice keeps a line break in its name and is disabled. The third has flip 2 and
    // nonzero orientations on both sides. The DMX slice carries a fixture name, and the last slice
    // has no name and takes the defaults.
    const Expected expected[] = {
        { main.getReference (0), "Line\nbreak", false, 0, {}, 0.0f, 0.0f },
        { main.getReference (1), "Slice", true, 0, {}, 0.0f, 1.5f },
        { main.getReference (2), utf8 ("Fl\xc3\xa4" "che A"), true, 2, {}, 0.5f, -0.25f },
        { screens.getReference (1).slices.getReference (0), "Par", true, 0, "Par 64", 0.0f, 0.0f },
        { screens.getReference (2).slices.getReference (0), {}, true, 0, {}, 0.0f, 0.0f },
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.slice.uniqueId);
        EXPECT_EQ (e.slice.name, e.name);
        EXPECT_EQ (e.slice.enabled, e.enabled);
        EXPECT_EQ (e.slice.flip, e.flip);
        EXPECT_EQ (e.slice.fixture, e.fixture);
        EXPECT_FLOAT_EQ (e.slice.inputOrientation, e.inputOrientation);
        EXPECT_FLOAT_EQ (e.slice.outputOrientation, e.outputOrientation);
    }
    // Ids are not unique between screens and slices. The DMX slice carries the first screen's
    // 64-bit id, and the reader keeps it as it is.
    EXPECT_EQ (screens.getReference (1).slices[0].uniqueId, 1234567890123456789LL) << "a screen id reused by a slice";
}

TEST_F (ArenaSevenSetup, SlicePaths)
{
    ASSERT_EQ (screens.size(), 3);
    const auto& main = screens.getReference (0).slices;
    ASSERT_EQ (main.size(), 3);

    struct Expected { const Slice& slice; const char* input; const char* mask; const char* output; };
    // An empty string means an empty path: the first slice has no input, mask or output. The third
    // slice's mask comes from a bezier contour, hence its C segments, and the last slice's mask
    // holds two subpaths.
    const Expected expected[] = {
        { main.getReference (0), "", "", "" },
        { main.getReference (1),
          "M 200,100 L 300,100 L 300,200 L 200,200 Z",
          "M 250,100 L 300,200 L 200,200 Z",
          "M 400,300 L 500,300 L 450,400 Z" },
        { main.getReference (2),
          "M 0,0 L 100,0 L 100,50 L 0,50 Z",
          "M 10,0 C 20,0 30,10 30,20 C 20,30 10,30 10,0 Z",
          "M 10,10 L 210,10 L 210,110 L 10,110 Z" },
        { screens.getReference (2).slices.getReference (0),
          "M 0,0 L 40,0 L 40,40 L 0,40 Z",
          "M 0,0 L 40,0 L 20,40 Z M 5,5 L 10,5 L 10,10 Z",
          "" },
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.slice.uniqueId);
        EXPECT_EQ (describe (e.slice.inputRect), e.input);
        EXPECT_EQ (describe (e.slice.mask), e.mask);
        EXPECT_EQ (describe (e.slice.output), e.output);
    }

    const auto& polygon = main.getReference (1);
    // With a mask present, getOutline returns the mask. The centre 250,150 is the middle of the
    // 200..300 by 100..200 input rectangle.
    EXPECT_EQ (describe (polygon.getOutline()), describe (polygon.mask)) << "a polygon's outline is its contour";
    EXPECT_EQ (polygon.getCentre(), juce::Point<float> (250.0f, 150.0f));
}

//==============================================================================
TEST (ShapeMask, BezierPointsMakeCubicsThatWrapRoundToTheStart)
{
    // With PM_BEZIER the first point starts the path and each following group of three points
    // makes one cubic. The expectations show a control point past the end reading 0,0, while an
    // end point past the end wraps to the start. With 5 points, the second cubic uses point 5, a
    // 0,0 control, and the end index 6 modulo 5, which is point 2 at 2,20. The mode match is case
    // sensitive, so pm_bezier draws lines, and an empty contour still gives a path starting at
    // 0,0.
    struct Case { int points; const char* mode; const char* mask; };
    const Case cases[] = {
        { 0, "PM_BEZIER", "M 0,0 Z" },
        { 1, "PM_BEZIER", "M 1,10 Z" },
        { 2, "PM_BEZIER", "M 1,10 C 2,20 0,0 2,20 Z" },
        { 4, "PM_BEZIER", "M 1,10 C 2,20 3,30 4,40 Z" },
        { 5, "PM_BEZIER", "M 1,10 C 2,20 3,30 4,40 C 5,50 0,0 2,20 Z" },
        { 6, "PM_BEZIER", "M 1,10 C 2,20 3,30 4,40 C 5,50 6,60 1,10 Z" },
        { 7, "PM_BEZIER", "M 1,10 C 2,20 3,30 4,40 C 5,50 6,60 7,70 Z" },
        { 3, "PM_POLYGON", "M 1,10 L 2,20 L 3,30 Z" },
        { 3, "pm_bezier", "M 1,10 L 2,20 L 3,30 Z" },
        { 0, "PM_LINEAR", "M 0,0 Z" },
    };
    for (const auto& c : cases)
    {
        // parseText builds the element tree in memory, and the element overload of
        // readOutputSetupScreens reads it without going through a file.
        const auto document = XmlFileReader::parseText (setupWithShapeMask (c.points, c.mode));
        const auto screens = readOutputSetupScreens (document.get());
        ASSERT_EQ (screens.size(), 1);
        ASSERT_EQ (screens[0].slices.size(), 1);
        EXPECT_EQ (describe (screens[0].slices[0].mask), c.mask) << c.points << " " << c.mode;
    }
}

TEST (ShapeMask, OnlyAFirstPointModeChoiceMakesABezier)
{
    struct Case { const char* params; bool bezier; };
    // Only the first ParamChoice under Params is looked at. A Point Mode that follows another
    // ParamChoice is ignored, while a plain Param in front of it does not count.
    const Case cases[] = {
        { "<Params><ParamChoice name=\"Point Mode\" value=\"PM_BEZIER\"/></Params>", true },
        { "", false },
        { "<Params/>", false },
        { "<Params><ParamChoice name=\"Other\" value=\"x\"/><ParamChoice name=\"Point Mode\" value=\"PM_BEZIER\"/></Params>", false },
        { "<Params><Param name=\"x\"/><ParamChoice name=\"Point Mode\" value=\"PM_BEZIER\"/></Params>", true },
    };
    for (const auto& c : cases)
    {
        const auto text = juce::String ("<ScreenSetup><screens><Screen><layers><Slice><SliceMask><ShapeObject>")
                        + c.params
                        + "<Shape><Contour><points><v x=\"1\"/><v x=\"2\"/><v x=\"3\"/><v x=\"4\"/></points></Contour></Shape>"
                        + "</ShapeObject></SliceMask></Slice></layers></Screen></screens></ScreenSetup>";
        const auto screens = readOutputSetupScreens (XmlFileReader::parseText (text).get());
        ASSERT_EQ (screens.size(), 1);
        // Four points make exactly one cubic in bezier mode, so any C segment in the mask marks a
        // bezier shape.
        EXPECT_EQ (describe (screens[0].slices[0].mask).contains ("C "), c.bezier) << c.params;
    }
}

//==============================================================================
TEST (SetupVariants, ReadTheSameAsTheOriginal)
{
    TemporaryHome home;
    const auto original = fixture ("setup-arena7.xml");
    const auto text = original.loadFileAsString();
    const auto expected = readOutputSetupScreens (original);
    ASSERT_EQ (expected.size(), 3);

    // Line breaks are normalised first so existing CR LF pairs do not become CR CR LF; then every
    // LF becomes CR LF.
    const auto crlf = normalisedLineBreaks (text).replace ("\n", "\r\n");
    const char bom[] = "\xef\xbb\xbf";
    juce::MemoryBlock withBom (bom, 3);
    // getNumBytesAsUTF8 excludes the terminating null, so the file holds the three bom bytes
    // followed by exactly the text.
    withBom.append (text.toRawUTF8(), text.getNumBytesAsUTF8());

    const juce::File variants[] = {
        writeFile (home.getHome().getChildFile ("crlf.xml"), crlf),
        writeBytes (home.getHome().getChildFile ("bom.xml"), withBom.getData(), withBom.getSize()),
    };

    for (const auto& file : variants)
    {
        SCOPED_TRACE (file.getFileName());
        const auto screens = readOutputSetupScreens (file);
        ASSERT_EQ (screens.size(), expected.size());
        // Screens are compared through their ValueTree XML so that every stored field counts. Only
        // names are normalised, because only they keep the file's CR LF line breaks.
        for (int i = 0; i < screens.size(); ++i)
            EXPECT_EQ (withNormalisedNames (screens[i]).toValueTree().toXmlString(),
                       expected[i].toValueTree().toXmlString());
        EXPECT_EQ (readCompositionSize (file), juce::Point<int> (1280, 720));
    }
}

TEST (SetupVariants, UnreadableFilesYieldNoScreens)
{
    TemporaryHome home;
    const auto folder = home.getHome();
    const unsigned char binary[] = { 0x00, 0xff, 0xfe, 0x3c, 0x00, 0x80, 0x81 };

    // A malformed fixture, a missing file, a folder, empty and plain text, raw bytes, a root other
    // than ScreenSetup, a ScreenSetup without a screens element, and a self-referring entity. Each
    // must read as no screens.
    const juce::File files[] = {
        fixture ("setup-malformed.xml"),
        folder.getChildFile ("missing.xml"),
        folder,
        writeFile (folder.getChildFile ("empty.xml"), ""),
        writeFile (folder.getChildFile ("text.xml"), "Resolume Arena"),
        writeBytes (folder.getChildFile ("binary.xml"), binary, sizeof (binary)),
        writeFile (folder.getChildFile ("other-root.xml"), "<XmlState><screens><Screen name=\"a\"/></screens></XmlState>"),
        writeFile (folder.getChildFile ("no-screens.xml"), "<XmlState><ScreenSetup><Screen name=\"a\"/></ScreenSetup></XmlState>"),
        writeFile (folder.getChildFile ("recursive-entity.xml"),
                   "<!DOCTYPE x [<!ENTITY a \"&&a;\">]><ScreenSetup><screens><Screen name=\"&a;\"/></screens></ScreenSetup>"),
    };
    for (const auto& file : files)
        EXPECT_TRUE (readOutputSetupScreens (file).isEmpty()) << file.getFileName();

    // A null element reads as no screens.
    EXPECT_TRUE (readOutputSetupScreens (static_cast<const juce::XmlElement*> (nullptr)).isEmpty());
}

TEST (SetupVariants, MissingElementsAndValuesTakeDefaults)
{
    struct Case { const char* screen; int slices; bool enabled; int width; int height; };
    // DmxSlice and Slice both count as slices, but Mask does not. Hidden with value -1 disables a
    // screen, while no value or "yes" leaves it enabled. Only the first child of OutputDevice
    // gives the size, so an empty D reads 0 by 0 even when E has a size. Ids default to 0
    // throughout.
    const Case cases[] = {
        { "<Screen/>", 0, true, 0, 0 },
        { "<DmxScreen name=\"d\"><layers><DmxSlice/><Mask/><Slice/></layers></DmxScreen>", 2, true, 0, 0 },
        { "<Screen><Params><Param name=\"Hidden\"/></Params></Screen>", 0, true, 0, 0 },
        { "<Screen><Params><Param name=\"Hidden\" value=\"yes\"/></Params></Screen>", 0, true, 0, 0 },
        { "<Screen><Params><Param name=\"Hidden\" value=\"-1\"/></Params></Screen>", 0, false, 0, 0 },
        { "<Screen><OutputDevice><D width=\"800\"/></OutputDevice></Screen>", 0, true, 800, 0 },
        { "<Screen><OutputDevice><D/><E width=\"1\" height=\"2\"/></OutputDevice></Screen>", 0, true, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto text = juce::String ("<ScreenSetup><screens>") + c.screen + "</screens></ScreenSetup>";
        const auto screens = readOutputSetupScreens (XmlFileReader::parseText (text).get());
        ASSERT_EQ (screens.size(), 1) << c.screen;
        const auto& screen = screens.getReference (0);
        EXPECT_EQ (screen.slices.size(), c.slices) << c.screen;
        EXPECT_EQ (screen.enabled, c.enabled) << c.screen;
        EXPECT_EQ (screen.outputWidth, c.width) << c.screen;
        EXPECT_EQ (screen.outputHeight, c.height) << c.screen;
        EXPECT_EQ (screen.uniqueId, 0) << c.screen;
        for (const auto& slice : screen.slices)
        {
            EXPECT_EQ (slice.uniqueId, 0);
            EXPECT_TRUE (slice.name.isEmpty());
            EXPECT_TRUE (slice.enabled);
            EXPECT_TRUE (slice.inputRect.isEmpty());
            EXPECT_TRUE (slice.mask.isEmpty());
        }
    }
}

TEST (SetupVariants, NumbersThatAreNotFiniteReadAsZero)
{
    // nan, inf, 1e999 and -1e39 all read as 0; the last is past the float range. "abc" reads 0, "
    // 2.5" skips its leading space, and -3e2 becomes -300.
    const auto text = juce::String ("<ScreenSetup><screens><Screen><layers><Slice>")
                    + "<InputRect orientation=\"nan\"><v x=\"inf\" y=\"1e999\"/><v x=\"-1e39\" y=\"abc\"/><v x=\" 2.5\" y=\"-3e2\"/></InputRect>"
                    + "</Slice></layers></Screen></screens></ScreenSetup>";
    const auto screens = readOutputSetupScreens (XmlFileReader::parseText (text).get());
    ASSERT_EQ (screens.size(), 1);
    const auto& slice = screens.getReference (0).slices.getReference (0);
    // An orientation of nan reads as 0 too, so a non-finite value never reaches the slice.
    EXPECT_EQ (describe (slice.inputRect), "M 0,0 L 0,0 L 2.5,-300 Z");
    EXPECT_EQ (slice.inputOrientation, 0.0f);
}
