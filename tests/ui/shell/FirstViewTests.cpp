#include "ProgramTest.h"
#include "ScreenRegions.h"
#include "XdoTool.h"

#include "lookandfeel/Palette.h"
#include "SetupText.h"

#include <cmath>

using namespace vantor;

namespace
{
    // The zoomport: right of the side bar, below the toolbar, to the window's bottom edge.
    const juce::Rectangle<int> zoomportArea { 120, 50, 1800, 1030 };
    // What of it the sequencer (its top at 1080 - 50 - 100) leaves uncovered.
    const juce::Rectangle<int> visibleCanvas = zoomportArea.withBottom (930);

    // The canvas's margin around the composition, which the fit counts as content (but the
    // sequencer may cover it).
    constexpr int canvasMargin = 100;

    // Slices in the composition's corners: squares of this side, this far in from the edges.
    constexpr int cornerSide = 400;
    constexpr int cornerInset = 200;

    /** A setup of one screen with a slice in each corner of a composition of this size. */
    juce::String cornerSetup (juce::Point<int> composition)
    {
        juce::String slices;
        int id = 501;
        for (auto x : { cornerInset, composition.x - cornerInset - cornerSide })
            for (auto y : { cornerInset, composition.y - cornerInset - cornerSide })
            {
                slices << vantor::test::makeSliceText (id, "Corner " + juce::String (id), { x, y, cornerSide, cornerSide });
                ++id;
            }

        return vantor::test::makeOneScreenSetupText (composition, "Corners", 9001, slices);
    }

    /** Where the composition is on screen when it is fitted into this part of the zoomport. */
    juce::Rectangle<float> fittedComposition (juce::Point<int> composition, juce::Rectangle<int> area)
    {
        const auto scale = 0.75f * juce::jmin ((float) area.getWidth() / (float) (composition.x + 2 * canvasMargin),
                                               (float) area.getHeight() / (float) (composition.y + 2 * canvasMargin));
        return juce::Rectangle<float> ((float) composition.x * scale, (float) composition.y * scale)
            .withCentre (area.toFloat().getCentre());
    }

    /** Where the corner slices' outer edges are on screen when the composition is fitted: in the
        whole zoomport, or above the sequencer when the whole zoomport's fit would put the
        composition's bottom under it. */
    juce::Rectangle<float> fittedCorners (juce::Point<int> composition)
    {
        auto fitted = fittedComposition (composition, zoomportArea);
        if (fitted.getBottom() > (float) visibleCanvas.getBottom())
            fitted = fittedComposition (composition, visibleCanvas);

        return fitted.reduced ((float) cornerInset * fitted.getWidth() / (float) composition.x);
    }

    struct Composition
    {
        const char* name;
        juce::Point<int> size;
        juce::Point<int> reimportedSize;
    };

    void PrintTo (const Composition& c, std::ostream* out) { *out << c.name; }

    class FittedCanvasTest : public ProgramTest,
                             public testing::WithParamInterface<Composition>
    {
    protected:
        juce::File setupFile() const
        {
            return show.getDocuments().getChildFile ("Resolume Arena/Presets/Advanced Output/Stage Show.xml");
        }

        void writeSetup (juce::Point<int> composition)
        {
            ASSERT_TRUE (setupFile().replaceWithText (cornerSetup (composition)));
        }

        /** The four corner slices, once the canvas shows them where the fit puts them. */
        void expectFitted (RunningProgram& program, juce::Point<int> composition)
        {
            // Away from the slices, which draw themselves lighter while hovered.
            ASSERT_TRUE (XdoTool::run ({ "mousemove", "1900", "25" }));

            const auto expected = fittedCorners (composition);
            juce::Array<juce::Rectangle<int>> corners;
            juce::Rectangle<int> spanned;
            const auto fitted = waitUntil ([&]
            {
                corners = ScreenRegions::find (program.screenshot(), Palette::flatAccentDarkColour, visibleCanvas, 200);
                spanned = {};
                for (const auto& box : corners)
                    spanned = spanned.isEmpty() ? box : spanned.getUnion (box);
                return corners.size() == 4 && spanned.toFloat().getCentre().getDistanceFrom (expected.getCentre()) < 3.0f;
            }, 5000);

            ASSERT_EQ (corners.size(), 4) << "the corner slices are not all on screen";
            EXPECT_TRUE (fitted) << "the corners span " << spanned.toString() << ", not centred on " << expected.toString();
            EXPECT_NEAR (spanned.getWidth(), expected.getWidth(), 4.0f) << spanned.toString();
            EXPECT_NEAR (spanned.getHeight(), expected.getHeight(), 4.0f) << spanned.toString();

            // Each corner whole: a square of the slice's side at the fitted scale.
            const auto side = (float) cornerSide * expected.getWidth() / (float) (composition.x - 2 * cornerInset);
            for (const auto& box : corners)
            {
                EXPECT_NEAR (box.getWidth(), side, 3.0f) << box.toString();
                EXPECT_NEAR (box.getHeight(), side, 3.0f) << box.toString();
            }
        }
    };

