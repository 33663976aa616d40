/*
 * Drives the running program with clicks, drags and keys, then checks both the screen's pixels and
 * the show's "sequences.dat". The fixture first finds the 22 unlit slices by colour, and every
 * test does that before acting. It reads a step's slice ids from the show, and waits for the file
 * to settle, so that an undo can be compared with the file byte for byte. Repeated waits are used
 * because the program writes and redraws after each input, not at once.
 */
#include "ProgramTest.h"
#include "ScreenRegions.h"
#include "XdoTool.h"

#include "lookandfeel/Palette.h"

#include <array>

using namespace vantor;

namespace
{
    // The fixture's wall: 6 x 3 panels with the ids 101 to 118 in reading order.
    juce::int64 panelId (int index) { return 101 + index; }

    class CanvasTest : public ProgramTest
    {
    protected:
        /** The screen boxes of the unlit slices once the canvas shows all 22. */
        juce::Array<juce::Rectangle<int>> findSlices (RunningProgram& program)
        {
            juce::Array<juce::Rectangle<int>> slices;
            waitUntil ([&]
            {
                // Each poll takes a fresh screenshot, since the canvas may still be drawing, and
                // stops only at exactly 22 regions or after 5000 ms.
                slices = ScreenRegions::find (program.screenshot(), Palette::flatAccentDarkColour, program.getCanvasArea(), 500);
                return slices.size() == 22;
            }, 5000);
            // EXPECT, not ASSERT, so the caller still gets whatever was found and checks for an
            // empty result itself.
            EXPECT_EQ (slices.size(), 22);
            return slices;
        }

        juce::Array<juce::int64> readStep (int step) const
        {
            // Slice ids of sequence 0 at this step, as the show reads them now.
            return ShowReading::getStepSliceIds (show.readSequences(), 0, step);
        }

        /** "sequences.dat" once it has stopped changing. */
        juce::MemoryBlock readSettledSequencesFile() const
        {
            juce::MemoryBlock previous;
            waitUntil ([&]
            {
                // Settled means two reads 300 ms apart are equal; the first pass compares with an
                // empty block, so at least two reads happen unless the file is empty.
                juce::Thread::sleep (300);
                auto current = show.readExchangeFile ("sequences.dat");
                const auto settled = current == previous;
                previous = std::move (current);
                return settled;
            });
            // Holds the last read, which equals the one before it.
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

        // Screen coordinates that assume the fixture's window layout; only the slice's point comes
        // from the search.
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
        // The top-left slice is panel 0, so step 0 must hold exactly that id.
        ASSERT_TRUE (waitUntil ([&] { return readStep (0) == Ids { panelId (0) }; })) << "step 0 holds " << readStep (0).size();
        // Away from the slice, which draws itself lighter and with its name while hovered.
        ASSERT_TRUE (XdoTool::run ({ "mousemove", "1900", "25" }));
        // Sampled 6 px inside the slice's top left corner.
        const auto inside = slices[0].getTopLeft() + juce::Point<int> (6, 6);
        EXPECT_TRUE (waitUntil ([&] { return program->screenshot().getPixelAt (inside.x, inside.y) == Palette::flatOrangeColour; }, 5000))
            << "the slice is not drawn lit";

        // The undone file must match the settled bytes read before the click.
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
        // Three slices, each added once.
        ASSERT_TRUE (waitUntil ([&] { return readStep (0).size() == 3; })) << "step 0 holds " << readStep (0).size();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE (readStep (0).contains (panelId (i))) << i;

        ASSERT_TRUE (program->key ("ctrl+z"));
        // A single undo must take back all three slices.
        EXPECT_TRUE (waitForSequencesFile (before)) << "one undo does not take the whole drag back";
    }

    TEST_F (CanvasTest, CtrlCAndCtrlVCopyAStepOntoAnother)
    {
        auto program = start();
        const auto slices = findSlices (*program);
        ASSERT_FALSE (slices.isEmpty());

        ASSERT_TRUE (program->click (slices[3].getCentre()));
        ASSERT_TRUE (waitUntil ([&] { return readStep (0) == Ids { panelId (3) }; }));

        // Copies step 0, moves to step 1 and pastes there.
        for (auto* key : { "ctrl+c", "Right", "ctrl+v" })
            ASSERT_TRUE (program->key (key)) << key;

        EXPECT_TRUE (waitUntil ([&] { return readStep (1) == Ids { panelId (3) }; })) << "step 1 holds " << readStep (1).size();
        // The source step keeps its slice.
        EXPECT_EQ (readStep (0), Ids { panelId (3) });
    }

    TEST_F (CanvasTest, ClicksFasterThanAHandAllReachTheFileAsTheScreenShowsThem)
    {
        auto program = start();
        const auto slices = findSlices (*program);
        ASSERT_GE (slices.size(), 4);

        // Fifty clicks a second on the first four panels: alternating, so that no two clicks
        // in a row land on one slice, then in pairs, which the program reads as double-clicks.
        juce::Array<int> alternating, pairs;
        // Alternating visits 0,1,2,3,0,…; pairs uses i / 2, giving 0,0,1,1,2,2,3,3,0,0,…
        for (int i = 0; i < 50; ++i)
        {
            alternating.add (i % 4);
            pairs.add ((i / 2) % 4);
        }
        // A 51st click, alone on slice 2, after the last pair on slice 0.
        pairs.add (2);

        // Each click flips its slice, carried across both rounds. For example, alternating flips 0
        // and 1 thirteen times and 2 and 3 twelve times, leaving 0 and 1 lit. Each pair flips
        // twice, so only the extra click changes anything: 0, 1 and 2 end lit.
        std::array<bool, 4> lit {};
        for (const auto& [name, order] : { std::pair { "alternating", alternating }, std::pair { "in pairs", pairs } })
        {
            juce::Array<juce::Point<int>> positions;
            for (auto index : order)
            {
                positions.add (slices[index].getCentre());
                lit[(size_t) index] = ! lit[(size_t) index];
            }
            // 20 ms between clicks, which is fifty a second.
            ASSERT_TRUE (XdoTool::clickEach (positions, 20)) << name;
            // Away from the slices, which draw themselves lighter while hovered.
            ASSERT_TRUE (XdoTool::run ({ "mousemove", "1900", "25" }));

            Ids expected;
            // Ascending, since panelId grows with the index; the read step is sorted to match.
            for (int i = 0; i < 4; ++i)
                if (lit[(size_t) i])
                    expected.add (panelId (i));

            const auto sorted = [] (Ids ids) { ids.sort(); return ids; };
            EXPECT_TRUE (waitUntil ([&] { return sorted (readStep (0)) == expected; }))
                << name << ": step 0 holds " << readStep (0).size() << " slices, not " << expected.size();

            // The screen must come to agree with the lit flags for all four slices.
            EXPECT_TRUE (waitUntil ([&]
            {
                const auto shot = program->screenshot();
                for (int i = 0; i < 4; ++i)
                {
                    const auto inside = slices[i].getTopLeft() + juce::Point<int> (6, 6);
                    const auto colour = lit[(size_t) i] ? Palette::flatOrangeColour : Palette::flatAccentDarkColour;
                    if (shot.getPixelAt (inside.x, inside.y) != colour)
                        return false;
                }
                return true;
            }, 5000)) << name << ": the screen does not show what the file holds";
        }
    }
}
