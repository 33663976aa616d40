// Both builds of the Drumel plugin in the headless host: what the host sees, the sustain and
// release of a lit slice in the host's time, triggers, blast, auto reset, the "Reset Delay"
// visibility event and the dark frame after Connect; pixels read back.

#include "ExchangeFiles.h"
#include "ParameterDescription.h"
#include "PluginDescription.h"
#include "PluginStage.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace vantor;

namespace
{
using Build = PluginStage::Build;
constexpr unsigned int width = 64, height = 48;

enum Param : unsigned int
{
    sequenceParam = 1,
    fadeSpeedParam,
    previousParam,
    nextParam,
    blastParam,
    blastSpeedParam,
    sustainParam,
    releaseParam,
    autoResetParam,
    resetDelayParam
};

const std::array<juce::Rectangle<float>, 5> sliceAreas { { { 2, 2, 8, 8 }, { 14, 2, 8, 8 }, { 26, 2, 8, 8 }, { 38, 2, 8, 8 }, { 50, 2, 8, 8 } } };
constexpr juce::int64 firstUid = 101;

const char* libraryPath (Build build)
{
    return build == Build::mixer ? VANTOR_PLUGIN_FXDRUMELBLEND : VANTOR_PLUGIN_FXDRUMEL;
}

void writeScene()
{
    std::vector<juce::ValueTree> slices;
    for (size_t i = 0; i < sliceAreas.size(); ++i)
        slices.push_back (ExchangeFiles::slice (firstUid + static_cast<juce::int64> (i), ExchangeFiles::rectPath (sliceAreas[i])));
    ExchangeFiles::write (ExchangeFiles::slices (slices), "slices");
    ExchangeFiles::write (ExchangeFiles::sequences ({
                              ExchangeFiles::sequence ("Four", 1, { { 101 }, { 102 }, { 103 }, { 104 } }),
                              ExchangeFiles::sequence ("Five", 2, { { 101 }, { 102 }, { 103 }, { 104 }, { 105 } }),
                              ExchangeFiles::sequence ("Empty", 3, {}),
                          }),
                          "sequences");
}

/** A Drumel build on the scene, frames driven by the host's clock. */
class DrumelRig
{
public:
    explicit DrumelRig (Build build) : stage (libraryPath (build), build, width, height) {}

    HostedPlugin& plugin() { return stage.getPlugin(); }

    /** One frame with these triggers fired (and "Blast" held when asked); the pixels. */
    std::vector<Rgba> frame (const std::vector<unsigned int>& fired = {}, bool blastHeld = false)
    {
        for (const auto index : fired)
            plugin().setParameter (index, 1.0f);
        plugin().setParameter (blastParam, blastHeld ? 1.0f : 0.0f);
        return stage.renderPixels();
    }

    float opacityOf (const std::vector<Rgba>& pixels, size_t slice) const
    {
        const auto centre = sliceAreas[slice].getCentre();
        return stage.opacityOf (stage.pixelAt (pixels, static_cast<unsigned int> (centre.x), static_cast<unsigned int> (centre.y)));
    }

    /** The slices shown at more than half opacity. */
    std::set<size_t> lit (const std::vector<Rgba>& pixels) const
    {
        std::set<size_t> result;
        for (size_t i = 0; i < sliceAreas.size(); ++i)
            if (opacityOf (pixels, i) > 0.5f)
                result.insert (i);
        return result;
    }

    /** Waits until the files are read (a "Next" lights the first slice), then lets every slice
        fall dark and the position reset, and sets the window so that a slice shows only in the
        frame that lights it. */
    void settle (float sequence = 0.0f)
    {
        plugin().setParameter (sequenceParam, sequence);
        const bool read = stage.renderUntil ([this] (const std::vector<Rgba>&)
                                             { return opacityOf (frame ({ nextParam }), 0) > 0.9f; });
        ASSERT_TRUE (read) << "the exchange files were never read";
        for (int i = 0; i < 150; ++i)
            frame();
        setWindow (0.99f, 1.0f, 1.0f);
        plugin().frameInterval = 0.02;
    }