    TEST_P (FittedCanvasTest, ShowsTheWholeCompositionCentredAtStartUpAndAfterAReimport)
    {
        writeSetup (GetParam().size);
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);
        expectFitted (*program, GetParam().size);

        // A zoom of the user's own is given up for the new composition.
        ASSERT_TRUE (program->key ("ctrl+equal"));
        ASSERT_TRUE (program->key ("ctrl+equal"));
        writeSetup (GetParam().reimportedSize);
        expectFitted (*program, GetParam().reimportedSize);

        quit (*program);
    }

    INSTANTIATE_TEST_SUITE_P (Program, FittedCanvasTest,
                              testing::Values (Composition { "Tall", { 1800, 4000 }, { 6000, 1200 } },
                                               Composition { "Wide", { 6000, 1200 }, { 2400, 2400 } },
                                               Composition { "Square", { 2400, 2400 }, { 1800, 4000 } }),
                              [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    // The notice of a missing output setup stands in the canvas's upper part, white on the
    // window background.
    const juce::Rectangle<int> noticeArea { 570, 170, 900, 160 };

    int countWhitishPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                count += (c.getRed() > 220 && c.getGreen() > 220 && c.getBlue() > 220) ? 1 : 0;
            }
        return count;
    }

    struct MissingSetup
    {
        const char* name;
        const char* removed; // under Documents
    };

    void PrintTo (const MissingSetup& m, std::ostream* out) { *out << m.name; }

    class MissingSetupTest : public ProgramTest,
                             public testing::WithParamInterface<MissingSetup>
    {
    };

    TEST_P (MissingSetupTest, SaysSoInTheCanvasAndLeavesTheProgramWorking)
    {
        ASSERT_TRUE (show.getDocuments().getChildFile (GetParam().removed).deleteRecursively());
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);
        ASSERT_TRUE (XdoTool::run ({ "mousemove", "1900", "25" }));

        int text = 0;
        EXPECT_TRUE (waitUntil ([&] { return (text = countWhitishPixels (program->screenshot(), noticeArea)) > 500; }, 5000))
            << "no notice in the canvas (" << text << " light pixels)";
        EXPECT_EQ (countWhitishPixels (program->screenshot(), visibleCanvas.withTrimmedTop (300)), 0)
            << "something light below the notice";

        // Nothing holds the keys: they reach the document and its file.
        ASSERT_TRUE (program->key ("alt+Right"));
        EXPECT_TRUE (waitUntil ([&] { return ShowReading::getLastStep (show.readSequences(), 0) == 16; }))
            << "the key did not reach the document";
        EXPECT_GT (countWhitishPixels (program->screenshot(), noticeArea), 500) << "the notice went away by itself";

        quit (*program);
    }

    INSTANTIATE_TEST_SUITE_P (Program, MissingSetupTest,
                              testing::Values (MissingSetup { "NoArenaFolder", "Resolume Arena" },
                                               MissingSetup { "NoSetupInTheArenaFolder", "Resolume Arena/Preferences" }),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (ProgramTest, WithTheSetupInPlaceTheCanvasCarriesNoNotice)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);
        ASSERT_TRUE (XdoTool::run ({ "mousemove", "1900", "25" }));
        ASSERT_TRUE (waitUntil ([&] { return ! ScreenRegions::find (program->screenshot(), Palette::flatAccentDarkColour, visibleCanvas, 500).isEmpty(); }, 5000));

        EXPECT_EQ (countWhitishPixels (program->screenshot(), noticeArea), 0);
        quit (*program);
    }
}
