/*
 * Tests the pixel-map code: the cell counts for a slice's input rectangle, the colours, borders,
 * labels and logo drawn into the input map, and the export of input and output maps through a
 * recording UI. The fixture builds two screens with one slice each and a view that lists both, so
 * each test can read exact pixels at known points of the 800 x 400 composition. Export tests set
 * ui.answer, and ui.messageAnswer where asked, before calling the exporter. They then check the
 * choosers and messages the UI recorded and the files left in the maps folder under the fixture's
 * TemporaryHome.
 */
#include <gtest/gtest.h>

#include "RecordingUi.h"
#include "TemporaryHome.h"
#include "text/Fonts.h"
#include "pixelmap/PixelMapExporter.h"

using namespace vantor;

namespace
{
    //==============================================================================
    struct CellCase
    {
        const char* name;
        float width, height;
        int columns, rows;

        // Lets gtest print a failing case by its name rather than dumping the struct's bytes.
        friend void PrintTo (const CellCase& c, std::ostream* os) { *os << c.name; }
    };

    // Each row gives the columns and rows expected for a rectangle of that size. FullHd gives
    // square cells of 120 px (1920 / 16, 1080 / 9), UltraHd cells of 80 px, and NonSquareCells
    // cells of 100 x 96 px. EmptyArea shows that a zero area still gives 1 x 1, and
    // HugeAreaIsCapped shows that a 3e30-wide area still yields a finite int column count.
    const CellCase cellCases[] {
        { "FullHd",            1920.0f, 1080.0f, 16, 9 },
        { "UltraHdTiesLater",  3840.0f, 2160.0f, 48, 27 },
        { "NonSquareCells",    1000.0f, 768.0f,  10, 8 },
        { "XCandidatesOnly",   1920.0f, 90.0f,   24, 1 },
        { "YCandidatesOnly",   90.0f,   1080.0f, 1,  15 },
        { "NoCandidates",      130.0f,  90.0f,   1,  1 },
        { "HalfRoundsToEven",  1000.5f, 810.0f,  10, 8 },
        { "NoCandidatesLarge", 1001.5f, 810.0f,  12, 10 },
        { "EmptyArea",         0.0f,    0.0f,    1,  1 },
        { "HugeAreaIsCapped",  3.0e30f, 5.0f,    15625000, 1 },
    };

    class CellCounts : public testing::TestWithParam<CellCase> {};

    TEST_P (CellCounts, FollowTheCandidateSizes)
    {
        const auto& c = GetParam();
        // The rectangle always starts at the origin, so only its width and height can decide the
        // counts.
        const auto counts = PixelMapItem::computeCellCounts ({ 0.0f, 0.0f, c.width, c.height });
        EXPECT_EQ (counts, juce::Point<int> (c.columns, c.rows));
    }

