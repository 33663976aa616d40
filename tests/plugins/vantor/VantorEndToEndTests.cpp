// The whole road: an Arena 7 output setup in the user's Documents folder is imported into a
// show document, sequences are made on it through the model's edits (which write the exchange
// files), and both builds of the Vantor plugin render their steps; then the user renames a
// sequence, changes a step and reorders the sequences, and the plugins follow.

#include "model/DataManager.h"
#include "keys/DocumentIds.h"
#include "setup/OutputSetupReader.h"
#include "model/SequenceManager.h"
#include "model/StepManager.h"
#include "TemporaryHome.h"
#include "VantorLibraries.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
using Build = PluginStage::Build;
constexpr unsigned int compositionWidth = 128, compositionHeight = 72;

/** A slice of the fixture setup: a point its outline covers and, for masked slices, a point of
    its rect outside the mask. */
struct FixtureSlice
{
    juce::int64 uid;
    juce::Point<unsigned int> inside;
    std::optional<juce::Point<unsigned int>> outsideMask;
};

const FixtureSlice fixtureSlices[] = {
    { 11, { 24, 20 }, std::nullopt },  // plain rect
    { 12, { 64, 20 }, { { 50, 10 } } }, // polygon mask, a diamond
    { 13, { 104, 20 }, { { 90, 10 } } }, // polygon slice with an inset contour
    { 14, { 30, 52 }, { { 10, 42 } } }, // bezier mask
};

using StepList = std::vector<std::vector<juce::int64>>;

/** The watchers poll once a second; the rest is slack for a loaded machine. */
constexpr int withinAPoll = 2500;

/** Copies the hand-made Arena folder into the Documents folder and imports its setup into the
    document, as the program does when a document has no screens yet. */
void importArenaSetup (DataManager& data)
{
    const auto arena = getArenaFolder (7);
    ASSERT_TRUE (juce::File (VANTOR_TEST_FIXTURES).getChildFile ("vantor-show").copyDirectoryTo (arena));
    const auto setup = findOutputSetupFile (arena);
    ASSERT_TRUE (setup.existsAsFile()) << setup.getFullPathName();

    auto screens = data.getOrCreateChild (DocumentIds::screens);
    const auto size = readCompositionSize (setup);
    screens.setProperty (DocumentIds::assFile, setup.getFullPathName(), nullptr);
    screens.setProperty (DocumentIds::x, size.x, nullptr);
    screens.setProperty (DocumentIds::y, size.y, nullptr);
    for (const auto& screen : readOutputSetupScreens (setup))
        screens.appendChild (screen.toValueTree(), nullptr);
    ASSERT_EQ (screens.getNumChildren(), 2);
}

/** "Add Sequence", named, with one "Set Current Step" edit per step, as a user makes it. */
juce::int64 addSequence (SequenceManager& sequences, StepManager& steps, const juce::String& name, const StepList& lit)
{
    sequences.addSequence();
    sequences.setActiveSequenceName (name);
    steps.changeStepCount (static_cast<int> (lit.size()) - 1);
    for (size_t step = 0; step < lit.size(); ++step)
    {
        steps.skipToStep (static_cast<int> (step), false);
        steps.setActiveStepSliceIds (juce::Array<juce::int64> (lit[step].data(), static_cast<int> (lit[step].size())));
    }
    return sequences.getSequenceIds()[sequences.getActiveSequenceIndex()];
}

/** The opacity each fixture slice should show, by uid (missing: 0). */
using Lighting = std::map<juce::int64, float>;

::testing::AssertionResult showsLighting (PluginStage& stage, const std::vector<Rgba>& pixels, const Lighting& lighting)
{
    for (const auto& slice : fixtureSlices)
    {
        const auto found = lighting.find (slice.uid);
        const float opacity = found != lighting.end() ? found->second : 0.0f;
        const auto pixel = stage.pixelAt (pixels, slice.inside.x, slice.inside.y);
        if (! stage.shows (pixel, opacity))
            return ::testing::AssertionFailure() << "slice " << slice.uid << " shows " << toString (pixel) << " (opacity "
                                                 << stage.opacityOf (pixel) << "), expected " << opacity;
        if (slice.outsideMask && ! stage.shows (stage.pixelAt (pixels, slice.outsideMask->x, slice.outsideMask->y), 0.0f))
            return ::testing::AssertionFailure() << "slice " << slice.uid << " is lit outside its mask";
    }
    return ::testing::AssertionSuccess();
}

/** "Step" for step k of n at the fraction h of the step. */
float stepValue (int k, int n, float h)
{
    return (static_cast<float> (k) + h) / static_cast<float> (n);
}

class VantorEndToEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (importArenaSetup (data));
        data.writeSlicesFileIfChanged();
        chase = addSequence (sequences, steps, "Chase", chaseSteps);
        addSequence (sequences, steps, "Solo", { { 13 }, {} });
        data.waitForExchangeFiles();

        for (const auto build : { Build::effect, Build::mixer })
            stages.push_back (std::make_unique<PluginStage> (libraryPath (build), build, compositionWidth, compositionHeight));
    }

    /** Renders every stage until its frame shows the lighting, within the time given. */
    void expectEveryStageShows (const Lighting& lighting, int milliseconds, const char* what)
    {
        for (auto& stage : stages)
        {
            const bool shown = stage->renderUntil ([&] (const auto& pixels) { return bool (showsLighting (*stage, pixels, lighting)); },
                                                   milliseconds);
            EXPECT_TRUE (shown) << what << " in the " << (stage->getBuild() == Build::mixer ? "mixer: " : "effect: ")
                                << showsLighting (*stage, stage->renderPixels(), lighting).message();
        }
    }

    void setEveryStage (unsigned int index, float value)
    {
        for (auto& stage : stages)
            stage->getPlugin().setParameter (index, value);
    }

    const StepList chaseSteps { { 11 }, { 12, 13 }, { 14 }, { 11, 14 } };

    TemporaryHome home;
    DataManager data { nullptr };
    SequenceManager sequences { &data, nullptr, nullptr };
    StepManager steps { &data, nullptr, nullptr };
    juce::int64 chase = 0;
    std::vector<std::unique_ptr<PluginStage>> stages;
};

TEST_F (VantorEndToEndTest, PlaysTheDocumentsSequenceAndFollowsItsChanges)
{
    for (auto& stage : stages)
        EXPECT_EQ (stage->sequenceChoices(), (std::vector<std::string> { "Chase", "Solo" }));

    // Each step at the start of its time: its own slices full. Slice 14 is in steps 2 and 3,
    // slice 11 in steps 3 and 0: a slice the next step lights stays full through the step.
    const Lighting startOf[] = { { { 11, 1.0f } }, { { 12, 1.0f }, { 13, 1.0f } }, { { 14, 1.0f } }, { { 11, 1.0f }, { 14, 1.0f } } };
    const Lighting middleOf[] = { { { 11, 0.5f } }, { { 12, 0.5f }, { 13, 0.5f } }, { { 14, 1.0f } }, { { 11, 1.0f }, { 14, 0.5f } } };
    const Lighting endOf[] = { {}, {}, { { 14, 1.0f } }, { { 11, 1.0f } } };
    for (int k = 0; k < 4; ++k)
    {
        // Before "Sustain" (0.2) full, halfway between "Sustain" and "Release" (0.8) half, past it dark.
        setEveryStage (2, stepValue (k, 4, 0.1f));
        expectEveryStageShows (startOf[k], k == 0 ? 4000 : 0, "start of a step");
        setEveryStage (2, stepValue (k, 4, 0.5f));
        expectEveryStageShows (middleOf[k], 0, "middle of a step");
        setEveryStage (2, stepValue (k, 4, 0.85f));
        expectEveryStageShows (endOf[k], 0, "end of a step");
        for (auto& stage : stages)
            EXPECT_EQ (stage->getPlugin().display (2), "Step " + std::to_string (k + 1));
    }

    // Rename the sequence and light slice 12 in step 0 too: the plugins follow within a poll.
    sequences.setSequenceName (chase, "Chase Lights");
    sequences.skipToSequence (0);
    steps.skipToStep (0, false);
    steps.setActiveStepSliceIds ({ 11, 12 });
    data.waitForExchangeFiles();

    setEveryStage (2, stepValue (0, 4, 0.1f));
    expectEveryStageShows ({ { 11, 1.0f }, { 12, 1.0f } }, withinAPoll, "the changed step");
    for (auto& stage : stages)
        EXPECT_TRUE (stage->renderUntilChoices ({ "Chase Lights", "Solo" }, 0));

    // Move the sequence behind "Solo": each plugin keeps playing it, now at index 1.
    sequences.moveSequence (chase, 1);
    data.waitForExchangeFiles();
    for (auto& stage : stages)
    {
        EXPECT_TRUE (stage->renderUntilChoices ({ "Solo", "Chase Lights" }, withinAPoll));
        EXPECT_EQ (stage->getPlugin().parameter (1), 1.0f);
    }
    expectEveryStageShows ({ { 11, 1.0f }, { 12, 1.0f } }, 0, "the moved sequence");

    // Choosing "Solo" now plays the other sequence.
    setEveryStage (1, 0.0f);
    expectEveryStageShows ({ { 13, 1.0f } }, 0, "the other sequence");

    for (auto& stage : stages)
        EXPECT_TRUE (stage->getPlugin().stateErrors().empty()) << stage->getPlugin().stateErrors().front();
}
} // namespace
