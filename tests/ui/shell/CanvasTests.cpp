#include "ProgramTest.h"
#include "ScreenRegions.h"
#include "XdoTool.h"

#include "lookandfeel/Palette.h"

using namespace vantor;

namespace
{
    // The fixture's wall: 6 x 3 panels with the ids 101 to 118 in reading order.
    juce::int64 panelId (int index) { return 101 + index; }

    // The canvas between the toolbar, the side bar and the sequencer's top (1080 - 50 - 100).
    const juce::Rectangle<int> canvasArea { 120, 50, 1800, 870 };

    class CanvasTest : public ProgramTest
    {
    protected:
        /** The screen boxes of the unlit slices once the canvas shows all 22. */
        juce::Array<juce::Rectangle<int>> findSlices (RunningProgram& program)
        {
            juce::Array<juce::Rectangle<int>> slices;
            waitUntil ([&]
            {
                slices = ScreenRegions::find (program.screenshot(), Palette::flatAccentDarkColour, canvasArea, 500);
                return slices.size() == 22;
            }, 5000);
            EXPECT_EQ (slices.size(), 22);
            return slices;
        }

        juce::Array<juce::int64> readStep (int step) const
        {
            return ShowReading::getStepSliceIds (show.readSequences(), 0, step);
        }

        /** "sequences.dat" once it has stopped changing. */
        juce::MemoryBlock readSettledSequencesFile() const
        {
            juce::MemoryBlock previous;
            waitUntil ([&]
            {
                juce::Thread::sleep (300);
                auto current = show.readExchangeFile ("sequences.dat");
                const auto settled = current == previous;
                previous = std::move (current);
                return settled;
            });
            return previous;
        }

        bool waitForSequencesFile (const juce::MemoryBlock& expected) const
        {
            return waitUntil ([&] { return show.readExchangeFile ("sequences.dat") == expected; });
        }
    };

    using Ids = juce::Array<juce::int64>;

    TEST_F (CanvasTest, TheLayoutShowsThePaletteColoursAtFixedPoints)
    {
        auto program = start();
        const auto slices = findSlices (*program);
        ASSERT_FALSE (slices.isEmpty());
        const auto shot = program->screenshot();

        const struct { const char* where; juce::Point<int> point; juce::Colour colour; } points[] = {
            { "toolbar right of the document name", { 1000, 25 },  Palette::backgroundShades[0] },
            { "side bar below its tabs",            { 60, 700 },   Palette::backgroundShades[1] },
            { "the File tab",                       { 60, 75 },    Palette::backgroundShade3Colour },
            { "empty canvas",                       { 200, 150 },  Palette::windowBackgroundColour },
            { "an unlit slice",                     slices[0].getCentre(), Palette::flatAccentDarkColour },
        };

        for (const auto& expected : points)
            EXPECT_EQ (shot.getPixelAt (expected.point.x, expected.point.y).toDisplayString (false),
                       expected.colour.toDisplayString (false)) << expected.where;
    }

    TEST_F (CanvasTest, AClickPaintsASliceIntoStepZeroAndUndoRestoresTheFileByteForByte)
    {
        auto program = start();
        const auto slices = findSlices (*program);
        ASSERT_FALSE (slices.isEmpty());
        const auto before = readSettledSequencesFile();
        ASSERT_TRUE (readStep (0).isEmpty());

        ASSERT_TRUE (program->click (slices[0].getCentre()));
        ASSERT_TRUE (waitUntil ([&] { return readStep (0) == Ids { panelId (0) }; })) << "step 0 holds " << readStep (0).size();
        // Away from the slice, which draws itself lighter and with its name while hovered.
        ASSERT_TRUE (XdoTool::run ({ "mousemove", "1900", "25" }));
        const auto inside = slices[0].getTopLeft() + juce::Point<int> (6, 6);
        EXPECT_TRUE (waitUntil ([&] { return program->screenshot().getPixelAt (inside.x, inside.y) == Palette::flatOrangeColour; }, 5000))
            << "the slice is not drawn lit";

        ASSERT_TRUE (program->key ("ctrl+z"));
        EXPECT_TRUE (waitForSequencesFile (before)) << "the undone file differs";
    }

    TEST_F (CanvasTest, ADragAcrossSlicesIsOneTransaction)
    {
        auto program = start();
        const auto slices = findSlices (*program);
        ASSERT_FALSE (slices.isEmpty());
        const auto before = readSettledSequencesFile();

        ASSERT_TRUE (program->drag ({ slices[0].getCentre(), slices[1].getCentre(), slices[2].getCentre() }));
        ASSERT_TRUE (waitUntil ([&] { return readStep (0).size() == 3; })) << "step 0 holds " << readStep (0).size();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE (readStep (0).contains (panelId (i))) << i;

        ASSERT_TRUE (program->key ("ctrl+z"));
        EXPECT_TRUE (waitForSequencesFile (before)) << "one undo does not take the whole drag back";
    }

    TEST_F (CanvasTest, CtrlCAndCtrlVCopyAStepOntoAnother)
    {
        auto program = start();
        const auto slices = findSlices (*program);
        ASSERT_FALSE (slices.isEmpty());

        ASSERT_TRUE (program->click (slices[3].getCentre()));
        ASSERT_TRUE (waitUntil ([&] { return readStep (0) == Ids { panelId (3) }; }));

        for (auto* key : { "ctrl+c", "Right", "ctrl+v" })
            ASSERT_TRUE (program->key (key)) << key;

        EXPECT_TRUE (waitUntil ([&] { return readStep (1) == Ids { panelId (3) }; })) << "step 1 holds " << readStep (1).size();
        EXPECT_EQ (readStep (0), Ids { panelId (3) });
    }
}