    // The lambda names each instance after its case, as in
    // PixelMap/CellCounts.FollowTheCandidateSizes/FullHd.
    INSTANTIATE_TEST_SUITE_P (PixelMap, CellCounts, testing::ValuesIn (cellCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    //==============================================================================
    Slice makeSlice (juce::int64 id, const juce::String& name, juce::Rectangle<float> input, juce::Rectangle<float> output)
    {
        // Each path holds a single rectangle: the input one places the slice in the composition,
        // and the output one places it on its screen's output map.
        Slice slice;
        slice.uniqueId = id;
        slice.name = name;
        slice.inputRect.addRectangle (input);
        slice.output.addRectangle (output);
        return slice;
    }

    Screen makeScreen (juce::int64 id, const juce::String& name, juce::Point<int> outputSize, juce::Array<Slice> slices)
    {
        // outputSize is the pixel size of the screen's output map; exportOutputMaps skips a screen
        // with a zero side (see ScreensOutsideTheViewOrWithoutOutputSizeAreSkipped).
        Screen screen;
        screen.uniqueId = id;
        screen.name = name;
        screen.outputWidth = outputSize.x;
        screen.outputHeight = outputSize.y;
        screen.slices = std::move (slices);
        return screen;
    }

    View viewOf (const juce::Array<Screen>& screens)
    {
        // Lists every given screen and slice in order; the order of view.slices decides each
        // slice's colour in both kinds of map.
        View view;
        view.id = 1;
        for (const auto& screen : screens)
        {
            view.screens.add (screen.uniqueId);
            for (const auto& slice : screen.slices)
                view.slices.add (slice.uniqueId);
        }
        return view;
    }

    juce::uint32 argb (const juce::Image& image, int x, int y)
    {
        // The value is packed as 0xAARRGGBB, so 0 means a fully transparent pixel that nothing was
        // drawn on.
        return image.getPixelAt (x, y).getARGB();
    }

    // All fully opaque; darkRed is the second cell of a red slice.
    constexpr juce::uint32 red = 0xFFFF0000, darkRed = 0xFFB60000, cyan = 0xFF00FFFF, white = 0xFFFFFFFF, black = 0xFF000000;

    /** Two screens: "A/B" (640 x 360) showing slice A, "A:B" (320 x 240) showing slice B; in the
        800 x 400 composition A covers (100, 100, 200, 100) and B (400, 100, 200, 100). */
    class PixelMapFixture : public testing::Test
    {
    protected:
        // The maps folder and the logo folder both lie under this home, and each test constructs
        // its own.
        TemporaryHome home;
        // Records every chooser and message request; answer and messageAnswer decide what the user
        // seems to pick.
        RecordingUi ui;
        // Both "A/B" and "A:B" turn into the file name A_B, which is why the second output map
        // gets the " (2)" suffix.
        juce::Array<Screen> screens {
            makeScreen (1, "A/B", { 640, 360 }, { makeSlice (11, "A", { 100, 100, 200, 100 }, { 20, 20, 200, 100 }) }),
            makeScreen (2, "A:B", { 320, 240 }, { makeSlice (21, "B", { 400, 100, 200, 100 }, { 50, 50, 200, 100 }) }),
        };
        // Built from screens once, at construction, so a screen that a test adds later is not in
        // the view.
        View view = viewOf (screens);

        juce::File folder() const { return home.getHome().getChildFile ("maps"); }

        juce::StringArray filesInFolder() const
        {
            juce::StringArray names;
            for (const auto& file : folder().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                names.add (file.getFileName());
            // sort (false) keeps case, so expected lists must use the same byte order; "A_B
            // (2).png" comes before "A_B.png" because a space sorts before a dot.
            names.sort (false);
            return names;
        }

        // Chooser answers point into this folder, so it has to exist before any export runs.
        void SetUp() override { folder().createDirectory(); }
    };

    TEST_F (PixelMapFixture, InputMapDrawsEachSliceInItsOwnColour)
    {
        const PixelMapExporter exporter;
        const auto image = exporter.renderInputMap (screens, { 800, 400 }, view);

        ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 800, 400));
        EXPECT_EQ (argb (image, 50, 50), 0u) << "outside every slice the map stays transparent";
        // A (hue 0): 2 x 1 cells of 100 px; the first red, the second darkened by 0.4.
        EXPECT_EQ (argb (image, 180, 110), red);
        // Cells are 100 px here, so x 180 lies in the first cell (100..200) and x 240 in the
        // second (200..300).
        EXPECT_EQ (argb (image, 240, 110), darkRed);
        // B (hue 1/2) has the first cell in cyan.
        EXPECT_EQ (argb (image, 480, 110), cyan);
        // A one-pixel white border inside the outline, red marks in the corners.
        EXPECT_EQ (argb (image, 150, 100), white);
        // (102, 102) and (298, 197) lie just inside the white border, at the top-left and
        // bottom-right corners of A.
        EXPECT_EQ (argb (image, 102, 102), red);
        EXPECT_EQ (argb (image, 298, 197), red);
        // Name above the middle in a black box, position below it in a white one.
        // (label size 16: name font 12 in a 16-px box, position font 9 in a 12-px box, each box
        // 16 px wider than its text).
        const auto boxLeft = [] (const juce::String& text, float fontHeight)
        {
            // A's centre is x 200. The box is ceil(text width) + 16 wide and centred on it, so its
            // left edge is 200 minus half that width, with integer division.
            return 200 - (int) (std::ceil (Fonts::get (Fonts::impact, fontHeight).getStringWidthFloat (text)) + 16.0f) / 2;
        };
        // Three pixels into the box lies in the padding left of the text, so the pixel shows the
        // box colour and not a glyph.
        EXPECT_EQ (argb (image, boxLeft ("A", 12.0f) + 3, 137), black);
        EXPECT_EQ (argb (image, boxLeft ("100, 100 // 200 x 100", 9.0f) + 3, 155), white);
        // y 137 is inside the name box and y 133 is not, which pins the box's top edge between
        // them.
        EXPECT_NE (argb (image, boxLeft ("A", 12.0f) + 3, 133), black) << "the name box is 16 px high";
        // The size label in the lower right corner.
        EXPECT_EQ (argb (image, 785, 385), black);
        // (785, 385) falls on the size label's box, while the very corner (795, 395) lies in the
        // margin outside it.
        EXPECT_EQ (argb (image, 795, 395), 0u);
    }

    TEST_F (PixelMapFixture, OnlyTheViewsSlicesAreDrawnAndColouredByTheirPlaceInIt)
    {
        // A is removed only from the view; screen 1 still holds it, and that alone keeps it off
        // the map.
        view.slices.removeFirstMatchingValue (11);
        const PixelMapExporter exporter;
        const auto image = exporter.renderInputMap (screens, { 800, 400 }, view);

        EXPECT_EQ (argb (image, 180, 110), 0u);
        // Colour goes by position in view.slices, not by screen or id, so B takes hue 0.
        EXPECT_EQ (argb (image, 480, 110), red) << "B is now the only, and so the first, slice";
    }

    TEST_F (PixelMapFixture, FixedCellWidthGivesColumnsOfThatWidthAndOneRow)
    {
        // create() makes the file together with its parent folders, so replaceWithText has a place
        // to write.
        PixelMapSettings::getFile().create();
        // WIDTH 40 with HEIGHT 0 asks for fixed 40-px columns and a single row over the slice's
        // full height.
        PixelMapSettings::getFile().replaceWithText ("WIDTH=40\r\nHEIGHT=0\r\nLOGOMIN=400\r\nLOGOMAX=300\r\n");
        const PixelMapExporter exporter;
        const auto image = exporter.renderInputMap (screens, { 800, 400 }, view);

        // Five columns of 40 px over the full height: red, dark, red, dark, red.
        EXPECT_EQ (argb (image, 110, 180), red);
        // x 150 and x 145 both fall in the second column (140..180), checked at different heights
        // to show that it runs the full height.
        EXPECT_EQ (argb (image, 150, 120), darkRed);
        EXPECT_EQ (argb (image, 145, 190), darkRed);
        // x 195 is in the third column (180..220), which is red again.
        EXPECT_EQ (argb (image, 195, 110), red);
    }

    TEST_F (PixelMapFixture, RotatedSliceIsDrawnUprightInItsOwnFrame)
    {
        auto& slice = screens.getReference (0).slices.getReference (0);
        // A quarter turn about A's own centre (200, 150) keeps the centre in place, so the shape
        // now spans x 150..250 and y 50..250.
        slice.inputRect.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, 200.0f, 150.0f));
        // Only the path is rotated; inputOrientation gives the renderer the angle, and the cells
        // follow it.
        slice.inputOrientation = juce::MathConstants<float>::halfPi;
        const PixelMapExporter exporter;
        const auto image = exporter.renderInputMap (screens, { 800, 400 }, view);