    void setWindow (float sustain, float release, float fadeSpeed)
    {
        plugin().setParameter (sustainParam, sustain);
        plugin().setParameter (releaseParam, release);
        plugin().setParameter (fadeSpeedParam, fadeSpeed);
    }

    PluginStage stage;
};

class DrumelTest : public testing::Test
{
protected:
    void SetUp() override { writeScene(); }

    TemporaryHome home;
    HeadlessGLContext& gl { HeadlessGLContext::get() };
};

class DrumelBuildTest : public DrumelTest, public testing::WithParamInterface<Build>
{
};

//==============================================================================
TEST_P (DrumelBuildTest, RegistersAsTheBuildItIs)
{
    const bool mixer = GetParam() == Build::mixer;
    PluginLibrary library (libraryPath (GetParam()));
    PluginDescription { mixer ? "KQ32" : "KQ10", "Drumel", mixer ? FF_MIXER : FF_EFFECT, 1, 3, 1, "Bump harder and harder", mixer ? 2u : 1u }
        .expectMatches (library);

    ParameterDescription::expectAll (library, {
        mixer ? ParameterDescription { "Opacity", FF_TYPE_STANDARD, 0.5f }
              : ParameterDescription { "Scaling", FF_TYPE_OPTION, 1.0f, 0.0f, 1.0f, { "Mask", "Fill", "Stretch" } },
        { "Sequence", FF_TYPE_OPTION, 0.0f, 0.0f, 1.0f, { "Four", "Five", "Empty" } },
        { "Fade Speed", FF_TYPE_STANDARD, 0.25f },
        { "Previous", FF_TYPE_EVENT, 0.0f },
        { "Next", FF_TYPE_EVENT, 0.0f },
        { "Blast", FF_TYPE_EVENT, 0.0f },
        { "Blast Speed", FF_TYPE_STANDARD, 0.33f },
        { "Sustain", FF_TYPE_STANDARD, 0.2f },
        { "Release", FF_TYPE_STANDARD, 0.8f },
        { "Auto Reset", FF_TYPE_BOOLEAN, 1.0f },
        { "Reset Delay", FF_TYPE_STANDARD, 1.5f, 0.0f, 4.0f },
    });
    EXPECT_TRUE (library.parameterRange (resetDelayParam).has_value());
}

TEST_P (DrumelBuildTest, FailsAFrameWithoutItsInputs)
{
    DrumelRig rig (GetParam());
    EXPECT_EQ (rig.plugin().process (rig.stage.getTarget(), {}), FF_FAIL);
    EXPECT_EQ (rig.plugin().process (rig.stage.getTarget(), { nullptr, nullptr }), FF_FAIL);
    EXPECT_EQ (rig.stage.render(), FF_SUCCESS);
}

//==============================================================================
struct EnvelopeCase
{
    const char* name;
    float sustain, release, fadeSpeed;
    /** Frames of 0.02 s after the frame of the "Next" that lit the slice, and its opacity then. */
    std::vector<std::pair<int, float>> opacityAfterFrames;
};

// Fade speed 0.25 takes 1.25 of level a second, 0.025 a frame: the level is 1 - 0.025 k.
const EnvelopeCase envelopeCases[] = {
    // Full while the level falls from 1 to 0.8 (0.16 s), dark from 0.2 (a further 0.48 s).
    { "Defaults", 0.2f, 0.8f, 0.25f, { { 0, 1 }, { 4, 1 }, { 7, 1 }, { 12, 0.8333f }, { 20, 0.5f }, { 28, 0.1667f }, { 33, 0 }, { 45, 0 } } },
    // Equal sustain and release: full above the sustain, dark at or below it, never 0 / 0.
    { "EqualSustainAndRelease", 0.5f, 0.5f, 0.25f, { { 0, 1 }, { 19, 1 }, { 21, 0 }, { 30, 0 } } },
    // Sustain above release inverts the window: dark when lit, lighting up as the level falls.
    { "InvertedWindow", 0.8f, 0.2f, 0.25f, { { 0, 0 }, { 4, 0 }, { 20, 0.5f }, { 34, 1 }, { 39, 1 }, { 41, 0 } } },
    // Fade speed 0 keeps a lit slice lit.
    { "NoFade", 0.2f, 0.8f, 0.0f, { { 0, 1 }, { 100, 1 } } },
};

void PrintTo (const EnvelopeCase& row, std::ostream* out)
{
    *out << row.name;
}

class DrumelEnvelopeTest : public DrumelTest, public testing::WithParamInterface<std::tuple<Build, EnvelopeCase>>
{
};

TEST_P (DrumelEnvelopeTest, ALitSliceFollowsTheWindowInTheHostsTime)
{
    const auto& [build, row] = GetParam();
    DrumelRig rig (build);
    ASSERT_NO_FATAL_FAILURE (rig.settle());
    rig.setWindow (row.sustain, row.release, row.fadeSpeed);

    std::vector<float> opacities { rig.opacityOf (rig.frame ({ nextParam }), 0) };
    while (opacities.size() <= static_cast<size_t> (row.opacityAfterFrames.back().first))
        opacities.push_back (rig.opacityOf (rig.frame(), 0));

    for (const auto& [frames, opacity] : row.opacityAfterFrames)
        EXPECT_NEAR (opacities[static_cast<size_t> (frames)], opacity, 0.02f) << "after " << frames << " frames";
    EXPECT_TRUE (rig.plugin().stateErrors().empty()) << rig.plugin().stateErrors().front();
}

INSTANTIATE_TEST_SUITE_P (BothBuilds, DrumelEnvelopeTest, testing::Combine (testing::Values (Build::effect, Build::mixer), testing::ValuesIn (envelopeCases)),
                          [] (const auto& info)
                          { return nameOf (std::get<0> (info.param)) + std::get<1> (info.param).name; });

//==============================================================================
struct TriggerCase
{
    const char* name;
    float sequence;
    /** The triggers fired in each frame, in order. */
    std::vector<std::vector<unsigned int>> frames;
    /** The slices the last frame lights. */
    std::set<size_t> lit;
};

const TriggerCase triggerCases[] = {
    { "FirstNextLightsTheFirstStep", 0, { { nextParam } }, { 0 } },
    { "FirstPreviousLightsTheLastStep", 0, { { previousParam } }, { 3 } },
    { "NextGoesOn", 0, { { nextParam }, {}, { nextParam }, { nextParam } }, { 2 } },
    { "NextWrapsToTheFirstStep", 0, { { nextParam }, { nextParam }, { nextParam }, { nextParam }, { nextParam } }, { 0 } },
    { "PreviousFromTheFirstWrapsToTheLast", 1, { { nextParam }, { previousParam } }, { 4 } },
    { "PreviousStepsBack", 1, { { nextParam }, { nextParam }, { nextParam }, { previousParam } }, { 1 } },
    // Within one frame "Next" comes before "Previous": step 0 and then the last step both light.
    { "NextAndPreviousInOneFrame", 0, { { nextParam, previousParam } }, { 0, 3 } },
    { "EmptySequenceLightsNothing", 2, { { nextParam }, { nextParam }, { previousParam } }, {} },
};

void PrintTo (const TriggerCase& row, std::ostream* out)
{
    *out << row.name;
}

class DrumelTriggerTest : public DrumelTest, public testing::WithParamInterface<TriggerCase>
{
};

TEST_P (DrumelTriggerTest, LightsTheStepReached)
{
    const auto& row = GetParam();
    DrumelRig rig (Build::effect);
    ASSERT_NO_FATAL_FAILURE (rig.settle());
    rig.plugin().setParameter (sequenceParam, row.sequence);
    rig.frame();

    std::vector<Rgba> pixels;
    for (const auto& fired : row.frames)
        pixels = rig.frame (fired);
    EXPECT_EQ (rig.lit (pixels), row.lit);
}

INSTANTIATE_TEST_SUITE_P (Effect, DrumelTriggerTest, testing::ValuesIn (triggerCases), [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (DrumelTest, HeldBlastStepsEveryIntervalOfTheHostsTime)
{
    DrumelRig rig (Build::effect);
    ASSERT_NO_FATAL_FAILURE (rig.settle());
    rig.plugin().setParameter (blastSpeedParam, 0.0f); // 0.251 s a step; frames are 0.02 s

    std::vector<std::pair<int, std::set<size_t>>> changes;
    for (int frame = 0; frame < 40; ++frame)
    {
        const auto lit = rig.lit (rig.frame ({}, true));
        if (! lit.empty())
            changes.push_back ({ frame, lit });
    }
    // The press steps at once; then a step each time more than 0.251 s has gathered.
    const std::vector<std::pair<int, std::set<size_t>>> expected { { 0, { 0 } }, { 12, { 1 } }, { 25, { 2 } }, { 37, { 3 } } };
    EXPECT_EQ (changes, expected);
}

TEST_F (DrumelTest, FastestBlastLightsManyStepsAFrameAndCatchesUpAfterAStall)
{
    DrumelRig rig (Build::effect);
    ASSERT_NO_FATAL_FAILURE (rig.settle (1.0f));
    rig.plugin().setParameter (blastSpeedParam, 1.0f); // 0.001 s a step
    rig.plugin().frameInterval = 1.0 / 60.0;

    // About 16 steps a frame: every one of the five steps lights in each frame.
    const std::set<size_t> all { 0, 1, 2, 3, 4 };
    EXPECT_EQ (rig.lit (rig.frame ({}, true)), all);
    EXPECT_EQ (rig.lit (rig.frame ({}, true)), all);

    // A frame a whole second later owes a thousand steps: it lights them all and goes on.
    rig.plugin().frameInterval = 1.0;
    EXPECT_EQ (rig.lit (rig.frame ({}, true)), all);
    rig.plugin().frameInterval = 1.0 / 60.0;
    EXPECT_EQ (rig.lit (rig.frame ({}, true)), all);

    // Released, the next "Next" goes on from wherever the blast stopped.
    rig.frame();
    EXPECT_EQ (rig.lit (rig.frame ({ nextParam })).size(), 1u);
}

struct ResetCase
{
    const char* name;
    bool autoReset;
    float resetDelay;
    int pauseFrames; // of 0.02 s
    size_t litByNext;
};

const ResetCase resetCases[] = {
    // Two steps in, a pause longer than the delay starts again at the first step.
    { "PauseLongerThanTheDelayStartsAgain", true, 1.5f, 80, 0 },
    { "PauseShorterThanTheDelayGoesOn", true, 1.5f, 70, 2 },
    { "ShortDelay", true, 0.3f, 20, 0 },
    { "WithoutAutoResetThePositionIsKept", false, 1.5f, 300, 2 },
};

void PrintTo (const ResetCase& row, std::ostream* out)
{
    *out << row.name;
}

class DrumelResetTest : public DrumelTest, public testing::WithParamInterface<ResetCase>
{
};

TEST_P (DrumelResetTest, APauseResetsThePositionOnlyWhenAsked)
{
    const auto& row = GetParam();
    DrumelRig rig (Build::effect);
    ASSERT_NO_FATAL_FAILURE (rig.settle());
    rig.plugin().setParameter (autoResetParam, row.autoReset ? 1.0f : 0.0f);
    rig.plugin().setParameter (resetDelayParam, row.resetDelay);

    rig.frame ({ nextParam });
    rig.frame ({ nextParam });
    for (int i = 0; i < row.pauseFrames; ++i)
        rig.frame();
    EXPECT_EQ (rig.lit (rig.frame ({ nextParam })), std::set<size_t> { row.litByNext });
}

INSTANTIATE_TEST_SUITE_P (Effect, DrumelResetTest, testing::ValuesIn (resetCases), [] (const auto& info) { return std::string (info.param.name); });

TEST_F (DrumelTest, ResetDelayIsShownOnlyWithAutoResetAndTellsTheHostOnce)
{
    DrumelRig rig (Build::mixer);
    auto& library = rig.stage.getLibrary();
    rig.frame();
    rig.plugin().takeEvents();
    EXPECT_TRUE (library.parameterVisible (resetDelayParam, rig.plugin().id()));

    const auto visibilityEvents = [&]
    {
        int count = 0;
        for (const auto& event : rig.plugin().takeEvents())
            if (event.ParameterNumber == resetDelayParam && (event.eventFlags & FF_EVENT_FLAG_VISIBILITY) != 0)
                ++count;
        return count;
    };

    rig.plugin().setParameter (autoResetParam, 0.0f);
    rig.frame();
    EXPECT_FALSE (library.parameterVisible (resetDelayParam, rig.plugin().id()));
    EXPECT_EQ (visibilityEvents(), 1);
    rig.frame();
    EXPECT_EQ (visibilityEvents(), 0);

    rig.plugin().setParameter (autoResetParam, 1.0f);
    rig.frame();
    EXPECT_TRUE (library.parameterVisible (resetDelayParam, rig.plugin().id()));
    EXPECT_EQ (visibilityEvents(), 1);
}

TEST_P (DrumelBuildTest, AfterConnectOneFrameIsDarkAndDisconnectDarkensEverySlice)
{
    DrumelRig rig (GetParam());
    ASSERT_NO_FATAL_FAILURE (rig.settle());
    rig.setWindow (0.2f, 0.8f, 0.0f); // lit slices stay lit

    EXPECT_EQ (rig.lit (rig.frame ({ nextParam })), std::set<size_t> { 0 });
    ASSERT_EQ (rig.plugin().disconnect(), FF_SUCCESS);
    ASSERT_EQ (rig.plugin().connect(), FF_SUCCESS);

    // The frame after Connect lights step 1 but draws every slice dark; then only step 1 shows,
    // the slice of step 0 having been darkened by Disconnect.
    EXPECT_EQ (rig.lit (rig.frame ({ nextParam })), std::set<size_t> {});
    EXPECT_EQ (rig.lit (rig.frame()), std::set<size_t> { 1 });
}

TEST_F (DrumelTest, ARebuildDarkensEverySlice)
{
    DrumelRig rig (Build::effect);
    ASSERT_NO_FATAL_FAILURE (rig.settle());
    rig.setWindow (0.2f, 0.8f, 0.0f); // lit slices stay lit

    rig.frame ({ nextParam });
    EXPECT_EQ (rig.lit (rig.frame ({ nextParam })), (std::set<size_t> { 0, 1 }));

    // Another sequence, and back: each rebuild starts every slice dark, the position is kept.
    rig.plugin().setParameter (sequenceParam, 1.0f);
    EXPECT_EQ (rig.lit (rig.frame()), std::set<size_t> {});
    rig.plugin().setParameter (sequenceParam, 0.0f);
    EXPECT_EQ (rig.lit (rig.frame()), std::set<size_t> {});
    EXPECT_EQ (rig.lit (rig.frame ({ nextParam })), std::set<size_t> { 2 });
}

TEST_F (DrumelTest, MixerKeepsItsMaskWhenAResizeCannotMakeANewOne)
{
    DrumelRig rig (Build::mixer);
    ASSERT_NO_FATAL_FAILURE (rig.settle());
    rig.setWindow (0.2f, 0.8f, 0.0f); // lit slices stay lit
    EXPECT_EQ (rig.lit (rig.frame ({ nextParam })), std::set<size_t> { 0 });

    EXPECT_EQ (rig.plugin().resize ({ 0, 0, 0, 0 }), FF_FAIL);
    EXPECT_EQ (rig.lit (rig.frame ({ nextParam })), (std::set<size_t> { 0, 1 })) << "drawn through the old mask";
    EXPECT_TRUE (rig.plugin().stateErrors().empty()) << rig.plugin().stateErrors().front();
}

INSTANTIATE_TEST_SUITE_P (BothBuilds, DrumelBuildTest, testing::Values (Build::effect, Build::mixer),
                          [] (const auto& info) { return nameOf (info.param); });
} // namespace