        // The 200 x 100 rectangle now stands 100 wide and 200 high; its two cells follow the
        // rotation, so they lie one above the other.
        EXPECT_EQ (argb (image, 240, 80), red);
        EXPECT_EQ (argb (image, 240, 220), darkRed);
        // (120, 110) lay inside the unrotated rectangle but is now left of x 150.
        EXPECT_EQ (argb (image, 120, 110), 0u);
    }

    void writeSolidImage (const juce::File& file, juce::Colour colour, juce::ImageFileFormat& format)
    {
        // A 10 x 10 opaque square, so the logo has an aspect ratio of 1.
        juce::Image image (juce::Image::RGB, 10, 10, false);
        image.clear (image.getBounds(), colour);
        juce::FileOutputStream out (file);
        // A failed ASSERT in a void helper returns only from the helper, not from the calling
        // test.
        ASSERT_TRUE (format.writeImageToStream (image, out));
    }

    TEST_F (PixelMapFixture, LogoIsTheFirstJpgAndOnlyInLargeSlices)
    {
        const juce::Array<Screen> large {
            makeScreen (5, "Large", { 800, 600 }, { makeSlice (51, "Big", { 0, 0, 600, 500 }, { 0, 0, 600, 500 }),
                                                    makeSlice (52, "Narrow", { 650, 0, 100, 500 }, { 650, 0, 100, 500 }) }),
        };
        const auto largeView = viewOf (large);
        const PixelMapExporter exporter;
        // Rendered before any logo file exists, so the narrow slice can be compared later.
        const auto before = exporter.renderInputMap (large, { 800, 600 }, largeView);

        const auto logoFolder = home.getDocuments().getChildFile ("Vantor/logo");
        ASSERT_TRUE (logoFolder.createDirectory());
        juce::PNGImageFormat png;
        juce::JPEGImageFormat jpeg;
        // A lime PNG and a blue JPEG make it visible which file is drawn as the logo.
        writeSolidImage (logoFolder.getChildFile ("b.png"), juce::Colours::lime, png);
        writeSolidImage (logoFolder.getChildFile ("a.jpg"), juce::Colours::blue, jpeg);
        const auto after = exporter.renderInputMap (large, { 800, 600 }, largeView);

        // The logo box (300 x 250) is centred in the big slice; the square logo fits at 250 px.
        const auto logoPixel = after.getPixelAt (200, 140);
        // The big slice is 600 x 500, so the 300 x 250 logo box spans x 150..450 and y 125..375,
        // and the 250-px square logo spans x 175..425. (200, 140) lies inside it. JPEG is lossy,
        // so thresholds are used: strong blue with little green rules out the lime PNG.
        EXPECT_GT (logoPixel.getBlue(), 200);
        EXPECT_LT (logoPixel.getGreen(), 60);
        EXPECT_EQ (argb (after, 700, 240), argb (before, 700, 240)) << "a slice narrower than the minimum has no logo";
    }

    TEST_F (PixelMapFixture, OutputMapsGoToDistinctFilesAndKeepTheSliceColours)
    {
        // Setting ui.answer picks the folder; CancelledChoosersWriteNothing shows that nothing is
        // written when it is left unset.
        ui.answer = folder();
        PixelMapExporter exporter;
        // One folder chooser serves every screen in the view.
        exporter.exportOutputMaps (ui, screens, view);

        ASSERT_EQ (ui.choosers.size(), 1u);
        EXPECT_EQ (ui.choosers[0].kind, "folder");
        EXPECT_EQ (ui.choosers[0].title, "Export Pixelmap as...");
        // The chooser starts on the desktop because no folder has been chosen yet.
        EXPECT_EQ (ui.choosers[0].start, juce::File::getSpecialLocation (juce::File::userDesktopDirectory));
        // The first screen gets the plain name, and the second, whose name gives the same file
        // name, gets " (2)".
        EXPECT_EQ (filesInFolder(), juce::StringArray ({ "A_B (2).png", "A_B.png" }));
        EXPECT_EQ (exporter.getLastFolder(), folder());
        EXPECT_TRUE (ui.messages.empty());

        const auto first = juce::ImageFileFormat::loadFrom (folder().getChildFile ("A_B.png"));
        const auto second = juce::ImageFileFormat::loadFrom (folder().getChildFile ("A_B (2).png"));
        // Each output map takes its own screen's output size, not the composition size.
        ASSERT_EQ (first.getBounds(), juce::Rectangle<int> (0, 0, 640, 360));
        ASSERT_EQ (second.getBounds(), juce::Rectangle<int> (0, 0, 320, 240));
        // Slice A's output rectangle (20, 20, 200, 100) puts (100, 30) in its first cell, while
        // (400, 30) lies outside it.
        EXPECT_EQ (argb (first, 100, 30), red);
        EXPECT_EQ (argb (first, 400, 30), 0u);
        // (130, 60) falls in the first cell of B's output rectangle, which starts at (50, 50).
        EXPECT_EQ (argb (second, 130, 60), cyan) << "B keeps its input-map colour";
    }

    TEST_F (PixelMapFixture, ScreensOutsideTheViewOrWithoutOutputSizeAreSkipped)
    {
        // Screen 2 loses its height, and screen 3 is added after the view was built, so neither
        // gets a map.
        screens.getReference (1).outputHeight = 0;
        screens.add (makeScreen (3, "Hidden", { 100, 100 }, {}));
        ui.answer = folder();
        PixelMapExporter exporter;
        exporter.exportOutputMaps (ui, screens, view);

        EXPECT_EQ (filesInFolder(), juce::StringArray ({ "A_B.png" }));
        EXPECT_TRUE (ui.messages.empty());
    }

    TEST_F (PixelMapFixture, OversizedOutputMapIsReportedNotAttempted)
    {
        // 16384 x 8192 is 128 megapixels, twice the 64-megapixel limit, even though each side is
        // within 16384.
        screens.getReference (0).outputWidth = 16384;
        screens.getReference (0).outputHeight = 8192;
        ui.answer = folder();
        PixelMapExporter exporter;
        exporter.exportOutputMaps (ui, screens, view);

        // The first screen wrote no file, so the second screen takes the plain name A_B.png.
        EXPECT_EQ (filesInFolder(), juce::StringArray ({ "A_B.png" })) << "only the second screen's map";
        ASSERT_EQ (ui.messages.size(), 1u);
        EXPECT_TRUE (ui.messages[0].text.contains ("16384 x 8192"));
    }

    // As a failed save does, a map that cannot be written says which file and why.
    TEST_F (PixelMapFixture, AMapThatCannotBeWrittenIsReportedWithItsFileAndTheReason)
    {
        const auto missingFolder = folder().getChildFile ("gone").getChildFile ("map.png");
        // A folder that already holds the second screen's file name makes that one map fail, while
        // the first map is still written.
        ASSERT_TRUE (folder().getChildFile ("A_B (2).png").createDirectory());
        PixelMapExporter exporter;
        ui.answer = missingFolder;
        // The chosen file lies in a folder that does not exist, so saving the input map fails.
        exporter.exportInputMap (ui, juce::File ("/setup/AdvancedOutput.xml"), screens, { 800, 400 }, view);
        ui.answer = folder();
        exporter.exportOutputMaps (ui, screens, view);

        ASSERT_EQ (ui.messages.size(), 2u);
        EXPECT_EQ (ui.messages[0].title, "Input Map");
        EXPECT_EQ (ui.messages[0].text, "I couldn't save " + missingFolder.getFullPathName() + ": No such file or directory.");
        EXPECT_EQ (ui.messages[1].title, "Output Map(s)");
        // All output failures are gathered into one message, with each line naming the screen as
        // the user wrote it (A:B) and not its file name.
        EXPECT_EQ (ui.messages[1].text, "Some output maps were not made:\r\n\r\nA:B: I couldn't save "
                                            + folder().getChildFile ("A_B (2).png").getFullPathName() + ": a folder has that name.");
        // The blocking folder is still listed, and A_B.png was written beside it.
        EXPECT_EQ (filesInFolder(), juce::StringArray ({ "A_B (2).png", "A_B.png" }));
    }

    TEST_F (PixelMapFixture, CancelledChoosersWriteNothing)
    {
        PixelMapExporter exporter;
        // ui.answer is never set, so both choosers come back with no choice.
        exporter.exportOutputMaps (ui, screens, view);
        exporter.exportInputMap (ui, juce::File ("/setup/AdvancedOutput.xml"), screens, { 800, 400 }, view);

        EXPECT_EQ (ui.choosers.size(), 2u);
        EXPECT_TRUE (filesInFolder().isEmpty());
        // With nothing chosen, the desktop stays the last folder.
        EXPECT_EQ (exporter.getLastFolder(), juce::File::getSpecialLocation (juce::File::userDesktopDirectory));
    }

    TEST_F (PixelMapFixture, InputMapProposesTheSetupPathWithPng)
    {
        PixelMapExporter exporter;
        exporter.exportInputMap (ui, juce::File ("/setup/Preferences/AdvancedOutput.xml"), screens, { 800, 400 }, view);

        ASSERT_EQ (ui.choosers.size(), 1u);
        EXPECT_EQ (ui.choosers[0].kind, "replace");
        EXPECT_EQ (ui.choosers[0].pattern, "*.png");
        // The proposed name adds .png after the whole setup file name and keeps its .xml.
        EXPECT_EQ (ui.choosers[0].start, juce::File ("/setup/Preferences/AdvancedOutput.xml.png"));
    }

    struct ChosenNameCase
    {
        const char* name;
        const char* chosen;
        const char* written;

        friend void PrintTo (const ChosenNameCase& c, std::ostream* os) { *os << c.name; }
    };

    // ".png" goes after the whole name as typed: nothing of it is dropped or taken for an
    // extension to replace.
    const ChosenNameCase chosenNameCases[] {
        { "NoExtension",           "map",            "map.png" },
        { "DatedName",             "Map 12.05.2025", "Map 12.05.2025.png" },
        { "AnotherExtensionStays", "map.jpg",        "map.jpg.png" },
    };

    // Reuses PixelMapFixture's screens, view and folder, with one ChosenNameCase as the parameter.
    class ChosenName : public PixelMapFixture, public testing::WithParamInterface<ChosenNameCase> {};

    TEST_P (ChosenName, GetsPngAfterTheWholeNameWithoutTouchingTheChosenFile)
    {
        const auto& c = GetParam();
        // A real file with the chosen name has to survive, with the map written beside it.
        folder().getChildFile (c.chosen).replaceWithText ("a file of the user's");
        ui.answer = folder().getChildFile (c.chosen);
        PixelMapExporter exporter;
        exporter.exportInputMap (ui, juce::File ("/setup/AdvancedOutput.xml"), screens, { 800, 400 }, view);

        // Sorted the same case-sensitive way as filesInFolder so the two lists compare in order.
        auto expected = juce::StringArray ({ c.chosen, c.written });
        expected.sort (false);
        EXPECT_EQ (filesInFolder(), expected);
        EXPECT_EQ (folder().getChildFile (c.chosen).loadFileAsString(), "a file of the user's");
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (folder().getChildFile (c.written)).getWidth(), 800);
        EXPECT_EQ (exporter.getLastFolder(), folder());
    }

    INSTANTIATE_TEST_SUITE_P (PixelMap, ChosenName, testing::ValuesIn (chosenNameCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    struct ReplaceCase
    {
        const char* name;
        const char* chosen;
        int answer;        // the button pressed when asked; -1 = never asked
        bool asked;
        bool replaced;

        friend void PrintTo (const ReplaceCase& c, std::ostream* os) { *os << c.name; }
    };

    // Answer 0 replaces the old map and answer 1 keeps it. A chosen name that already ends in
    // .png, in any letter case, is used as it is and replaced without asking.
    const ReplaceCase replaceCases[] {
        { "ChosenPngIsReplaced",            "map.png", -1, false, true },
        { "ForcedPngAsksAndReplaces",       "map.jpg", 0,  true,  true },
        { "ForcedPngAsksAndKeepsOnCancel",  "map.jpg", 1,  true,  false },
        { "DatedNameAsksAboutItsPng",       "Map 12.05.2025", 0, true, true },
        { "UpperCaseExtensionCountsAsPng",  "map.PNG", -1, false, true },
    };

    class ExistingMap : public PixelMapFixture, public testing::WithParamInterface<ReplaceCase> {};

    TEST_P (ExistingMap, IsReplacedOnlyWhenTheUserSaidSo)
    {
        const auto& c = GetParam();
        const juce::String chosen (c.chosen);
        // Follows the naming rule: the old map sits at the chosen name if that ends in .png in any
        // case, and otherwise at the name plus .png.
        const auto existing = folder().getChildFile (chosen.endsWithIgnoreCase (".png") ? chosen : chosen + ".png");
        existing.replaceWithText ("an older map");
        ui.answer = folder().getChildFile (c.chosen);
        // The button index the recorded UI returns if the exporter asks before replacing.
        ui.messageAnswer = c.answer;
        PixelMapExporter exporter;
        exporter.exportInputMap (ui, juce::File ("/setup/AdvancedOutput.xml"), screens, { 800, 400 }, view);

        EXPECT_EQ (ui.messages.size(), c.asked ? 1u : 0u);
        // Any content other than the old text means the map was written over it.
        EXPECT_EQ (existing.loadFileAsString() != "an older map", c.replaced);
        if (c.replaced)
        {
            EXPECT_EQ (juce::ImageFileFormat::loadFrom (existing).getHeight(), 400);
        }
        EXPECT_EQ (filesInFolder(), juce::StringArray ({ existing.getFileName() })) << "no temporary file is left behind";
    }

    INSTANTIATE_TEST_SUITE_P (PixelMap, ExistingMap, testing::ValuesIn (replaceCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    struct UnusableCase
    {
        const char* name;
        bool withScreens;
        juce::Point<int> size;
        const char* expectedText;

        friend void PrintTo (const UnusableCase& c, std::ostream* os) { *os << c.name; }
    };

    // Missing screens are reported before size: NoSetupImported has a 0 x 0 size yet gets the same
    // text as SetupWithoutScreens. TooLarge keeps both sides within 16384 but reaches 128
    // megapixels.
    const UnusableCase unusableCases[] {
        { "NoSetupImported", false, { 0, 0 },        "There is nothing to map yet: no output setup with screens has been imported." },
        { "SetupWithoutScreens", false, { 800, 400 }, "There is nothing to map yet: no output setup with screens has been imported." },
        { "NoWidth", true, { 0, 400 },               "There is nothing to map yet: the output setup gives the composition no size (0 x 400 pixels)." },
        { "NegativeWidth", true, { -5, 10 },         "There is nothing to map yet: the output setup gives the composition no size (-5 x 10 pixels)." },
        { "TooLarge", true, { 16384, 8192 },
          "The input map cannot be made: the composition's size of 16384 x 8192 pixels is larger than a pixel map can be "
          "(at most 16384 pixels a side and 64 megapixels)." },
    };

    class UnusableComposition : public PixelMapFixture, public testing::WithParamInterface<UnusableCase>
    {
    };

    TEST_P (UnusableComposition, IsReportedWithoutAskingForAFile)
    {
        const auto& c = GetParam();
        PixelMapExporter exporter;
        // With withScreens false an empty screen array is passed, whatever the size.
        exporter.exportInputMap (ui, juce::File ("/setup/AdvancedOutput.xml"), c.withScreens ? screens : juce::Array<Screen>(),
                                 c.size, view);

        // Each unusable case is refused before any chooser is shown.
        EXPECT_TRUE (ui.choosers.empty());
        ASSERT_EQ (ui.messages.size(), 1u);
        EXPECT_EQ (ui.messages[0].title, "Input Map");
        EXPECT_EQ (ui.messages[0].text, c.expectedText);
    }

    INSTANTIATE_TEST_SUITE_P (PixelMap, UnusableComposition, testing::ValuesIn (unusableCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    struct NameCase
    {
        const char* name;
        juce::String screenName;
        juce::String fileName;

        friend void PrintTo (const NameCase& c, std::ostream* os) { *os << c.name; }
    };

    // Each of the 14 characters in EveryReplaced becomes one underscore. Dots are kept but the
    // slash is replaced, so "../x" stays a plain name inside the folder. An empty name gives just
    // ".png".
    const NameCase nameCases[] {
        { "Plain",            "Screen 1",                "Screen 1.png" },
        { "Slash",            "A/B",                     "A_B.png" },
        { "EveryReplaced",    "\"#@,;:<>*^|?\\/",        "______________.png" },
        { "DotsStayInFolder", "../x",                    ".._x.png" },
        { "Empty",            "",                        ".png" },
    };

    class ScreenFileName : public testing::TestWithParam<NameCase> {};

    TEST_P (ScreenFileName, ReplacesWhatAFileNameCannotHold)
    {
        // A static call, so no exporter or fixture is needed.
        EXPECT_EQ (PixelMapExporter::fileNameForScreen (GetParam().screenName), GetParam().fileName);
    }

    INSTANTIATE_TEST_SUITE_P (PixelMap, ScreenFileName, testing::ValuesIn (nameCases),
                              [] (const auto& info) { return std::string (info.param.name); });
}
